#!/usr/bin/env bash
# The gdk-pixbuf loader module as GTK programs meet it: registered in a loaders cache by
# gdk-pixbuf-query-loaders beside the system's loaders, with the EGN MIME type in a MIME database.
# Through that cache, GdkPixbuf.Pixbuf.new_from_file gives every picture of the BMP suite as
# egntool converts it, gdk-pixbuf-thumbnailer makes EGN thumbnails of the size asked for, and
# gdk-pixbuf-csource (a plain gdk-pixbuf program in C) opens EGN files; a thumbnail of a picture of
# 268 million pixels costs the thumbnail's memory.
# Usage: pixbuf_test.sh MODULE EGNTOOL MIME-XML BMPSUITE-DIR PYTHON
set -euo pipefail
module=$1 egntool=$2 mime_xml=$3 suite=$4 python=$5
CHECK_NAME=pixbuf_loader
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/pixbuf_helpers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pixbuf_setup "$work" "$module" "$mime_xml"
grep -q '"image/x-egn"' "$GDK_PIXBUF_MODULE_FILE" || fail "gdk-pixbuf-query-loaders does not list image/x-egn"

mkdir "$work/suite"
"$python" "$(dirname "$0")/pixbuf_pixels.py" "$egntool" "$suite" "$work/suite" ||
  fail "the BMP suite through gdk-pixbuf"

# ImageMagick's logo, 640 x 480, as a 24-bit and an 8-bit picture.
convert logo: BMP3:"$work/logo24.bmp"
convert logo: -colors 200 -type Palette BMP3:"$work/logo8.bmp"
for kind in 24 8; do
  "$egntool" pack -q "$work/logo$kind.bmp" || fail "egntool pack failed"
  rm -f "$work/thumb.png"
  gdk-pixbuf-thumbnailer -s 128 "$work/logo$kind.EGN" "$work/thumb.png" 2>"$work/thumb.log" ||
    fail "gdk-pixbuf-thumbnailer failed: $(cat "$work/thumb.log")"
  [ "$(identify -format '%m %wx%h' "$work/thumb.png")" = "PNG 128x96" ] ||
    fail "gdk-pixbuf-thumbnailer gave $(identify -format '%m %wx%h' "$work/thumb.png") for logo$kind"
  # The thumbnail is the picture shrunk: close to ImageMagick's own shrink of the BMP file.
  convert "$work/logo$kind.bmp" -resize 128x96 "$work/reference.png"
  # compare's status is 1 for pictures that differ at all.
  difference=$({ compare -metric RMSE "$work/thumb.png" "$work/reference.png" null: 2>&1 || true; } |
    sed 's/.*(\(.*\))/\1/')
  awk -v d="$difference" 'BEGIN { exit !(d < 0.05) }' ||
    fail "the thumbnail of logo$kind is not the picture (RMSE $difference)"
done

# A 4-bit run-length picture of 268,435,456 x 1 pixels whose runs end at once: a BMP of 120 bytes
# whose pixbuf would take 768 MiB. A thumbnail of it costs the thumbnail, under an address space
# no larger than the thumbnailer needs for itself.
"$python" - "$work/wide.bmp" <<'PY'
import struct, sys
width, colours, runs = 1 << 28, 16, bytes([0, 1])
offset = 14 + 40 + colours * 4
header = struct.pack('<2sIHHIIiiHHIIiiII', b'BM', offset + len(runs), 0, 0, offset, 40, width, 1,
                     1, 4, 2, len(runs), 0, 0, colours, 0)
palette = b''.join(bytes([i * 16, i * 16, i * 16, 0]) for i in range(colours))
open(sys.argv[1], 'wb').write(header + palette + runs)
PY
"$egntool" pack -q "$work/wide.bmp" || fail "egntool pack failed on the wide picture"
( ulimit -v 524288 && exec gdk-pixbuf-thumbnailer -s 128 "$work/wide.EGN" "$work/wide.png" ) \
  2>"$work/wide.log" || fail "no thumbnail of the wide picture: $(cat "$work/wide.log")"
[ "$(identify -format '%wx%h' "$work/wide.png")" = "128x1" ] ||
  fail "the wide picture's thumbnail is $(identify -format '%wx%h' "$work/wide.png")"

# A C program of gdk-pixbuf's own, which opens its argument with gdk_pixbuf_new_from_file.
gdk-pixbuf-csource --raw --name=logo "$work/logo24.EGN" >"$work/logo.c" 2>"$work/csource.log" ||
  fail "gdk-pixbuf-csource cannot open the EGN file: $(cat "$work/csource.log")"
grep -qF '/* width (640) */' "$work/logo.c" && grep -qF '/* height (480) */' "$work/logo.c" ||
  fail "gdk-pixbuf-csource does not give the picture's size"
head -c 100 "$work/logo24.EGN" >"$work/bad.EGN"
if gdk-pixbuf-csource --raw "$work/bad.EGN" >/dev/null 2>"$work/bad.log"; then
  fail "gdk-pixbuf-csource opened a bad file"
fi
grep -q 'ends before its picture is complete' "$work/bad.log" ||
  fail "the refusal does not carry the system's text: $(cat "$work/bad.log")"
echo "pixbuf loader: all checks passed"
