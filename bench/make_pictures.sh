#!/bin/sh
# Makes the benchmark pictures in DIR as uncompressed BMP files: NAME-24.bmp (24-bit) and, for the
# real pictures, NAME-8.bmp (8-bit with a 256-colour table). ImageMagick's built-in images and
# generated ones only, so nothing large is kept in the repository.
set -eu
dir=$1
mkdir -p "$dir"

picture() {
  name=$1
  shift
  convert "$@" -type TrueColor -compress None "BMP3:$dir/$name-24.bmp"
  convert "$dir/$name-24.bmp" -colors 256 -type Palette -compress None "BMP3:$dir/$name-8.bmp"
}

picture logo logo:
picture rose rose: -scale 800%
picture plasma -seed 7 -size 1024x768 plasma:
# A screenshot: a title bar, a menu bar and a page of text.
picture screen -size 1024x768 xc:white -fill '#3060a0' -draw 'rectangle 0,0 1023,28' \
  -fill '#e0e0e0' -draw 'rectangle 0,29 1023,52' -fill black -pointsize 14 \
  -annotate +8+75 "$(head -c 3000 /usr/share/common-licenses/GPL-3)" -fill white -annotate +8+19 'Morvane Load'
# A photo: fractal shapes, softened, with sensor-like noise.
picture photo -seed 11 -size 1024x768 plasma:fractal -blur 0x3 -attenuate 0.3 +noise Gaussian
convert -seed 5 -size 1024x768 xc: +noise Random -type TrueColor -compress None "BMP3:$dir/noise-24.bmp"
