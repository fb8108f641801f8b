#!/usr/bin/env bash
# The cost of open editors: the share of one core that a host process uses with
# both plug-ins loaded, then with both editors open and idle. Run after a build:
#   bash benchmarks/editor-idle-load.sh [SECONDS]
# Starts a virtual display of its own when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-10}"
host=build/tools/orvo-host

if [ -z "${DISPLAY:-}" ]; then
    display=99
    while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    export DISPLAY=":$display"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
fi

"$host" idle build/vst/ORVO-Q3.so build/vst/ORVO-Q7.so --seconds "$seconds"
