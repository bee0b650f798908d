#!/usr/bin/env bash
# Builds Corvane Solo with its tests and runs every test through CTest.
# No display is needed: the window tests use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
