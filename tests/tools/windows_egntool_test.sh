#!/usr/bin/env bash
# egntool.exe under Wine against egntool built for this machine: every command on pictures of
# every kind, good and bad files, existing outputs, streams and usage errors, run by both in copies
# of one folder. Outputs must be equal byte for byte, and so must exit statuses, standard output
# and the lines on standard error, up to what is the system's own (its reason for a failure,
# '\' between folders, CR LF line ends). Then what only Windows has: wildcards the program expands,
# "/?", file names in other scripts under two code pages, names equal but for case, binary
# streams, NUL, a worker ended, Ctrl+C during a batch and while standard input is read.
# Usage: windows_egntool_test.sh NATIVE_EGNTOOL EGNTOOL_EXE SOURCE_DIR STOP_EGNTOOL_EXE
set -uo pipefail
native=$1
windows=$2
source_dir=$3
stop_egntool=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The inputs: ImageMagick's pictures in each BMP kind, bmpsuite's good and questionable files,
# the bad-file suite, and EGN files of all of them packed by the native build.
in=$work/in
mkdir -p "$in/bmp" "$in/bad" "$in/out"
convert rose: -type palette -compress none "BMP3:$in/bmp/rose8.bmp"
convert logo: -resize 41x23 -colors 16 -type palette "BMP3:$in/bmp/logo4.bmp"
convert rose: "BMP3:$in/bmp/rose24.bmp"
convert rose: -define bmp:subtype=RGB565 "BMP:$in/bmp/rose565.bmp"
convert rose: -alpha set -define bmp:subtype=ARGB8888 "BMP:$in/bmp/rose32.bmp"
convert rose: -alpha set -define bmp:subtype=ARGB4444 "BMP:$in/bmp/rose4444.bmp"
cp "$source_dir"/tests/bmpsuite/data/g/*.bmp "$source_dir"/tests/bmpsuite/data/q/*.bmp "$in/bmp/"
# Windows' GDI makes no DIB section of 2 bits a pixel, which the layer does: the one picture the
# two builds treat apart, checked on its own below.
mv "$in/bmp/pal2.bmp" "$work/pal2.bmp"
cp "$source_dir"/tests/bad/*.egn "$in/bad/"
(cd "$in/bmp" && "$native" pack -q -o .. ./*.bmp) || fail "the native build cannot pack the inputs"

# Runs one case in two copies of the inputs: "$native" ARGS in lin/, egntool.exe ARGS in win/.
# Each leaves status, out and err beside its folder.
run_both() {
  local name=$1
  shift
  rm -rf "$work/lin" "$work/win"
  cp -r "$in" "$work/lin"
  cp -r "$in" "$work/win"
  (cd "$work/lin" && "$native" "$@" >../lin.out 2>../lin.err </dev/null; echo $? >../lin.status)
  (cd "$work/win" && wine "$windows" "$@" >../win.out 2>../win.err </dev/null; echo $? >../win.status)
}

# 1 when two PNG files hold the same pixels in the same PNG kind (bit depth and colour type):
# the builds deflate with different libraries (libdeflate, zlib), so their bytes may differ.
same_png() {
  cmp -s <(head -c 26 "$1") <(head -c 26 "$2") && pngcheck -q "$2" >/dev/null &&
    cmp -s <(convert "$1" -depth 8 rgba:-) <(convert "$2" -depth 8 rgba:-)
}

# The files both made, and what both said, must be the same.
compare_both() {
  local name=$1 file
  (cd "$work/lin" && find . -type f | sort) >"$work/lin.files"
  (cd "$work/win" && find . -type f | sort) >"$work/win.files"
  cmp -s "$work/lin.files" "$work/win.files" ||
    fail "$name: other files made: $(diff "$work/lin.files" "$work/win.files" | head -5 | tr '\n' ' ')"
  while read -r file; do
    [ -f "$work/win/$file" ] || continue
    cmp -s "$work/lin/$file" "$work/win/$file" && continue
    [[ $file == *.png ]] && same_png "$work/lin/$file" "$work/win/$file" && continue
    fail "$name: $file differs"
  done <"$work/lin.files"
  if [[ $name == *"PNG to standard output"* ]]; then
    same_png "$work/lin.out" "$work/win.out" || fail "$name: other pixels on standard output"
    cp "$work/lin.out" "$work/win.out"
  fi
  [ "$(cat "$work/lin.status")" = "$(cat "$work/win.status")" ] ||
    fail "$name: exit status $(cat "$work/win.status"), the native build's $(cat "$work/lin.status")"
  python3 - "$name" "$work" <<'PY' || failures=$((failures + 1))
import re
import sys
name, work = sys.argv[1], sys.argv[2]
def lines(path, windows, stream):
    data = open(path, "rb").read()
    text = data.decode("utf-8", "replace").replace("\r\n", "\n")
    # Messages name folders with '\\' (written "\\\\" in JSON).
    if windows:
        # Wine's own complaints (no display, no tray) are not the program's.
        text = "\n".join(line for line in text.split("\n") if not re.match(r"[0-9a-f]{4}:(err|fixme|warn):", line))
    if windows:
        text = text.replace("\\\\", "/").replace("\\", "/")
    return data, text.split("\n")
ok = True
for stream in ("out", "err"):
    native_bytes, native = lines(f"{work}/lin.{stream}", 0, stream)
    windows_bytes, windows = lines(f"{work}/win.{stream}", 1, stream)
    # Pictures on standard output are bytes, equal as they are.
    if native_bytes == windows_bytes:
        continue
    if stream == "out" and "standard output" in name:
        print(f"FAIL: {name}: other bytes on standard output", file=sys.stderr)
        ok = False
        continue
    if len(native) != len(windows):
        print(f"FAIL: {name}: {len(windows)} lines on std{stream}, the native build's {len(native)}:\n"
              + "\n".join(windows) + "\n---\n" + "\n".join(native), file=sys.stderr)
        ok = False
        continue
    for n, w in zip(native, windows):
        if n == w:
            continue
        # The system's reason ends the line, after the last ": ", in the system's own words.
        if ": " in n and ": " in w and n.rsplit(": ", 1)[0] == w.rsplit(": ", 1)[0] and w.rsplit(": ", 1)[1]:
            continue
        print(f"FAIL: {name}: std{stream}\n  windows: {w}\n  native:  {n}", file=sys.stderr)
        ok = False
sys.exit(0 if ok else 1)
PY
}

good="$(cd "$in" && ls ./*.EGN | tr '\n' ' ')"
bad="$(cd "$in" && ls bad/*.egn | tr '\n' ' ')"
bmps="$(cd "$in" && ls bmp/*.bmp | tr '\n' ' ')"
# name|arguments (split at blanks; the file lists above have no blanks in their names)
cases=(
  "convert to BMP|convert -o out $good"
  "convert to PNG|convert --to png -o out $good"
  "convert to PNG unpacked|convert --to png --png-level 0 -q -o out $good"
  "convert in one process|convert -j 1 $good"
  "convert in workers|convert -j 5 --to png $good"
  "convert bad files|convert -o out $bad"
  "unpack|unpack -o out $good $bad"
  "pack, chosen sets|pack -o out $bmps"
  "pack, optimal parse|pack --set 3 --best --long -o out $bmps"
  "info|info $good $bad"
  "info as JSON|info --json $good $bad"
  "thumbnail|thumbnail -s 24 rose24.EGN rose24.thumb.png"
  "thumbnail of a bad file|thumbnail -s 24 bad/pixels_cut.egn t.png"
  "existing outputs are skipped|pack -o . $bmps"
  "existing outputs replaced|pack --force -o . bmp/rose8.bmp bmp/rose24.bmp"
  "an output that is an input|pack rose8.EGN bmp/rose8.bmp"
  "two inputs to one output|unpack -o out rose8.EGN ./rose8.EGN"
  "missing files|convert -o out missing.EGN rose8.EGN bmp"
  "missing output folder|convert -o nowhere rose8.EGN"
  "output folder a file|convert -o rose8.EGN rose24.EGN"
  "unpack to standard output|unpack -c rose8.EGN"
  "convert to standard output|convert -c rose24.EGN"
  "convert, PNG to standard output|convert --to png -c logo4.EGN"
  "no files|convert"
  "unknown format|convert --to gif rose8.EGN"
  "unknown subcommand|show rose8.EGN"
  "help|convert --help"
  "version|--version"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -r -a arguments <<<"${entry#*|}"
  run_both "$name" "${arguments[@]}"
  compare_both "$name"
done

# Standard input and output carry bytes: 0x0A and 0x1A, which text mode would turn into CR LF
# and end of file, in a file packed from standard input and expanded back.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 40 + b"\x1a\n\r\n\x1a" * 500)' >"$work/bytes"
"$native" pack -c - <"$work/bytes" >"$work/bytes.lin.egn" 2>/dev/null
wine "$windows" pack -c - <"$work/bytes" >"$work/bytes.win.egn" 2>/dev/null || fail "pack -c - exits $?"
cmp -s "$work/bytes.lin.egn" "$work/bytes.win.egn" || fail "pack -c - packs other bytes than the native build"
wine "$windows" unpack -c - <"$work/bytes.win.egn" >"$work/bytes.back" || fail "unpack -c - exits $?"
cmp -s "$work/bytes" "$work/bytes.back" || fail "unpack -c - does not give back the bytes packed"
rm -f "$work"/bytes*

mkdir -p "$work/w/out" "$work/w/d1" "$work/w/d2"
cp "$in/rose8.EGN" "$in/rose24.EGN" "$in/logo4.EGN" "$work/w/"
cd "$work/w"

# Wildcards are the program's to expand: unquoted ones stand for the files they match, quoted ones
# for themselves. cmd runs the line as a user types it.
printf '@"%s" convert -q -o out *.EGN r?se8.EGN "r*24.EGN"\r\n' "$(winepath -w "$windows")" >wild.bat
wine cmd /c wild.bat >wild.out 2>wild.err
[ "$(ls out | tr '\n' ' ')" = "logo4.BMP rose24.BMP rose8.BMP " ] || fail "wildcards: outputs $(ls out)"
grep -q 'r\*24.EGN' wild.err || fail "wildcards: a quoted wildcard was expanded: $(cat wild.err)"
grep -q 'rose8.EGN: out.rose8.BMP is the output of rose8.EGN' wild.err ||
  fail "wildcards: r?se8.EGN did not name rose8.EGN: $(cat wild.err)"
rm -rf out/*

[ "$(wine "$windows" '/?' 2>&1)" = "$(wine "$windows" --help 2>&1)" ] || fail '/? is not --help'

# Names in other scripts, under code page 932 and under 1252: the manifest makes the program's
# code page UTF-8 under both.
for locale in ja_JP.UTF-8 en_US.UTF-8; do
  for name in café 한글 日本語; do
    cp rose8.EGN "$name.EGN"
    LANG=$locale LC_ALL=$locale wine "$windows" convert -o out "$name.EGN" "$name-missing.EGN" \
      >names.out 2>names.err
    [ -f "out/$name.BMP" ] && cmp -s "out/$name.BMP" "$work/w/../lin/bmp/rose8.BMP" 2>/dev/null ||
      cmp -s "out/$name.BMP" <("$native" convert -c rose8.EGN) ||
      fail "$locale: $name.EGN did not become out/$name.BMP"
    grep -q "^egntool: $name-missing.EGN: " names.err ||
      fail "$locale: the failure does not name $name-missing.EGN: $(cat names.err)"
    LANG=$locale LC_ALL=$locale wine "$windows" convert -v -o out "$name*.EGN" >names.out 2>names.err
    grep -q "out.$name.BMP exists" names.err || fail "$locale: $name*.EGN: $(cat names.err)"
    rm -f "$name.EGN" "out/$name.BMP"
  done
done

# Names equal but for case are one file on Windows: the second input's output is the first's.
cp rose8.EGN d1/pic.EGN
cp rose24.EGN d2/PIC.egn
wine "$windows" convert -o out d1/pic.EGN d2/PIC.egn >case.out 2>case.err
status=$?
[ $status -eq 1 ] || fail "names equal but for case: exit status $status"
grep -q 'PIC.egn: out.PIC.BMP is the output of d1.pic.EGN; left alone' case.err ||
  fail "names equal but for case: $(cat case.err)"
cmp -s out/pic.BMP <("$native" convert -c rose8.EGN) || fail "names equal but for case: the first output was replaced"
rm -rf out/* d1/* d2/*

# A 2-bit picture is refused by Windows' GDI: a failure, no output.
"$native" pack -q -o . "$work/pal2.bmp"
wine "$windows" convert -o out pal2.EGN >pal2.out 2>pal2.err
status=$?
[ $status -eq 1 ] && [ ! -e out/pal2.BMP ] && LC_ALL=C grep -q '^egntool: pal2.EGN: .*CreateDIBSection in ZBmake2' pal2.err ||
  fail "a 2-bit picture: status $status, $(ls out), $(cat pal2.err)"

# NUL is a device, not a terminal: output goes there, and it is no file to read.
printf '@"%s" convert -c rose8.EGN > NUL\r\n' "$(winepath -w "$windows")" >nul.bat
wine cmd /c nul.bat >nul.out 2>nul.err || fail "convert -c > NUL: $(cat nul.err)"
wine "$windows" pack --force -o out NUL >nul.out 2>nul.err
status=$?
[ $status -eq 1 ] && grep -q 'NUL is not a regular file' nul.err || fail "pack NUL: status $status, $(cat nul.err)"

# A worker that dies (ended as taskkill /F ends it) fails only the file it had in hand, saying
# so; every other file is converted.
convert -size 2400x2400 gradient:red-blue -type truecolor BMP3:big.bmp
"$native" pack -q --set 0 big.bmp
for n in 1 2 3 4 5 6; do cp big.EGN "big$n.EGN"; done
rm -f big.EGN big.bmp
bigs=(big1.EGN big2.EGN big3.EGN big4.EGN big5.EGN big6.EGN)
wine "$stop_egntool" kill "$(winepath -w "$windows")" convert --to png -j 2 -o out "${bigs[@]}" \
  >kill.out 2>kill.raw
tr -d '\r' <kill.raw >kill.err
status=$(tr -d '\r' <kill.out)
[ "$status" = 0x00000001 ] || fail "a worker ended: exit status $status"
[ "$(grep -c 'its worker process stopped before it was done (exit code 1)$' kill.err)" = 1 ] ||
  fail "a worker ended: $(cat kill.err)"
grep -q 'converted 5, skipped 0, failed 1' kill.err || fail "a worker ended: $(cat kill.err)"
[ "$(ls out/*.png | wc -l)" = 5 ] || fail "a worker ended: outputs $(ls out)"
rm -rf out/* out/.[!.]*

# Ctrl+C: the files in hand are finished, no more are begun, no temporary file is left, and the
# program ends as programs that Ctrl+C stopped end.
wine "$stop_egntool" ctrl-c "$(winepath -w "$windows")" convert --to png -j 2 -o out "${bigs[@]}" \
  >stop.out 2>stop.raw
tr -d '\r' <stop.raw >stop.err
status=$(tr -d '\r' <stop.out)
[ "$status" = 0xC000013A ] || fail "Ctrl+C: exit status $status, $(cat stop.err)"
made=$(ls out | wc -l)
[ "$made" -ge 1 ] && [ "$made" -lt 6 ] || fail "Ctrl+C: $made outputs"
[ -z "$(ls -A out | grep -v '\.png$')" ] || fail "Ctrl+C: left behind: $(ls -A out)"
"$native" convert --to png -c big1.EGN >big.png
for output in out/*.png; do
  same_png big.png "$output" || fail "Ctrl+C: $output is not whole"
done
grep -q "^egntool: interrupted after $made of 6 files$" stop.err || fail "Ctrl+C: $(cat stop.err)"

# Ctrl+C while standard input is still being read, from a pipe held open: the program ends at
# once as Ctrl+C ends it, writes nothing and leaves no temporary file.
temporaries=$(find "${WINEPREFIX:-$HOME/.wine}/drive_c" -name 'egntool.*' -type d 2>/dev/null | wc -l)
for command in "convert -" "unpack -c -" "info -"; do
  # shellcheck disable=SC2086 # the command's words
  wine "$stop_egntool" ctrl-c-input "$(winepath -w "$windows")" $command >input.out 2>input.raw
  tr -d '\r' <input.raw >input.err
  status=$(tr -d '\r' <input.out)
  [ "$status" = 0xC000013A ] || fail "Ctrl+C reading $command: $status, $(cat input.err)"
  [ "$(cat input.err)" = "egntool: interrupted after 0 of 1 files" ] ||
    fail "Ctrl+C reading $command: $(cat input.err)"
done
[ "$(find "${WINEPREFIX:-$HOME/.wine}/drive_c" -name 'egntool.*' -type d 2>/dev/null | wc -l)" = "$temporaries" ] ||
  fail "Ctrl+C reading standard input left a temporary folder"

if [ $failures -gt 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "egntool.exe agrees with the native build"
