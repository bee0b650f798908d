#!/usr/bin/env bash
# Builds Corvane Solo and starts it with the database in its folder
# (build/bin/Corvane.mdb, made from data/schema.sql on the first build and
# never overwritten afterwards).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh corvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display to show Corvane Solo on."
  echo "Start it on a virtual display instead:  xvfb-run ./run.sh"
  exit 1
fi
exec build/bin/corvane "$@"
