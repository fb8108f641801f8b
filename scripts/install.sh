#!/usr/bin/env bash
# Installs what the build left in build/ where hosts and desktops look:
#   VST2        ~/.vst   or the first folder of VST_PATH
#   VST3        ~/.vst3  or the first folder of VST3_PATH
#   LV2         ~/.lv2   or the first folder of LV2_PATH
#   standalone  ~/.local/bin, with a desktop entry and an icon below ~/.local/share
# Each run replaces the previous installation of the same products.
set -euo pipefail
cd "$(dirname "$0")/.."

first() { local list="${1:-}"; echo "${list%%:*}"; }
vst="$(first "${VST_PATH:-}")";   vst="${vst:-$HOME/.vst}"
vst3="$(first "${VST3_PATH:-}")"; vst3="${vst3:-$HOME/.vst3}"
lv2="$(first "${LV2_PATH:-}")";   lv2="${lv2:-$HOME/.lv2}"
bin="$HOME/.local/bin"
share="${XDG_DATA_HOME:-$HOME/.local/share}"
apps="$share/applications"
icons="$share/icons/hicolor/256x256/apps"

mkdir -p "$vst" "$vst3" "$lv2" "$bin" "$apps" "$icons"

for product in ORVO-Q3 ORVO-Q7; do
    id="tirsal-$(echo "$product" | tr '[:upper:]' '[:lower:]')"

    cp build/vst/"$product".so "$vst/"
    rm -rf "$vst3/$product.vst3" "$lv2/$product.lv2"
    cp -R build/plugins/VST3/"$product".vst3 "$vst3/"
    cp -R build/plugins/LV2/"$product".lv2 "$lv2/"
    install -m 755 build/plugins/Standalone/"$product" "$bin/$product"
    install -m 644 build/artwork/icons/"$(echo "$product" | tr '[:upper:]' '[:lower:]')".png "$icons/$id.png"

    cat >"$apps/$id.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=$product
GenericName=Equalizer
Comment=Analogue-modelled passive equalizer
Exec=$bin/$product
Icon=$id
Terminal=false
Categories=AudioVideo;Audio;
DESKTOP
done

echo "installed ORVO-Q3 and ORVO-Q7:"
echo "  VST2 into $vst, VST3 into $vst3, LV2 into $lv2"
echo "  the standalone applications into $bin (menu entries in $apps)"
