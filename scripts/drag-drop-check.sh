#!/usr/bin/env bash
# Drops two files from another process onto a member's attachment list, with
# a real drag on a virtual display, then saves a screenshot and lists what the
# database holds.
#
#   scripts/drag-drop-check.sh [screenshot.png]
#
# Needs xvfb-run, xdotool, imagemagick's import and the sqlite3 shell.
set -euo pipefail
cd "$(dirname "$0")/.."
shot=$(realpath -m "${1:-build/drag-drop-check.png}")
scripts/build.sh drop_check make_database >/dev/null

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
build/make_database "$home/Corvane.mdb" >/dev/null
sqlite3 "$home/Corvane.mdb" "insert into MemberInformation (FirstName, LastName) values ('Ann', 'Lee');"
mkdir -p "$home/outside"
printf 'Minutes of the March meeting\n' >"$home/outside/Minutes March.txt"
head -c 300000 /dev/urandom >"$home/outside/Scan 0042.pdf"

export CORVANE_HOME="$home" HOME_FOLDER="$home" SHOT="$shot"
xvfb-run -a -s "-screen 0 1200x760x24" bash -c '
  set -euo pipefail
  build/drop_check target 1 >"$HOME_FOLDER/target.out" 2>/dev/null &
  target=$!
  build/drop_check source "$HOME_FOLDER/outside/Minutes March.txt" "$HOME_FOLDER/outside/Scan 0042.pdf" \
    >"$HOME_FOLDER/source.out" 2>/dev/null &
  source=$!
  for _ in $(seq 50); do grep -q "^list" "$HOME_FOLDER/target.out" 2>/dev/null && break; sleep 0.2; done
  read -r _ x y w h <"$HOME_FOLDER/target.out"
  sleep 0.5
  xdotool mousemove 110 40 mousedown 1
  for step in $(seq 1 20); do
    xdotool mousemove $((110 + (x + w / 2 - 110) * step / 20)) $((40 + (y + h / 3 - 40) * step / 20))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 1.5
  import -window root "$SHOT"
  kill "$source" "$target" 2>/dev/null || true
  cat "$HOME_FOLDER/source.out"
'
echo "Stored rows:"
sqlite3 "$home/Corvane.mdb" \
  "select AttachmentsName, AttachmentVersion, MemberId, length(Attachments) from Attachments order by AttachmentsId;"
echo "Screenshot: $shot"
