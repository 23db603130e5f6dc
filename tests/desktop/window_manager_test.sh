#!/usr/bin/env bash
# The desktop viewer under a window manager (openbox) in Xvfb, which activates a window on the
# click itself, before the click reaches it: that click still does not step, the next one does.
# The window following a picture larger than the screen takes the work area, the window manager's
# frame included. Every wait is bounded.
# Usage: window_manager_test.sh MORVANE-LOAD EGNTOOL
set -euo pipefail
viewer=$(realpath "$1") egntool=$(realpath "$2")

CHECK_NAME=desktop_window_manager
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/desktop_helpers.sh"

on_failure() {
  local shot=${TMPDIR:-/tmp}/desktop_window_manager_failure.png
  [ -n "${DISPLAY:-}" ] && import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
  return 0
}

start_display
# openbox ends with the display; source_pid is ended on exit.
(exec openbox --sm-disable) >"$work/openbox.log" 2>&1 &
source_pid=$!
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 15 managed || fail "openbox did not start"

mkdir -p "$work/pictures"
cd "$work/pictures"
convert -size 64x48 xc:'#C02020' -type TrueColor BMP3:a.bmp
convert rose: BMP3:b.bmp
convert rose: -resize '2000x1500!' -type TrueColor BMP3:huge.bmp
"$egntool" pack -q a.bmp b.bmp huge.bmp || fail "egntool pack failed"
a=$work/pictures/a.EGN b=$work/pictures/b.EGN huge=$work/pictures/huge.EGN

(exec "$viewer" "$a" "$b" "$huge") >"$work/viewer.log" 2>&1 &
viewer_pid=$!
main=$(wait_window "(3):[1/1]|$a")
(exec "$viewer") >"$work/other.log" 2>&1 &
other_pid=$!
other=$(wait_window "Morvane Load")
xdotool windowmove --sync "$other" 700 300

# ---- The click that brings the window to the front only does that ---------------------------
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
xdotool windowactivate --sync "$other"
wait_until 15 active_is "$other" || fail "the other window did not become active"
xdotool mousemove --window "$main" 100 100 click 1
wait_until 15 active_is "$main" || fail "the click did not activate the viewer"
# Space, then S: once the save dialog is there, the click and Space have been handled. Had the
# click stepped, the title would show the huge picture.
xdotool key space s
saver=$(wait_window "ファイルにセーブ")
title_is "$main" "(2):[1/1]|$b" || fail "title after the activating click: $(xdotool getwindowname "$main")"
dismiss "$saver" "ファイルにセーブ"
# A click on the active window steps: elsewhere than the first, which the same place soon after
# would make a double click.
wait_until 15 active_is "$main" || fail "the viewer is not active again after the dialog"
xdotool mousemove --window "$main" 30 60 click 1
wait_until 15 title_is "$main" "(1):[1/1]|$huge" ||
  fail "title after a click on the active window: $(xdotool getwindowname "$main")"
kill "$other_pid"
wait "$other_pid" || true

# ---- The window follows a picture larger than the screen within the work area, frame included --
xdotool key alt+o
xdotool key 1
# fills_work_area: the frame's rectangle (the window's, widened by _NET_FRAME_EXTENTS) is the work
# area: the largest window it holds, the frame counted as the window manager draws it.
fills_work_area() {
  local extents geometry
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r left right top bottom <<<"$extents"
  [ "$top" -gt 0 ] || return 1
  read -r x y width height < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  read -r work_x work_y work_width work_height < <(xprop -root _NET_WORKAREA |
    sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
  geometry="frame $((x - left)),$((y - top)) $((width + left + right))x$((height + top + bottom))"
  geometry="$geometry in work area $work_x,$work_y ${work_width}x$work_height"
  echo "$geometry" >"$work/geometry.txt"
  [ "$geometry" = "frame $work_x,$work_y ${work_width}x$work_height in work area $work_x,$work_y ${work_width}x$work_height" ]
}
wait_until 15 fills_work_area || fail "the window does not fill the work area: $(cat "$work/geometry.txt")"
echo "desktop window manager: all checks passed"
