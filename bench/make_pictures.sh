#!/bin/sh
# Makes the benchmark pictures in DIR as uncompressed BMP files: NAME-24.bmp (24-bit) and NAME-8.bmp
# (8-bit with a 256-colour table). Synthetic ones from ImageMagick's built-in and generated images;
# real ones from Debian packages (scripts/install-deps bench): camera photographs and a logo from
# OpenCV's sample images, and screenshots of GTK's demo windows taken under Xvfb. Nothing large is
# kept in the repository.
set -eu
dir=$1
mkdir -p "$dir"
samples=/usr/share/doc/opencv-doc/examples/data

picture() {
  name=$1
  shift
  convert "$@" -type TrueColor -compress None "BMP3:$dir/$name-24.bmp"
  convert "$dir/$name-24.bmp" -colors 256 -type Palette -compress None "BMP3:$dir/$name-8.bmp"
}

picture logo logo:
picture rose rose: -scale 800%
picture plasma -seed 7 -size 1024x768 plasma:
# A screenshot-like page: a title bar, a menu bar and a page of text.
picture screen -size 1024x768 xc:white -fill '#3060a0' -draw 'rectangle 0,0 1023,28' \
  -fill '#e0e0e0' -draw 'rectangle 0,29 1023,52' -fill black -pointsize 14 \
  -annotate +8+75 "$(head -c 3000 /usr/share/common-licenses/GPL-3)" -fill white -annotate +8+19 'Morvane Load'
# A photo-like picture: fractal shapes, softened, with sensor-like noise.
picture photo -seed 11 -size 1024x768 plasma:fractal -blur 0x3 -attenuate 0.3 +noise Gaussian
convert -seed 5 -size 1024x768 xc: +noise Random -type TrueColor -compress None "BMP3:$dir/noise-24.bmp"

# Real pictures.
picture camera-baboon "$samples/baboon.jpg"
picture camera-building "$samples/building.jpg"
picture camera-fruits "$samples/fruits.jpg"
picture logo-opencv "$samples/opencv-logo.png" -background white -flatten
# Each demo window as shown on a 24-bit screen, captured by its window.
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  shoot() {
    "$1" >/dev/null 2>&1 &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    sleep 2
    import -window "$window" "$2"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  }
  shoot gtk3-widget-factory "$0/widgets.png"
  shoot gtk3-demo "$0/demo.png"' "$shots"
picture screen-gtk-widgets "$shots/widgets.png"
picture screen-gtk-demo "$shots/demo.png"
