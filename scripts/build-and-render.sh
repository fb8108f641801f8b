#!/usr/bin/env bash
# Builds both products in every format (VST2, VST3, LV2, standalone), installs them
# where hosts look (scripts/install.sh), installs the factory presets
# (scripts/install-presets.sh), builds and installs the user manual
# (scripts/build-manual.sh) and renders the built-in test signal through
# each VST2 plug-in: once with the default settings, once with a demo curve.
set -euo pipefail
cd "$(dirname "$0")/.."

# Compiler cache entries that do not depend on where the checkout lives.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Ninja keeps both cores busy to the end (build trees made earlier keep their generator).
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target OrvoQ3_All OrvoQ7_All orvo-host orvo_factory_presets orvo-manual-figures

bash scripts/install.sh
bash scripts/install-presets.sh
bash scripts/build-manual.sh build
build/tools/orvo-content install-manual "build/manual/ORVO-Q Manual.pdf"
dest="${VST_PATH:-$HOME/.vst}"
dest="${dest%%:*}"
mkdir -p out

host=build/tools/orvo-host
for product in ORVO-Q3 ORVO-Q7; do
    "$host" render "$dest/$product.so" -o "out/$product-default.wav"
done

# Low shelf and high band lifted, mid band cut, a low cut on: the curve is plain to hear.
"$host" render "$dest/ORVO-Q3.so" -o out/ORVO-Q3-demo.wav \
    --set lowFreq=0.5 --set lowGain=0.7 --set midFreq=0.5 --set midGain=0.35 \
    --set highFreq=0.6666667 --set highGain=0.7 --set lowCutFreq=0.25
"$host" render "$dest/ORVO-Q7.so" -o out/ORVO-Q7-demo.wav \
    --set lowFreq=0.4 --set lowGain=0.7 --set lowMidFreq=0.5 --set lowMidGain=0.35 \
    --set highFreq=0.8 --set highShelfPeak=0 --set highGain=0.7 --set lowCutFreq=0.2
