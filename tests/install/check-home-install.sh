#!/usr/bin/env bash
# An install from source into a fresh home and its removal, with the release
# build's outputs: everything lands where hosts and desktops look, orvo-presets
# restores from the home's own copy, and the uninstall takes all of it away but
# the user's presets and settings, which go only when asked.
set -euo pipefail
source_dir="$1" build_dir="$2"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
fail() { echo "check-home-install: $*" >&2; exit 1; }
run() { env -u VST_PATH -u VST3_PATH -u LV2_PATH -u CLAP_PATH -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u SUDO_USER HOME="$home" "$@"; }

# The scripts read build/ beside them: a checkout whose build is the one given.
checkout="$home/checkout"
mkdir -p "$checkout"
cp -R "$source_dir/scripts" "$checkout/"
ln -s "$build_dir" "$checkout/build"

run bash "$checkout/scripts/install.sh" >/dev/null
for path in .vst/ORVO-Q3.so .vst3/ORVO-Q7.vst3/Contents/x86_64-linux/ORVO-Q7.so .lv2/ORVO-Q3.lv2/manifest.ttl .clap/ORVO-Q7.clap \
            .local/bin/ORVO-Q3 .local/bin/orvo-presets .local/share/applications/tirsal-orvo-q7.desktop \
            .local/share/icons/hicolor/256x256/apps/tirsal-orvo-q3.png ".local/share/tirsal/presets/ORVO-Q7/Mix Bus/Bus Smile.to7p"; do
    [ -e "$home/$path" ] || fail "the install left no $path"
done
grep -qx "Exec=$home/.local/bin/ORVO-Q3" "$home/.local/share/applications/tirsal-orvo-q3.desktop" || fail "the menu entry starts something else"

restored="$(run "$home/.local/bin/orvo-presets" restore)"
grep -q "ORVO-Q3 presets in $home/Documents/Tirsal/Presets/ORVO-Q3: 33 added" <<<"$restored" || fail "orvo-presets said: $restored"
mkdir -p "$home/.config/Tirsal" && echo "zoom=150" >"$home/.config/Tirsal/ORVO-Q3 editor.settings"
mkdir -p "$home/.vst" && echo keep >"$home/.vst/Other.so"

run bash "$checkout/scripts/uninstall.sh" >/dev/null
for path in .vst/ORVO-Q3.so .vst3/ORVO-Q7.vst3 .lv2/ORVO-Q3.lv2 .clap/ORVO-Q3.clap .local/bin/ORVO-Q7 .local/bin/orvo-presets \
            .local/share/applications/tirsal-orvo-q3.desktop .local/share/icons/hicolor/256x256/apps/tirsal-orvo-q7.png \
            .local/share/tirsal; do
    [ ! -e "$home/$path" ] || fail "the uninstall left $path"
done
for path in .vst/Other.so Documents/Tirsal/Presets/ORVO-Q3/Init.to3p ".config/Tirsal/ORVO-Q3 editor.settings"; do
    [ -e "$home/$path" ] || fail "the uninstall took $path, which it should keep"
done

run bash "$checkout/scripts/uninstall.sh" --presets-and-settings >/dev/null
for path in Documents/Tirsal .config/Tirsal; do
    [ ! -e "$home/$path" ] || fail "--presets-and-settings left $path"
done
[ -e "$home/.vst/Other.so" ] || fail "the uninstall took another product's plug-in"
echo "check-home-install: install, restore and uninstall behave"
