#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: both programs, a desktop entry that validates, the
# EGN MIME type found for .EGN and .egn alike by the desktop's own tools, a thumbnailer entry
# whose command line, run as a thumbnail service runs it (the output made beforehand and held
# open), makes a PNG of the size asked for, the hicolor icons, the gzipped man pages, the
# gdk-pixbuf loader that gdk-pixbuf's own thumbnailer uses, the copyright file and changelog.
# Usage: install_test.sh BUILD-DIR
set -euo pipefail
build=$1
CHECK_NAME=desktop_install
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/dist_helpers.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed"
share=$prefix/share

for program in morvane-load egntool; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not installed"
done
"$prefix/bin/morvane-load" --version | grep -q '^morvane-load [0-9]' ||
  fail "the installed viewer does not tell its version"

desktop-file-validate "$share/applications/morvane-load.desktop" ||
  fail "the desktop entry does not validate"

# The desktop's MIME database built from the installed type, looked up as a file manager does.
update-mime-database "$share/mime" || fail "update-mime-database failed"
export XDG_DATA_DIRS=$share XDG_DATA_HOME=$work/no-user-data
for name in x.EGN x.egn Picture.Egn; do
  printf 'no magic in EGN files' >"$work/$name"
  type=$(xdg-mime query filetype "$work/$name")
  [ "$type" = image/x-egn ] || fail "xdg-mime gives '$type' for $name"
done
grep -qx 'MimeType=image/x-egn;' "$share/applications/morvane-load.desktop" ||
  fail "the desktop entry does not open image/x-egn"
grep -qx 'StartupWMClass=morvane-load' "$share/applications/morvane-load.desktop" ||
  fail "the desktop entry does not name the window's class"

# The thumbnailer: its Exec line split into words and its codes filled in, run without a shell
# from another folder, with the installed programs first on PATH.
entry=$share/thumbnailers/morvane-load.thumbnailer
grep -qx 'MimeType=image/x-egn;' "$entry" || fail "the thumbnailer is not for image/x-egn"
convert logo: -resize 50% BMP3:"$work/logo.bmp"
"$prefix/bin/egntool" pack -q "$work/logo.bmp" || fail "egntool pack failed"
read -r -a exec_words < <(sed -n 's/^Exec=//p' "$entry")
command=()
for word in "${exec_words[@]}"; do
  case $word in
    %s) command+=(128) ;;
    %i) command+=("$work/logo.EGN") ;;
    %o) command+=("$work/thumbnail.png") ;;
    *) command+=("$word") ;;
  esac
done
# As tumbler runs it: %o made empty beforehand and held open, the result read through that
# descriptor.
: >"$work/thumbnail.png"
exec 9<"$work/thumbnail.png"
(cd / && PATH=$prefix/bin:$PATH "${command[@]}") || fail "the thumbnailer failed: ${command[*]}"
cat <&9 >"$work/held.png"
exec 9<&-
pngcheck -q "$work/held.png" >/dev/null || fail "the thumbnail read through the held descriptor is no valid PNG"
[ "$(identify -format '%wx%h' "$work/held.png")" = 128x96 ] ||
  fail "thumbnail of $(identify -format '%wx%h' "$work/held.png") for 320x240 at size 128"

for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/morvane-load.png
  [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x$size" ] ||
    fail "icon $icon is not a ${size}x$size PNG"
done
# The 32 x 32 icon is the program's icon resource itself, pixel for pixel.
[ "$(compare -metric AE "ico:$(dirname "$0")/../../ui/FirstIco.ico" \
  "$share/icons/hicolor/32x32/apps/morvane-load.png" null: 2>&1)" = 0 ] ||
  fail "the 32x32 icon differs from the icon resource"

for page in morvane-load egntool; do
  file=$share/man/man1/$page.1.gz
  gzip -t "$file" 2>/dev/null || fail "no gzipped man page for $page"
  warnings=$(gzip -dc "$file" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

# The gdk-pixbuf loader in gdk-pixbuf's folder under the prefix, which a loaders cache made from
# it lets gdk-pixbuf programs use.
loader_dir=$(pkg-config --variable=gdk_pixbuf_moduledir gdk-pixbuf-2.0)
loader=$prefix/${loader_dir#$(pkg-config --variable=prefix gdk-pixbuf-2.0)/}/libpixbufloader-egn.so
[ -f "$loader" ] || fail "the gdk-pixbuf loader is not installed at $loader"
"$(pkg-config --variable=gdk_pixbuf_query_loaders gdk-pixbuf-2.0)" "$loader" >"$work/loaders.cache"
grep -q '"image/x-egn"' "$work/loaders.cache" || fail "the installed loader does not register image/x-egn"
GDK_PIXBUF_MODULE_FILE=$work/loaders.cache gdk-pixbuf-thumbnailer -s 64 "$work/logo.EGN" \
  "$work/pixbuf.png" || fail "gdk-pixbuf cannot thumbnail through the installed loader"
[ "$(identify -format '%wx%h' "$work/pixbuf.png")" = 64x48 ] ||
  fail "gdk-pixbuf's thumbnail is $(identify -format '%wx%h' "$work/pixbuf.png")"
for file in copyright changelog.gz; do
  [ -s "$share/doc/morvane-load/$file" ] || fail "no $file in share/doc/morvane-load"
done
echo "desktop install: all checks passed"
