#!/usr/bin/env bash
# Files and a folder dragged from another program onto the desktop viewer's window, with the
# mouse as a user drags them (xdotool on a small GTK drag source): the drop lists a file, a
# folder and a file; the one listed last shows first, then the folder's EGN files in name order,
# then the first file.
# Usage: drop_test.sh MORVANE-LOAD EGNTOOL X11-CLOSE DRAG-SOURCE
set -euo pipefail
viewer=$1 egntool=$2 closer=$3 source=$4

CHECK_NAME=desktop_drop
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/desktop_helpers.sh"

mkdir -p "$work/folder"
start_display
convert rose: BMP3:"$work/rose.bmp"
"$egntool" pack -q "$work/rose.bmp" || fail "egntool pack failed"
for name in first.EGN last.egn folder/b.egn folder/A.EGN folder/c.Egn; do
  cp "$work/rose.EGN" "$work/$name"
done
printf 'not a picture' >"$work/folder/notes.txt"

"$viewer" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
main=$(wait_window "Morvane Load")
"$source" 800 300 "$work/first.EGN" "$work/folder" "$work/last.egn" >"$work/source.log" 2>&1 &
source_pid=$!
drag=$(wait_window "drag source")
wait_until 15 xdotool search --onlyvisible --name '^drag source$' >/dev/null ||
  fail "the drag source did not show"

# Press in the source, move past GTK's drag threshold, over the viewer's client area in steps,
# release there.
drop_once() {
  xdotool mousemove --sync 900 400 mousedown 1
  local x
  for x in 880 840 700 500 320 300; do
    xdotool mousemove --sync "$x" 300
    sleep 0.2
  done
  xdotool mouseup 1
}
dropped() { ! title_is "$main" "Morvane Load"; }
drop_once
wait_until 15 dropped || fail "nothing arrived from the drop"

expected=("(5):[1/1]|$work/last.egn" "(4):[1/1]|$work/folder/A.EGN" "(3):[1/1]|$work/folder/b.egn"
  "(2):[1/1]|$work/folder/c.Egn" "(1):[1/1]|$work/first.EGN" "No Data")
for title in "${expected[@]}"; do
  wait_until 15 title_is "$main" "$title" ||
    fail "title '$(xdotool getwindowname "$main")' where '$title' was expected"
  xdotool windowfocus --sync "$main" key space
done
[ -z "$(window_named "^Morvane Load$")" ] || fail "a message box appeared"

"$closer" "$main" || fail "could not close the viewer"
status=0
wait "$viewer_pid" || status=$?
viewer_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "desktop drop: all checks passed"
