#!/usr/bin/env bash
# Builds the Debian package of both products, orvo-q_<version>_amd64.deb, in
# build/package/ from the release build (made here if needed): every format at
# the folders hosts search (/usr/lib/vst, /usr/lib/vst3, /usr/lib/lv2,
# /usr/lib/clap), the
# standalone applications in /usr/bin with menu entries and icons, orvo-presets,
# the manual in /usr/share/doc/orvo-q and the factory presets in
# /usr/share/tirsal/presets, from which each user's first window copies them.
# The package runs no scripts when it is installed or removed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/desktop-entry.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

bash scripts/setup.sh dpkg-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target OrvoQ3_All OrvoQ7_All OrvoQ3_LV2 OrvoQ7_LV2 OrvoQ3_CLAP OrvoQ7_CLAP orvo-presets orvo_factory_presets orvo-manual-figures

manual="build/manual/ORVO-Q Manual.pdf"
[ -f "$manual" ] || bash scripts/build-manual.sh build

version="$(sed -n 's/^project (Orvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
out=build/package
root="$out/root"
rm -rf "$out"
mkdir -p "$root/DEBIAN"

# Folders 755 and files 644, executables 755, whatever the umask and the checkout say.
put() { install -D -m "$1" "$2" "$root/$3"; }

for product in ORVO-Q3 ORVO-Q7; do
    id="tirsal-$(echo "$product" | tr '[:upper:]' '[:lower:]')"
    put 644 "build/vst/$product.so" "usr/lib/vst/$product.so"
    put 644 "build/plugins/CLAP/$product.clap" "usr/lib/clap/$product.clap"

    for format in VST3:vst3 LV2:lv2; do
        (cd "build/plugins/${format%%:*}" && find "$product.${format##*:}" -type f) | while read -r file; do
            put 644 "build/plugins/${format%%:*}/$file" "usr/lib/${format##*:}/$file"
        done
    done

    put 755 "build/plugins/Standalone/$product" "usr/bin/$product"
    put 644 "build/artwork/icons/$(echo "$product" | tr '[:upper:]' '[:lower:]').png" \
        "usr/share/icons/hicolor/256x256/apps/$id.png"
    mkdir -p "$root/usr/share/applications"
    write_desktop_entry "$product" "$product" "$root/usr/share/applications/$id.desktop"
    chmod 644 "$root/usr/share/applications/$id.desktop"

    (cd build/factory-presets && find "$product" -type f -name '*.to?p') | while read -r file; do
        put 644 "build/factory-presets/$file" "usr/share/tirsal/presets/$file"
    done
done

put 755 build/tools/orvo-presets usr/bin/orvo-presets

doc="usr/share/doc/orvo-q"
put 644 "$manual" "$doc/ORVO-Q Manual.pdf"
put 644 packaging/debian/copyright "$doc/copyright"
gzip -9n <packaging/debian/changelog >"$root/$doc/changelog.gz"
chmod 644 "$root/$doc/changelog.gz"

man="$root/usr/share/man/man1"
mkdir -p "$man"
for page in ORVO-Q3 orvo-presets; do
    gzip -9n <"packaging/debian/$page.1" >"$man/$page.1.gz"
    chmod 644 "$man/$page.1.gz"
done
ln -s ORVO-Q3.1.gz "$man/ORVO-Q7.1.gz"

# Debug information and build notes stay out of what users install.
find "$root/usr/lib" \( -name '*.so' -o -name '*.clap' \) -exec strip --strip-unneeded --remove-section=.comment --remove-section=.note {} +
strip --remove-section=.comment --remove-section=.note "$root"/usr/bin/*
find "$root" -type d -exec chmod 755 {} +

# What the binaries need, as dpkg-shlibdeps works it out from their libraries.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
printf 'Source: orvo-q\n\nPackage: orvo-q\nArchitecture: amd64\n' >"$work/debian/control"
binaries=()
while IFS= read -r -d '' f; do binaries+=("$PWD/$f"); done < <(find "$root/usr/lib" "$root/usr/bin" -type f \( -name '*.so' -o -name '*.clap' -o -perm -u+x \) -print0)
depends="$(cd "$work" && dpkg-shlibdeps -O "${binaries[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')"

size="$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
sed -e "s/@VERSION@/$version/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" packaging/debian/control.in >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2 >DEBIAN/md5sums)
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb="$out/orvo-q_${version}_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "wrote $deb"
