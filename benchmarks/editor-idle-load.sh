#!/usr/bin/env bash
# The cost of open editors: the share of one core that a host process uses with
# eight plug-ins loaded (four of each product), then with their eight editors open
# and idle, at a zoom. Run after a build:
#   bash benchmarks/editor-idle-load.sh [SECONDS] [ZOOM]
# Starts a virtual display of its own when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
zoom="${2:-100}"
host=build/tools/orvo-host
q3=build/vst/ORVO-Q3.so
q7=build/vst/ORVO-Q7.so

source scripts/virtual-display.sh

"$host" idle "$q3" "$q7" "$q3" "$q7" "$q3" "$q7" "$q3" "$q7" --seconds "$seconds" --zoom "$zoom"
