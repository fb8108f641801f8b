#!/usr/bin/env bash
# Builds everything and runs the tests: a release build with every test, then
# AddressSanitizer and ThreadSanitizer builds of the test programs, and the Debian
# package's checks. The editor tests run on a virtual display started here.
set -euo pipefail
cd "$(dirname "$0")/.."

# Compiler cache entries that do not depend on where the checkout lives.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Ninja keeps both cores busy to the end (build trees made earlier keep their generator).
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

bash scripts/setup.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"

# The sanitizer builds optimise less (-O1) and keep only line tables: they compile
# much faster and still run every test quickly.
for sanitizer in address thread; do
    cmake -S . -B "build-$sanitizer" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_SANITIZER="$sanitizer" -DORVO_BENCHMARKS=OFF \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG"
    cmake --build "build-$sanitizer" -j "$jobs" --target orvo_tests dsp_tests artwork_tests
done

# A display of our own for the editor tests.
unset DISPLAY
source scripts/virtual-display.sh

# The user manual, from the release build's plug-ins (one of the tests reads it).
bash scripts/build-manual.sh build

# The Debian package: contents, lintian, and where this runs as root an install,
# first use and removal on this machine.
bash scripts/check-package.sh

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
for dir in build-address build-thread build; do
    echo "== tests in $dir"
    (cd "$dir" && ctest --output-on-failure)
done
