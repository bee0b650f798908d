#!/usr/bin/env bash
# Builds Corvane Solo with its tests and runs every test through CTest.
# No display is needed: the window tests use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Warnings fail the build here, as they do in CI.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WARNINGS_AS_ERRORS=ON >/dev/null
scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
