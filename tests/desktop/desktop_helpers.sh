# Helpers for the checks that drive the desktop viewer in a display of their own; sourced after
# tests/support/check_helpers.sh. Sourcing makes the scratch folder $work; on exit the processes
# in source_pid, viewer_pid and xvfb_pid (a check empties one it has waited for) are ended and
# the folder is removed.
#   start_display             Xvfb on a free display, once it answers; exports DISPLAY, a quiet
#                             GTK setting and no session bus
#   display_answers           the check's Xvfb runs and answers a client
#   window_named REGEX        the first window whose title matches, on stdout
#   title_is WINDOW TEXT      the window's title is exactly TEXT
#   wait_window TEXT [SECS]   waits for a window titled exactly TEXT and prints its id
#   window_gone WINDOW        the window no longer exists
#   dismiss / confirm WINDOW NAME   Escape / Enter in a dialog until it has closed

work=$(mktemp -d)
source_pid= viewer_pid= xvfb_pid=
end_check() {
  local pid
  for pid in $source_pid $viewer_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap end_check EXIT

# A display whose number Xvfb has written can still refuse the first clients when many start at
# once; the display is taken only once it answers, and another one is started when it does not.
display_answers() { kill -0 "$xvfb_pid" 2>/dev/null && xdpyinfo >/dev/null 2>&1; }
start_display() {
  local attempt
  for attempt in 1 2 3; do
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_until 15 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    wait_until 10 display_answers && break
    echo "display $DISPLAY does not answer: $(tail -n 3 "$work/xvfb.log")" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    [ "$attempt" -lt 3 ] || fail "no display answered"
  done
  export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
  # No session bus: the empty address keeps GLib from starting one on the display for a program
  # of the check, which would outlive it.
  export DBUS_SESSION_BUS_ADDRESS=
}

window_named() { xdotool search --name "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_named "$1")" ]; }
title_is() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }
exact_title() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\\.^$*+?(){}|]/\\&/g')"; }
wait_window() {
  local pattern
  pattern=$(exact_title "$1")
  wait_until "${2:-15}" has_window "$pattern" || fail "no window titled '$1'"
  window_named "$pattern"
}

# A press can be taken by the location field's completion popup, so it is repeated, a few times
# at most.
window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
close_with() {
  local try
  for try in 1 2 3 4 5; do
    xdotool windowfocus --sync "$3" key "$1" 2>/dev/null || true
    wait_until "${KEY_WAIT:-3}" window_gone "$3" && return 0
  done
  fail "the dialog '$4' did not close on $2"
}
dismiss() { close_with Escape Escape "$@"; }
confirm() { close_with Return Enter "$@"; }
