#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh builds: what it holds, what
# lintian says of it (no error and no warning), and, where this runs as root with
# dpkg and the package is not installed already, a round of installing, using and
# removing it: hosts' folders hold the plug-ins, a fresh user's first window and
# orvo-presets find the factory presets in /usr/share, and remove and purge leave
# nothing behind. Exits 1 on the first fault.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh lintian lilv-utils
bash scripts/package.sh
cmake --build build --target orvo-host >/dev/null   # opens a window as a host would
deb="$(ls build/package/orvo-q_*_amd64.deb)"
fail() { echo "check-package: $*" >&2; exit 1; }

# What it holds.
contents="$(dpkg-deb -c "$deb" | sed -E -e 's/^([^ ]+ +){5}//' -e 's/ -> .*//' -e 's|^\./|/|')"
for path in /usr/lib/vst/ORVO-Q3.so /usr/lib/vst/ORVO-Q7.so \
            /usr/lib/vst3/ORVO-Q3.vst3/Contents/x86_64-linux/ORVO-Q3.so /usr/lib/vst3/ORVO-Q7.vst3/Contents/x86_64-linux/ORVO-Q7.so \
            /usr/lib/lv2/ORVO-Q3.lv2/manifest.ttl /usr/lib/lv2/ORVO-Q3.lv2/ORVO-Q3.so /usr/lib/lv2/ORVO-Q7.lv2/presets.ttl \
            /usr/lib/clap/ORVO-Q3.clap /usr/lib/clap/ORVO-Q7.clap \
            /usr/bin/ORVO-Q3 /usr/bin/ORVO-Q7 /usr/bin/orvo-presets \
            /usr/share/applications/tirsal-orvo-q3.desktop /usr/share/icons/hicolor/256x256/apps/tirsal-orvo-q7.png \
            "/usr/share/doc/orvo-q/ORVO-Q Manual.pdf" /usr/share/doc/orvo-q/copyright \
            /usr/share/tirsal/presets/ORVO-Q3/Init.to3p "/usr/share/tirsal/presets/ORVO-Q7/Mix Bus/Bus Smile.to7p"; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
for product in ORVO-Q3 ORVO-Q7; do
    count="$(grep -c "^/usr/share/tirsal/presets/$product/.*\.to.p$" <<<"$contents")"
    [ "$count" -eq 33 ] || fail "the package holds $count factory presets of $product, not 33"
done
echo "check-package: $(wc -l <<<"$contents") paths, every format, both products, 66 factory presets"

# Lintian, as root too (it only reads the file).
lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2> >(grep -v "running with root privileges" >&2) \
    || fail "lintian found errors or warnings (above)"
echo "check-package: lintian reports no error and no warning"

if [ "$(id -u)" -ne 0 ] || ! command -v dpkg >/dev/null; then
    echo "check-package: not root, so the package is not installed here"
    exit 0
fi
if dpkg-query -W -f='${Status}' orvo-q 2>/dev/null | grep -q "installed"; then
    echo "check-package: orvo-q is installed on this machine already; it is left as it is"
    exit 0
fi

watched=(/usr/lib/vst /usr/lib/vst3 /usr/lib/lv2 /usr/lib/clap /usr/bin /usr/share/applications /usr/share/icons/hicolor
         /usr/share/doc /usr/share/tirsal /usr/share/man/man1)
# Caches the desktop's triggers rebuild belong to no package.
snapshot() { { find "${watched[@]}" 2>/dev/null || true; } | grep -v '\.cache$' | sort; }
before="$(mktemp)"; after="$(mktemp)"; home="$(mktemp -d)"
cleanup() { dpkg -P orvo-q >/dev/null 2>&1 || true; rm -rf "$before" "$after" "$home"; }
trap cleanup EXIT
snapshot >"$before"

dpkg -i "$deb" >/dev/null
dpkg -L orvo-q | while read -r path; do [ -e "$path" ] || fail "dpkg lists $path, which is not there"; done
uris="$(lv2ls)"
for product in orvo-q3 orvo-q7; do
    grep -q "https://www.tirsal.com/plugins/$product" <<<"$uris" || fail "lv2ls does not list $product: $uris"
done
echo "check-package: installed; lv2ls lists both LV2 plug-ins from /usr/lib/lv2"

# A user who never built anything: the first window copies the factory presets in.
(
    unset XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_HOME
    export HOME="$home"
    [ -n "${DISPLAY:-}" ] || source scripts/virtual-display.sh
    build/tools/orvo-host screenshot /usr/lib/vst/ORVO-Q3.so -o "$home/q3.png" >/dev/null
)
[ -f "$home/Documents/Tirsal/Presets/ORVO-Q3/Drums/Kick Weight.to3p" ] \
    || fail "a fresh user's first ORVO-Q3 window did not copy the factory presets from /usr/share/tirsal"
rm "$home/Documents/Tirsal/Presets/ORVO-Q3/Drums/Kick Weight.to3p"
restored="$(HOME="$home" /usr/bin/orvo-presets restore)"
grep -q "ORVO-Q3 presets in .*: 1 added, 0 updated, 32 unchanged" <<<"$restored" || fail "orvo-presets restore said: $restored"
grep -q "ORVO-Q7 presets in .*: 33 added" <<<"$restored" || fail "orvo-presets restore said: $restored"
echo "check-package: a fresh user's first window and orvo-presets restore take the presets from /usr/share/tirsal"

dpkg -r orvo-q >/dev/null
snapshot >"$after"
diff "$before" "$after" >&2 || fail "removing the package left files behind (above)"
dpkg -P orvo-q >/dev/null 2>&1
dpkg-query -W -f='${Status}' orvo-q 2>/dev/null | grep -q "installed" && fail "orvo-q is still installed after purge"
snapshot >"$after"
diff "$before" "$after" >&2 || fail "purging the package left files behind (above)"
echo "check-package: remove and purge leave nothing behind"
