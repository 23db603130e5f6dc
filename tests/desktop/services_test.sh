#!/usr/bin/env bash
# EGN thumbnails from the real desktop services, in Xvfb with a session bus of the check's own:
# tumbler, asked over D-Bus as Thunar asks it, makes them through gdk-pixbuf's EGN loader and,
# without the loader, through the thumbnailer entry (egntool thumbnail writing into the file
# tumbler holds open): Ready, a thumbnail in the cache, no Error; a damaged file gives Error.
# pcmanfm (libfm, which asks gdk-pixbuf itself for small pictures) shows a small EGN picture's
# thumbnail in its window.
# Usage: services_test.sh EGNTOOL MODULE MIME-XML THUMBNAILER-ENTRY PYTHON
set -euo pipefail
egntool=$1 module=$2 mime_xml=$3 entry=$4 python=$5

CHECK_NAME=desktop_services
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/desktop_helpers.sh"
. "$(dirname "$0")/../pixbuf/pixbuf_helpers.sh"

bus_pid= tumbler_pid= manager_pid=
trap 'for pid in $manager_pid $tumbler_pid $bus_pid; do kill "$pid" 2>/dev/null || true; done; end_check' EXIT
on_failure() {
  [ -s "$work/tumbler.log" ] && { echo "--- tumbler" >&2; tail -n 20 "$work/tumbler.log" >&2; }
  return 0
}

tumblerd=$(ls /usr/lib/*/tumbler-1/tumblerd 2>/dev/null | head -n 1)
[ -x "$tumblerd" ] || fail "tumbler is not installed"

start_display
mkdir -p "$work/home" "$work/pictures" "$work/reference"
mkdir -m 700 "$work/runtime"
export HOME=$work/home XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
pixbuf_setup "$work" "$module" "$mime_xml"
mkdir -p "$work/share/thumbnailers"
cp "$entry" "$work/share/thumbnailers/"
export PATH=$(dirname "$egntool"):$PATH
# A session bus that starts no services of its own (gvfs would mount itself in the runtime
# folder): the check starts tumbler itself.
cat >"$work/bus.conf" <<CONFIG
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/runtime</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
dbus-daemon --config-file="$work/bus.conf" --fork --print-address=3 --print-pid=4 \
  3>"$work/bus.address" 4>"$work/bus.pid" || fail "no session bus"
bus_pid=$(cat "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address")
unset GSETTINGS_BACKEND

# The pictures: ImageMagick's rose and a plain magenta one, and a file cut short.
convert rose: BMP3:"$work/pictures/rose.bmp"
convert -size 90x60 xc:'#FF00FF' BMP3:"$work/pictures/magenta.bmp"
for name in rose magenta; do
  "$egntool" pack -q "$work/pictures/$name.bmp" || fail "egntool pack failed"
  rm "$work/pictures/$name.bmp"
done
"$egntool" convert -q --to png -o "$work/reference" "$work/pictures/rose.EGN"
head -c 60 "$work/pictures/rose.EGN" >"$work/pictures/cut.EGN"

# thumbnail_of FILE: the path of the file's normal-size thumbnail in the cache.
thumbnail_of() {
  local uri
  uri=$("$python" -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1]))' "$1")
  printf '%s/thumbnails/normal/%s.png' "$XDG_CACHE_HOME" "$(printf '%s' "$uri" | md5sum | cut -d' ' -f1)"
}

# ask_tumbler HOW: a tumbler of its own on the bus, asked for the rose and the cut file.
ask_tumbler() {
  rm -rf "$XDG_CACHE_HOME/thumbnails"
  "$tumblerd" >"$work/tumbler.log" 2>&1 &
  tumbler_pid=$!
  "$python" "$(dirname "$0")/tumbler_queue.py" image/x-egn "$work/pictures/rose.EGN" \
    "$work/pictures/cut.EGN" >"$work/answer" 2>"$work/answer.log" ||
    fail "$1: tumbler did not finish: $(cat "$work/answer" "$work/answer.log")"
  kill "$tumbler_pid"
  wait "$tumbler_pid" 2>/dev/null || true
  tumbler_pid=
  grep -qx "ready file://$work/pictures/rose.EGN" "$work/answer" ||
    fail "$1: no Ready for the rose: $(cat "$work/answer")"
  ! grep -q "^error file://$work/pictures/rose.EGN" "$work/answer" ||
    fail "$1: an Error for the rose: $(cat "$work/answer")"
  grep -q "^error file://$work/pictures/cut.EGN" "$work/answer" ||
    fail "$1: no Error for the file cut short: $(cat "$work/answer")"
  local thumbnail
  thumbnail=$(thumbnail_of "$work/pictures/rose.EGN")
  [ -s "$thumbnail" ] || fail "$1: no thumbnail in the cache"
  # The rose fits the normal size: its thumbnail holds its pixels.
  [ "$(compare -metric AE -alpha off "$thumbnail" "$work/reference/rose.png" null: 2>&1)" = 0 ] ||
    fail "$1: the thumbnail is not the picture"
}

ask_tumbler "through the gdk-pixbuf loader"
# Without the loader tumbler takes the thumbnailer entry: egntool writes into the file it holds.
export GDK_PIXBUF_MODULE_FILE=$work/system-loaders.cache
"$(pkg-config --variable=gdk_pixbuf_query_loaders gdk-pixbuf-2.0)" >"$GDK_PIXBUF_MODULE_FILE"
ask_tumbler "through the thumbnailer entry"
export GDK_PIXBUF_MODULE_FILE=$work/loaders.cache

# pcmanfm on the pictures' folder: the magenta picture's thumbnail appears among its icons.
magenta_pixels() {
  import -window root "$work/screen.png" 2>/dev/null || return 1
  convert "$work/screen.png" -alpha off -fill white -opaque '#FF00FF' -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
shows_thumbnail() { [ "$(magenta_pixels)" -ge 1000 ]; }
pcmanfm --no-desktop "$work/pictures" >"$work/pcmanfm.log" 2>&1 &
manager_pid=$!
wait_until 30 shows_thumbnail ||
  fail "pcmanfm shows no thumbnail of the magenta picture ($(magenta_pixels) pixels of it)"
echo "desktop services: all checks passed"
