#!/usr/bin/env bash
# The desktop viewer as a native Wayland client, in a headless weston of the check's own (no X
# server anywhere: DISPLAY unset, GDK_BACKEND left to GTK): the window gets the desktop entry's
# application id and the picture's title, and shows the picture pixel for pixel (weston's own
# screenshooter); a file the loader refuses opens its message box as a second window; the
# program ends on SIGTERM. weston's headless backend has no seat: keys, the pointer, menus,
# dialogs and drops cannot be driven there, and the X11 checks drive those.
# Usage: wayland_test.sh MORVANE-LOAD EGNTOOL
set -euo pipefail
viewer=$1 egntool=$2

CHECK_NAME=desktop_wayland
. "$(dirname "$0")/../support/check_helpers.sh"

work=$(mktemp -d)
weston_pid= viewer_pid= debug_pid=
trap 'for pid in $debug_pid $viewer_pid $weston_pid; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
on_failure() {
  [ -s "$work/viewer.log" ] && { echo "--- viewer" >&2; tail -n 20 "$work/viewer.log" >&2; }
  [ -s "$work/weston.log" ] && { echo "--- weston" >&2; tail -n 20 "$work/weston.log" >&2; }
  return 0
}

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=wayland-check
unset DISPLAY GDK_BACKEND GSETTINGS_BACKEND
export DBUS_SESSION_BUS_ADDRESS= NO_AT_BRIDGE=1
# The pixman renderer, so that screenshots hold pixels; --debug lets the screenshooter and
# weston-debug in.
weston --backend=headless-backend.so --use-pixman --debug --socket=$WAYLAND_DISPLAY \
  --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
wait_until 15 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"
# Every request of every client, as weston sees it.
weston-debug proto >"$work/proto.log" 2>&1 &
debug_pid=$!

mkdir "$work/pictures" "$work/shots"
convert -size 200x150 xc:'#FF00FF' BMP3:"$work/pictures/magenta.bmp"
"$egntool" pack -q "$work/pictures/magenta.bmp" || fail "egntool pack failed"
printf 'not a picture' >"$work/pictures/bad.EGN"

requested() { grep -qE "$1" "$work/proto.log"; }
# magenta_area: the size of the magenta area of a new screenshot, "WxH".
magenta_area() {
  rm -f "$work/shots"/*.png
  (cd "$work/shots" && timeout 10 weston-screenshooter) >/dev/null 2>&1 || return 1
  convert "$work/shots"/*.png -alpha off -fill white -opaque '#FF00FF' -fill black +opaque white \
    -format '%@' info: 2>/dev/null | sed 's/+.*//'
}
shows_picture() { [ "$(magenta_area)" = 200x150 ]; }

"$viewer" "$work/pictures/magenta.EGN" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
wait_until 15 requested 'set_title\("\(1\):\[1/1\]\|[^"]*magenta\.EGN"\)' ||
  fail "no window titled with the picture: $(grep -o 'set_title(.*' "$work/proto.log")"
requested 'set_app_id\("morvane-load"\)' ||
  fail "the application id: $(grep -o 'set_app_id(.*' "$work/proto.log")"
wait_until 15 shows_picture || fail "the picture is not shown 1:1: a magenta area of $(magenta_area)"
! grep -q 'cannot open the display' "$work/viewer.log" || fail "the viewer wanted an X display"
kill "$viewer_pid"
wait "$viewer_pid" 2>/dev/null || true
viewer_pid=

# A refused file: its message box is a window of its own, over the main one.
toplevels() { grep -c 'xdg_surface@[0-9]*\.get_toplevel' "$work/proto.log" || true; }
more_toplevels_than() { [ "$(toplevels)" -gt "$1" ]; }
before=$(toplevels)
"$viewer" "$work/pictures/bad.EGN" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
wait_until 15 more_toplevels_than $((before + 1)) ||
  fail "no message box for the refused file ($(($(toplevels) - before)) new windows)"
kill "$viewer_pid"
wait "$viewer_pid" 2>/dev/null || true
viewer_pid=
echo "desktop wayland: all checks passed"
