#!/usr/bin/env bash
# The cost of open editors: the share of one core that a host process uses with
# both plug-ins loaded, then with both editors open and idle. Run after a build:
#   bash benchmarks/editor-idle-load.sh [SECONDS]
# Starts a virtual display of its own when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-10}"
host=build/tools/orvo-host

source scripts/virtual-display.sh

"$host" idle build/vst/ORVO-Q3.so build/vst/ORVO-Q7.so --seconds "$seconds"
