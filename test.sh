#!/usr/bin/env bash
# Builds Corvane Solo with its tests and runs every test through CTest, then
# builds the tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them once more (CORVANE_SKIP_SANITIZERS=1 skips that second run).
# No display is needed: the window tests use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

# Warnings fail the build here, as they do in CI.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WARNINGS_AS_ERRORS=ON >/dev/null
scripts/build.sh
(cd build && ctest --output-on-failure -j "$jobs")

if [ "${CORVANE_SKIP_SANITIZERS:-0}" != 1 ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WARNINGS_AS_ERRORS=ON \
    -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCH=OFF >/dev/null
  cmake --build build-sanitize -j "$jobs"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers.supp"
  (cd build-sanitize && ctest --output-on-failure -j "$jobs")
fi
