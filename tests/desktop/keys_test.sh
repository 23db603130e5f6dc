#!/usr/bin/env bash
# The desktop viewer's keys, clicks and wheel in Xvfb, driven with xdotool: the click that
# activates the window does not step, a click on the active window does; back and forward over
# three files with every key and the wheel, back over a file that fails, full screen entered and left
# with F11, f and Escape and the window's size restored, Escape closing an open menu before it
# quits, q quitting, and -h. Every wait is bounded.
# Usage: keys_test.sh MORVANE-LOAD EGNTOOL
set -euo pipefail
viewer=$(realpath "$1") egntool=$(realpath "$2")

CHECK_NAME=desktop_keys
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/desktop_helpers.sh"

on_failure() {
  local shot=${TMPDIR:-/tmp}/desktop_keys_failure.png
  [ -n "${DISPLAY:-}" ] && import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
  [ -s "$work/viewer.log" ] && { echo "--- viewer output" >&2; tail -n 20 "$work/viewer.log" >&2; }
  return 0
}

# -h is help, answered without a display or a window.
help=$(env -u DISPLAY "$viewer" -h) || fail "-h exited with $?"
[[ $help == "Usage: morvane-load"* ]] || fail "-h printed: $help"

start_display
mkdir -p "$work/pictures"
cd "$work/pictures"
convert -size 64x48 xc:'#C02020' -type TrueColor BMP3:a.bmp
convert rose: BMP3:b.bmp
convert -size 50x30 xc:'#2020C0' -type TrueColor BMP3:c.bmp
"$egntool" pack -q a.bmp b.bmp c.bmp || fail "egntool pack failed"
a=$work/pictures/a.EGN b=$work/pictures/b.EGN c=$work/pictures/c.EGN

(exec "$viewer" "$a" "$b" "$c") >"$work/viewer.log" 2>&1 &
viewer_pid=$!
main=$(wait_window "(3):[1/1]|$a")

# press KEY... then the title must be TITLE: press_until TITLE KEY...
press_until() {
  local title=$1
  shift
  xdotool windowfocus --sync "$main"
  xdotool key "$@"
  wait_until 15 title_is "$main" "$title" ||
    fail "title after $*: $(xdotool getwindowname "$main"), not $title"
}
# wheel BUTTON TITLE: one notch (4 up, 5 down) over the client area.
wheel_until() {
  xdotool mousemove --window "$main" 100 100 click "$1"
  wait_until 15 title_is "$main" "$2" ||
    fail "title after wheel button $1: $(xdotool getwindowname "$main"), not $2"
}

# ---- The click that brings the window back from another one only activates it ----------------
(exec "$viewer") >"$work/other.log" 2>&1 &
source_pid=$!
other=$(wait_window "Morvane Load")
# Beside the viewer, not over it: both start at the screen's top-left corner.
xdotool windowmove --sync "$other" 700 0
xdotool windowfocus --sync "$main"
xdotool windowfocus --sync "$other"
xdotool mousemove --window "$main" 100 100 click 1
# Space, then S: once the save dialog is there, the click and Space have been handled. Had the
# click stepped, the title would show c.
xdotool windowfocus --sync "$main"
xdotool key space s
saver=$(wait_window "ファイルにセーブ")
title_is "$main" "(2):[1/1]|$b" || fail "title after the activating click: $(xdotool getwindowname "$main")"
dismiss "$saver" "ファイルにセーブ"
# A click on the active window steps: elsewhere than the first, which the same place soon after
# would make a double click.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 200 200 click 1
wait_until 15 title_is "$main" "(1):[1/1]|$c" ||
  fail "title after a click on the active window: $(xdotool getwindowname "$main")"
kill "$source_pid"
wait "$source_pid" || true
source_pid=
press_until "(2):[1/1]|$b" BackSpace
press_until "(3):[1/1]|$a" Left

# ---- Forward with Space and Right, back with Backspace and Left, and again with the others ------
press_until "(2):[1/1]|$b" space
press_until "(1):[1/1]|$c" Right
press_until "(2):[1/1]|$b" BackSpace
press_until "(3):[1/1]|$a" Left
press_until "(2):[1/1]|$b" Next
wheel_until 5 "(1):[1/1]|$c"
wheel_until 4 "(2):[1/1]|$b"
press_until "(3):[1/1]|$a" Prior
press_until "(2):[1/1]|$b" space
press_until "(1):[1/1]|$c" space

# ---- Back over a file that no longer loads: its message, then back beyond it --------------------
printf 'not a picture' >"$b"
xdotool windowfocus --sync "$main"
xdotool key BackSpace
box=$(wait_window "Morvane Load")
confirm "$box" "Morvane Load"
wait_until 15 title_is "$main" "Error|$b" || fail "title after a failing file: $(xdotool getwindowname "$main")"
press_until "(2):[1/1]|$a" BackSpace
press_until "(1):[1/1]|$c" space

# ---- Full screen: the whole screen, the picture centred on black; left with the size restored ---
window_size() { xwininfo -id "$main" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
size_is() { [ "$(window_size)" = "$1" ]; }
# The centre of the screen shows the blue picture, the corner is black.
centred_on_black() {
  import -window root "$work/full.png" 2>/dev/null || return 1
  [ "$(convert "$work/full.png" -format '%[hex:p{640,512}] %[hex:p{0,0}]' info:)" = "2020C0 000000" ]
}
windowed=$(window_size)
for keys in "F11 F11" "f Escape" "F11 f"; do
  read -r enter leave <<<"$keys"
  xdotool windowfocus --sync "$main"
  xdotool key "$enter"
  wait_until 15 size_is 1280x1024 || fail "$enter: window $(window_size), not the screen"
  wait_until 15 centred_on_black || fail "$enter: the picture is not centred on black"
  xdotool windowfocus --sync "$main"
  xdotool key "$leave"
  wait_until 15 size_is "$windowed" || fail "$leave: window $(window_size), not $windowed again"
done

# ---- Escape closes an open menu first, then quits; q quits ------------------------------------
visible_windows() { xdotool search --onlyvisible --maxdepth 1 --name "" 2>/dev/null | wc -l; }
more_visible_than() { [ "$(visible_windows)" -gt "$1" ]; }
exactly_visible() { [ "$(visible_windows)" -eq "$1" ]; }
viewer_gone() { [[ "$(ps -o stat= -p "$viewer_pid" 2>/dev/null)" != [^Z]* ]]; }
ended_with_zero() {
  wait_until 15 viewer_gone || fail "the viewer did not end after $1"
  local status=0
  wait "$viewer_pid" || status=$?
  viewer_pid=
  [ "$status" -eq 0 ] || fail "exit code $status after $1"
}
xdotool windowfocus --sync "$main"
before=$(visible_windows)
xdotool key alt+f
wait_until 15 more_visible_than "$before" || fail "the File menu did not open"
xdotool key Escape
wait_until 15 exactly_visible "$before" || fail "Escape did not close the menu"
sleep 0.5
kill -0 "$viewer_pid" || fail "Escape on an open menu ended the viewer"
xdotool windowfocus --sync "$main"
xdotool key Escape
ended_with_zero Escape

(exec "$viewer" "$c") >"$work/viewer.log" 2>&1 &
viewer_pid=$!
main=$(wait_window "(1):[1/1]|$c")
xdotool windowfocus --sync "$main"
xdotool key q
ended_with_zero q
echo "desktop keys: all checks passed"
