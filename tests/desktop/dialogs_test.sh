#!/usr/bin/env bash
# Every kind of dialog of the desktop viewer closed with Escape and with the close box, the
# viewer running under valgrind: the open and save dialogs, the overwrite question (whose No goes
# back to the save dialog) and the message box. Valgrind must find no error at all.
# Usage: dialogs_test.sh MORVANE-LOAD EGNTOOL X11-CLOSE
set -euo pipefail
viewer=$1 egntool=$2 closer=$3

CHECK_NAME=desktop_dialogs
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/desktop_helpers.sh"
on_failure() {
  [ -s "$work/viewer.log" ] && { echo "--- viewer" >&2; tail -n 20 "$work/viewer.log" >&2; }
  display_answers || echo "--- the display no longer answers: $(tail -n 5 "$work/xvfb.log")" >&2
  [ -s "$work/valgrind.log" ] || return 0
  echo "--- valgrind" >&2
  grep -m 3 -A 16 -E '== (Invalid|Conditional|Use of|Mismatched)' "$work/valgrind.log" >&2 || true
  grep 'ERROR SUMMARY' "$work/valgrind.log" >&2 || true
}
# Valgrind makes every step slow, and its start (reading the debugging information of the whole
# GTK stack) slowest of all on a machine busy with other tests.
KEY_WAIT=15
slow=180
start_wait=400

mkdir -p "$work/pictures" "$work/start"
start_display
convert rose: BMP3:"$work/pictures/rose.bmp"
"$egntool" pack -q "$work/pictures/rose.bmp" || fail "egntool pack failed"
for bad in bad1 bad2; do printf 'not a picture' >"$work/pictures/$bad.EGN"; done
rose=$work/pictures/rose.EGN

(cd "$work/start" && exec valgrind --error-exitcode=99 --leak-check=no \
  --suppressions="$(dirname "$(realpath "$0")")/valgrind.supp" --log-file="$work/valgrind.log" \
  "$viewer" "$rose" "$work/pictures/bad1.EGN" "$work/pictures/bad2.EGN") \
  >"$work/viewer.log" 2>&1 &
viewer_pid=$!
viewer_shown() {
  kill -0 "$viewer_pid" 2>/dev/null || fail "the viewer ended before its window showed"
  has_window "$(exact_title "(3):[1/1]|$rose")"
}
wait_until "$start_wait" viewer_shown || fail "no window titled '(3):[1/1]|$rose'"
main=$(wait_window "(3):[1/1]|$rose")

# close_box WINDOW NAME: the window manager's close request, until the window has gone.
close_box() {
  "$closer" "$1" || fail "could not send the close request to '$2'"
  wait_until "$slow" window_gone "$1" || fail "the dialog '$2' did not close on its close box"
}
open_dialog() {
  xdotool windowfocus --sync "$main"
  xdotool key alt+f
  sleep 1
  xdotool key Return
  wait_window "ファイルを読み込む" "$slow"
}
save_dialog() {
  xdotool windowfocus --sync "$main"
  xdotool key s
  wait_window "ファイルにセーブ" "$slow"
}

dismiss "$(open_dialog)" "ファイルを読み込む"
close_box "$(open_dialog)" "ファイルを読み込む"
dismiss "$(save_dialog)" "ファイルにセーブ"
close_box "$(save_dialog)" "ファイルにセーブ"
title_is "$main" "(3):[1/1]|$rose" || fail "a closed dialog changed the title"

# A first save, then the same name again: the question is titled like the save dialog, and No
# (Escape or its close box) goes back to the save dialog, which is still open.
confirm "$(save_dialog)" "ファイルにセーブ"
wait_until "$slow" title_is "$main" "$rose is saved." || fail "the first save did not happen"
saved=$(stat -c %y "$work/pictures/rose.BMP")
saver=$(save_dialog)
other_than_saver() {
  local id
  for id in $(xdotool search --name "$(exact_title "ファイルにセーブ")" 2>/dev/null); do
    [ "$id" != "$saver" ] && { echo "$id"; return 0; }
  done
  return 1
}
# Enter in the save dialog until the question shows; the name field's completion popup can take
# a press.
ask_again() {
  local try
  for try in 1 2 3 4 5; do
    xdotool windowfocus --sync "$saver" key Return 2>/dev/null || true
    wait_until "$KEY_WAIT" other_than_saver >/dev/null && { other_than_saver; return 0; }
  done
  fail "no overwrite question"
}
question=$(ask_again)
close_with Escape Escape "$question" "the overwrite question"
window_gone "$saver" && fail "No to the overwrite question closed the save dialog"
question=$(ask_again)
close_box "$question" "the overwrite question"
window_gone "$saver" && fail "closing the overwrite question closed the save dialog"
dismiss "$saver" "ファイルにセーブ"
[ "$(stat -c %y "$work/pictures/rose.BMP")" = "$saved" ] || fail "No overwrote the file"

# Message boxes: the two bad files, one box closed with Escape, the other with its close box.
for bad in bad1 bad2; do
  xdotool windowfocus --sync "$main" key space
  box=$(wait_window "Morvane Load" "$slow")
  if [ "$bad" = bad1 ]; then dismiss "$box" "Morvane Load"; else close_box "$box" "Morvane Load"; fi
  wait_until "$slow" title_is "$main" "Error|$work/pictures/$bad.EGN" ||
    fail "title after $bad: $(xdotool getwindowname "$main")"
done

"$closer" "$main" || fail "could not close the viewer"
status=0
wait "$viewer_pid" || status=$?
viewer_pid=
[ "$status" -eq 0 ] || fail "exit status $status (99: valgrind found errors)"
grep -q 'ERROR SUMMARY: 0 errors' "$work/valgrind.log" || fail "valgrind found errors"
! grep -E 'CRITICAL|WARNING' "$work/viewer.log" >&2 || fail "GLib or GTK complained"
echo "desktop dialogs: all checks passed"
