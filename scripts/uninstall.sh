#!/usr/bin/env bash
# Removes an install from source (scripts/build-and-render.sh or scripts/install.sh)
# from the home of the user who runs it (or, with sudo, of the one who called
# sudo): the plug-ins, the standalone applications, orvo-presets, the menu entries,
# the icons, the factory presets' copy and the manual. The user's presets and
# settings stay, unless --presets-and-settings asks for them to go too. The
# Debian package is removed with apt instead (sudo apt remove orvo-q).
set -euo pipefail
cd "$(dirname "$0")/.."

all=0
case "${1:-}" in
    "") ;;
    --presets-and-settings) all=1 ;;
    *) echo "usage: bash scripts/uninstall.sh [--presets-and-settings]" >&2; exit 2 ;;
esac

source scripts/home-install.sh
removed=()
remove() {
    local path
    for path in "$@"; do
        if [ -e "$path" ] || [ -L "$path" ]; then
            rm -rf "$path"
            removed+=("$path")
        fi
    done
}

for product in ORVO-Q3 ORVO-Q7; do
    id="tirsal-$(echo "$product" | tr '[:upper:]' '[:lower:]')"
    remove "$vst/$product.so" "$vst3/$product.vst3" "$lv2/$product.lv2" "$clap/$product.clap" "$bin/$product" \
           "$apps/$id.desktop" "$icons/$id.png" "$content/$product"
done
remove "$bin/orvo-presets" "$documents/Tirsal/User Manuals/ORVO-Q Manual.pdf"
rmdir "$content" "$(dirname "$content")" "$documents/Tirsal/User Manuals" 2>/dev/null || true

if [ "$all" -eq 1 ]; then
    config="${XDG_CONFIG_HOME:-$target_home/.config}"
    remove "$documents/Tirsal/Presets/ORVO-Q3" "$documents/Tirsal/Presets/ORVO-Q7" \
           "$config/ORVO-Q3.settings" "$config/ORVO-Q7.settings" \
           "$config/Tirsal/ORVO-Q3 editor.settings" "$config/Tirsal/ORVO-Q7 editor.settings" \
           "$config/Tirsal/ORVO-Q3 factory presets.txt" "$config/Tirsal/ORVO-Q7 factory presets.txt" \
           "$config/Tirsal/.ORVO-Q3 factory presets.txt.lock" "$config/Tirsal/.ORVO-Q7 factory presets.txt.lock"
    rmdir "$documents/Tirsal/Presets" "$documents/Tirsal" "$config/Tirsal" 2>/dev/null || true
fi

if ((${#removed[@]})); then
    echo "removed for $user:"
    printf '  %s\n' "${removed[@]}"
else
    echo "nothing of ORVO-Q3 or ORVO-Q7 is installed for $user"
fi
if [ "$all" -eq 0 ]; then
    echo "kept: your presets in $documents/Tirsal/Presets and your settings (--presets-and-settings removes them too)"
fi
