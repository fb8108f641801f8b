#!/usr/bin/env bash
# Installs what the build left in build/ into one user's home, where hosts and
# desktops look (the user who runs it, or with sudo the one who called sudo):
#   VST2        ~/.vst   or the first folder of VST_PATH
#   VST3        ~/.vst3  or the first folder of VST3_PATH
#   LV2         ~/.lv2   or the first folder of LV2_PATH
#   CLAP        ~/.clap  or the first folder of CLAP_PATH
#   standalone  ~/.local/bin, with a menu entry and an icon below ~/.local/share
#   orvo-presets ~/.local/bin, and the factory presets it restores from in
#               ~/.local/share/tirsal/presets
# Each run replaces the previous installation of the same products; the user's
# presets and settings are not touched (scripts/uninstall.sh undoes it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/desktop-entry.sh
source scripts/home-install.sh

mkdir_owned "$vst" "$vst3" "$lv2" "$clap" "$bin" "$apps" "$icons" "$content"

for product in ORVO-Q3 ORVO-Q7; do
    id="tirsal-$(echo "$product" | tr '[:upper:]' '[:lower:]')"

    rm -rf "${vst:?}/$product.so" "${vst3:?}/$product.vst3" "${lv2:?}/$product.lv2" "${clap:?}/$product.clap" \
           "${content:?}/$product"
    cp build/vst/"$product".so "$vst/"
    cp build/plugins/CLAP/"$product".clap "$clap/"
    cp -R build/plugins/VST3/"$product".vst3 "$vst3/"
    cp -R build/plugins/LV2/"$product".lv2 "$lv2/"
    cp -R build/factory-presets/"$product" "$content/"
    install -m 755 build/plugins/Standalone/"$product" "$bin/$product"
    install -m 644 build/artwork/icons/"$(echo "$product" | tr '[:upper:]' '[:lower:]')".png "$icons/$id.png"

    write_desktop_entry "$product" "$bin/$product" "$apps/$id.desktop"
    give_to_user "$vst/$product.so" "$vst3/$product.vst3" "$lv2/$product.lv2" "$clap/$product.clap" "$content/$product" \
                 "$bin/$product" "$icons/$id.png" "$apps/$id.desktop"
done

install -m 755 build/tools/orvo-presets "$bin/orvo-presets"
give_to_user "$bin/orvo-presets"

echo "installed ORVO-Q3 and ORVO-Q7 for $user:"
echo "  VST2 plug-ins         $vst"
echo "  VST3 plug-ins         $vst3"
echo "  LV2 plug-ins          $lv2"
echo "  CLAP plug-ins         $clap"
echo "  standalone apps       $bin (menu entries in $apps, icons in $icons)"
echo "  orvo-presets          $bin (restores factory presets from $content)"
