#!/usr/bin/env bash
# The desktop viewer in Xvfb, used as a user would with xdotool: the window at start and its class,
# Load File through the menu and the file chooser, Save through the save dialog, a bad file, the
# Space key and the close box, with no settings warnings where no session bus is there. Every
# wait is bounded.
# Usage: viewer_test.sh MORVANE-LOAD EGNTOOL X11-CLOSE
set -euo pipefail
viewer=$1 egntool=$2 closer=$3

CHECK_NAME=desktop_viewer
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/desktop_helpers.sh"

# A failure leaves a screenshot of the whole display behind for diagnosis.
on_failure() {
  local shot=${TMPDIR:-/tmp}/desktop_viewer_failure.png
  [ -n "${DISPLAY:-}" ] && import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
  [ -s "$work/viewer.log" ] && { echo "--- viewer output" >&2; tail -n 20 "$work/viewer.log" >&2; }
  return 0
}

# The size and offset of the black area of a screenshot: "W H X Y".
black_area() {
  convert "$1" -fill white +opaque black -bordercolor white -border 1 -format '%@' info: |
    sed 's/[x+]/ /g' | awk '{print $1, $2, $3 - 1, $4 - 1}'
}

# ---- A display of our own, a viewer in it ----------------------------------------------------
mkdir -p "$work/pictures" "$work/start" "$work/reference"
start_display

# The test pictures: ImageMagick's rose as a BMP file packed into an EGN file, and a file that
# is no EGN file.
convert rose: BMP3:"$work/pictures/rose.bmp"
"$egntool" pack -q "$work/pictures/rose.bmp" || fail "egntool pack failed"
printf 'not a picture' >"$work/pictures/bad.EGN"
"$egntool" convert -q -o "$work/reference" "$work/pictures/rose.EGN" ||
  fail "egntool convert failed"

# The viewer starts in a folder of its own, so the save dialog's folder must come from the file.
# It runs as an installed viewer does where no session bus is there: GTK's settings are its own
# choice, the runtime folder holds no bus, and the empty address keeps GLib from starting one on
# the display, which would outlive the check.
mkdir -m 700 "$work/runtime"
(cd "$work/start" && exec env -u GSETTINGS_BACKEND DBUS_SESSION_BUS_ADDRESS= \
  XDG_RUNTIME_DIR="$work/runtime" "$viewer") >"$work/viewer.log" 2>&1 &
viewer_pid=$!
main=$(wait_window "Morvane Load")

# ---- The window's class is its desktop entry's name, whatever path started it -----------------
[ "$(xprop -id "$main" WM_CLASS)" = 'WM_CLASS(STRING) = "morvane-load", "morvane-load"' ] ||
  fail "the window's class: $(xprop -id "$main" WM_CLASS)"

# ---- At start: the title, and a black client area of 640 x 480 under the menu bar -------------
start_area_ok() {
  import -window "$main" "$work/start.png" 2>/dev/null || return 1
  read -r width height x y < <(black_area "$work/start.png")
  window_height=$(identify -format '%h' "$work/start.png")
  [ "$width $height $x" = "640 480 0" ] && [ $((y + height)) -eq "$window_height" ]
}
wait_until 15 start_area_ok || fail "client area at start: $(black_area "$work/start.png")"
menu_height=$(($(identify -format '%h' "$work/start.png") - 480))

# ---- Load File through the menu and the file chooser -----------------------------------------
# Mapped top-level windows: a menu that opens is one more.
visible_windows() { xdotool search --onlyvisible --maxdepth 1 --name "" 2>/dev/null | wc -l; }
more_visible_than() { [ "$(visible_windows)" -gt "$1" ]; }

# open_menu LETTER NAME: Alt+LETTER opens the main window's menu NAME.
open_menu() {
  xdotool windowfocus --sync "$main"
  local before
  before=$(visible_windows)
  xdotool key "alt+$1"
  wait_until 15 more_visible_than "$before" || fail "the $2 menu did not open"
}
# fit KEY: the Option menu's item with that mnemonic (1 window follows the picture, 2 shrink if
# larger, 3 always scale, 4 never).
fit() {
  open_menu o Option
  xdotool key "$1"
}

# choose_file PATH: File menu, Load File, then the path typed into the chooser's location field.
choose_file() {
  open_menu f File
  xdotool key Return
  local chooser
  chooser=$(wait_window "ファイルを読み込む")
  xdotool windowfocus --sync "$chooser"
  xdotool key ctrl+l
  xdotool type --delay 15 "$1"
  confirm "$chooser" "ファイルを読み込む"
}

choose_file "$work/pictures/rose.EGN"
wait_until 15 title_is "$main" "(1):[1/1]|$work/pictures/rose.EGN" ||
  fail "title after loading: $(xdotool getwindowname "$main")"

picture_shown() {
  import -window "$main" "$work/shown.png" 2>/dev/null || return 1
  convert "$work/shown.png" -crop "70x46+0+$menu_height" +repage "$work/shown_crop.png"
  [ "$(compare -metric AE "$work/pictures/rose.bmp" "$work/shown_crop.png" null: 2>&1)" = "0" ]
}
wait_until 15 picture_shown || fail "the picture shown differs from rose.bmp"

# ---- S: the save dialog proposes rose.BMP beside the source; Enter saves -----------------------
xdotool windowfocus --sync "$main"
xdotool key s
saver=$(wait_window "ファイルにセーブ")
confirm "$saver" "ファイルにセーブ"
wait_until 15 title_is "$main" "$work/pictures/rose.EGN is saved." ||
  fail "title after saving: $(xdotool getwindowname "$main")"
cmp "$work/reference/rose.BMP" "$work/pictures/rose.BMP" ||
  fail "the saved BMP differs from egntool's"
[ -z "$(ls -A "$work/start")" ] || fail "something was written into the start folder"

# ---- Each fit mode against what it must show: 8-, 16- and 24-bit pictures, 320 x 240 and
# 1280 x 960, in the 640 x 480 client area: pixel for pixel exactly; enlarged within one step of
# linear interpolation; shrunk within one step of the average of the area each pixel covers
# (HALFTONE as Windows documents it).
scaled=$(dirname "$0")/../gui/scaled_pictures.py
mkdir -p "$work/scaled"
python3 "$scaled" make "$work/scaled"
"$egntool" pack -q "$work"/scaled/*.bmp || fail "egntool pack failed for the scaled pictures"
# shows RULE NAME: the client area is what RULE draws of picture NAME.
shows() {
  import -window "$main" "$work/scaled/shot.png" 2>/dev/null || return 1
  convert "$work/scaled/shot.png" -crop "640x480+0+$menu_height" +repage "$work/scaled/shown.ppm"
  python3 "$scaled" check "$1" "$2" "$work/scaled/shown.ppm" >"$work/scaled/check.txt"
}
expect_shown() {
  wait_until 30 shows "$1" "$2" || fail "$(cat "$work/scaled/check.txt")"
}
for bits in 8 16 24; do
  choose_file "$work/scaled/p$bits-small.EGN"
  expect_shown copy "p$bits-small"
  fit 3
  expect_shown linear "p$bits-small"
  fit 4
  expect_shown copy "p$bits-small"
  choose_file "$work/scaled/p$bits-large.EGN"
  expect_shown copy "p$bits-large"
  fit 2
  expect_shown average "p$bits-large"
done

# ---- The window follows the picture's size, but never narrower than the menu bar shows whole
# (its items end where the bar's text ends at 640 pixels wide) nor off the work area (the screen:
# no panels here). A 2000 x 1500 picture gets the whole work area: no window manager draws a
# frame here (window_manager_test.sh has one).
convert rose: -resize '1x1!' -type TrueColor BMP3:"$work/scaled/tiny.bmp"
convert rose: -resize '2000x1500!' -type TrueColor BMP3:"$work/scaled/huge.bmp"
"$egntool" pack -q "$work/scaled/tiny.bmp" "$work/scaled/huge.bmp" ||
  fail "egntool pack failed for the sized pictures"
bar_end=$(convert "$work/start.png" -crop "640x$((menu_height - 2))+0+0" +repage -fuzz 20% \
  -format '%@' info: | awk -F'[x+]' '{print $1 + $3}')
# window_fits W H: the whole window, menu bar included, is H high, and W wide or, for W 0, as wide
# as the bar's items, no wider than needed to show them.
window_fits() {
  import -window "$main" "$work/scaled/sized.png" 2>/dev/null || return 1
  read -r width height < <(identify -format '%w %h' "$work/scaled/sized.png")
  [ "$height" = "$2" ] &&
    if [ "$1" = 0 ]; then [ "$width" -ge "$bar_end" ] && [ "$width" -lt 640 ]; else [ "$width" = "$1" ]; fi
}
fit 1
for picture in "tiny 0 $((menu_height + 1))" "rose 0 $((menu_height + 46))" "huge 1280 1024"; do
  read -r name width height <<<"$picture"
  [ "$name" = rose ] && path=$work/pictures/rose.EGN || path=$work/scaled/$name.EGN
  choose_file "$path"
  wait_until 15 window_fits "$width" "$height" ||
    fail "window $(identify -format '%wx%h' "$work/scaled/sized.png") for $name (bar ends at $bar_end, $menu_height high)"
done
fit 1

# The rose again, in a 640 x 480 client area, for what follows.
choose_file "$work/pictures/rose.EGN"
xdotool windowsize "$main" 640 $((menu_height + 480))
wait_until 15 picture_shown || fail "the rose is not shown again"

# ---- While a dialog is open the window still paints -------------------------------------------
# "常に拡縮(&3)" scales the 70 x 46 rose to the client area. With the save dialog open the
# window is made 400 x 300: only a repaint by the viewer during the dialog draws the picture at
# 400 x 262 with black below it; the surface alone would still hold the larger picture there.
fit 3
xdotool windowfocus --sync "$main"
xdotool key s
saver=$(wait_window "ファイルにセーブ")
xdotool windowmove "$saver" 600 0
xdotool windowsize "$main" 400 $((menu_height + 300))
band_mean() {
  convert "$work/painted.png" -crop "400x$2+0+$((menu_height + $1))" +repage \
    -format '%[fx:mean]' info:
}
repainted_during_dialog() {
  import -window "$main" "$work/painted.png" 2>/dev/null || return 1
  [ "$(identify -format '%wx%h' "$work/painted.png")" = "400x$((menu_height + 300))" ] &&
    [ "$(band_mean 263 37)" = "0" ] && [ "$(band_mean 250 12)" != "0" ]
}
wait_until 15 repainted_during_dialog ||
  fail "the window did not repaint while the save dialog was open"
dismiss "$saver" "ファイルにセーブ"

# ---- A bad file: the message box, then OK with Enter -------------------------------------------
choose_file "$work/pictures/bad.EGN"
box=$(wait_window "Morvane Load")
confirm "$box" "Morvane Load"
wait_until 15 title_is "$main" "Error|$work/pictures/bad.EGN" ||
  fail "title after a bad file: $(xdotool getwindowname "$main")"

# ---- Space with nothing queued: "No Data" --------------------------------------------------------
xdotool windowfocus --sync "$main"
xdotool key space
wait_until 15 title_is "$main" "No Data" ||
  fail "title after Space: $(xdotool getwindowname "$main")"

# ---- The close box ends the program with exit code 0 --------------------------------------------
"$closer" "$main" || fail "could not send the close request"
# Ended: gone, or a zombie until it is waited for.
viewer_gone() { [[ "$(ps -o stat= -p "$viewer_pid" 2>/dev/null)" != [^Z]* ]]; }
wait_until 15 viewer_gone || fail "the viewer did not end after the close box"
status=0
wait "$viewer_pid" || status=$?
viewer_pid=
[ "$status" -eq 0 ] || fail "exit code $status after the close box"
# The file chooser and the save dialog read GTK's settings: without a bus, in memory, silently.
! grep -q -i 'dconf\|GLib-GIO' "$work/viewer.log" || fail "settings warnings: $(cat "$work/viewer.log")"
echo "desktop viewer: all checks passed"
