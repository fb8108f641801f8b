#!/usr/bin/env bash
# Installs the factory presets that the build wrote (build/factory-presets) into each
# product's preset folder (Tirsal/Presets/ORVO-Q3 and ORVO-Q7 below the documents
# folder). Missing presets are added and untouched ones updated; a preset you
# changed is kept as it is. Run it again at any time: it needs no build.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x build/tools/orvo-content ] || [ ! -d build/factory-presets ]; then
    echo "install-presets: build the project first (bash scripts/build-and-render.sh)" >&2
    exit 1
fi

build/tools/orvo-content install-presets build/factory-presets
