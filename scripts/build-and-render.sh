#!/usr/bin/env bash
# Builds both products in every format (VST2, VST3, LV2, CLAP, standalone) and installs
# them into your home, where hosts look (scripts/install.sh), with the factory
# presets (scripts/install-presets.sh) and the user manual (scripts/build-manual.sh),
# then renders the built-in test signal through each VST2 plug-in: once with the
# default settings, once with a demo curve (into build/renders).
#
# Run it as yourself: only missing build packages need sudo, which it asks for
# and names. Run with sudo, it installs for the user who called sudo, with every
# file that user's. bash scripts/uninstall.sh takes the install away again.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# Under sudo the rest is the calling user's: built by that user where the checkout
# allows it, else built here and installed with the user's ownership.
as_user=()
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    if sudo -u "$SUDO_USER" test -w . && { [ ! -e build ] || sudo -u "$SUDO_USER" test -w build; }; then
        exec sudo -u "$SUDO_USER" -H bash "$0" "$@"
    fi
    as_user=(sudo -u "$SUDO_USER" -H)
fi

# The compiler cache stays with the build, not in your home; entries that do not
# depend on where the checkout lives.
export CCACHE_DIR="${CCACHE_DIR:-$PWD/build/ccache}" CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Ninja keeps every core busy to the end (build trees made earlier keep their generator).
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target OrvoQ3_All OrvoQ7_All OrvoQ3_LV2 OrvoQ7_LV2 OrvoQ3_CLAP OrvoQ7_CLAP orvo-host orvo-presets \
    orvo_factory_presets orvo-manual-figures

bash scripts/install.sh
"${as_user[@]}" bash scripts/install-presets.sh
bash scripts/build-manual.sh build
"${as_user[@]}" build/tools/orvo-content install-manual "build/manual/ORVO-Q Manual.pdf"

source scripts/home-install.sh
renders=build/renders
mkdir -p "$renders"
host=build/tools/orvo-host
for product in ORVO-Q3 ORVO-Q7; do
    "$host" render "$vst/$product.so" -o "$renders/$product-default.wav"
done

# Low shelf and high band lifted, mid band cut, a low cut on: the curve is plain to hear.
"$host" render "$vst/ORVO-Q3.so" -o "$renders/ORVO-Q3-demo.wav" \
    --set lowFreq=0.5 --set lowGain=0.7 --set midFreq=0.5 --set midGain=0.35 \
    --set highFreq=0.6666667 --set highGain=0.7 --set lowCutFreq=0.25
"$host" render "$vst/ORVO-Q7.so" -o "$renders/ORVO-Q7-demo.wav" \
    --set lowFreq=0.4 --set lowGain=0.7 --set lowMidFreq=0.5 --set lowMidGain=0.35 \
    --set highFreq=0.8 --set highShelfPeak=0 --set highGain=0.7 --set lowCutFreq=0.2

echo
echo "Done. Open your host and let it scan for plug-ins; ORVO-Q3 and ORVO-Q7 are in its effects."
echo "  your presets: $documents/Tirsal/Presets (File > Save Preset As... saves there)"
echo "  the manual: $documents/Tirsal/User Manuals/ORVO-Q Manual.pdf (File > User Manual opens it)"
echo "  renders of the test signal: $renders"
echo "  to remove the install: bash scripts/uninstall.sh"
