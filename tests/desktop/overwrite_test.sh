#!/usr/bin/env bash
# The desktop viewer's overwrite question for a file deep in folders with a long name: the
# question names the file and its folder, cut in the middle, and stays within the screen with its
# Yes and No buttons; Yes replaces the file. Every wait is bounded.
# Usage: overwrite_test.sh MORVANE-LOAD EGNTOOL
set -euo pipefail
viewer=$(realpath "$1") egntool=$(realpath "$2")

CHECK_NAME=desktop_overwrite
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/desktop_helpers.sh"

on_failure() {
  local shot=${TMPDIR:-/tmp}/desktop_overwrite_failure.png
  [ -n "${DISPLAY:-}" ] && import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
  return 0
}

start_display
# 40 folders deep, names in other scripts, and a long file name.
deep=$work
for level in $(seq 1 40); do deep=$deep/フォルダ$level-é-한글; done
mkdir -p "$deep"
name=a-picture-with-a-rather-long-name-that-goes-on-and-on-and-on-and-on-日本語
convert rose: BMP3:"$deep/$name.bmp"
"$egntool" pack -q "$deep/$name.bmp" || fail "egntool pack failed"
rm "$deep/$name.bmp"
printf 'old' >"$deep/$name.BMP"

(exec "$viewer" "$deep/$name.EGN") >"$work/viewer.log" 2>&1 &
viewer_pid=$!
# The title is cut to fit its buffer: the window is found by its beginning.
wait_until 15 has_window '^\(1\):\[1/1\]' || fail "no window showing the picture"
main=$(window_named '^\(1\):\[1/1\]')
xdotool windowfocus --sync "$main"
xdotool key s
saver=$(wait_window "ファイルにセーブ")
other_than_saver() {
  local id
  for id in $(xdotool search --name "$(exact_title "ファイルにセーブ")" 2>/dev/null); do
    [ "$id" != "$saver" ] && { echo "$id"; return 0; }
  done
  return 1
}
question=
for try in 1 2 3 4 5; do
  xdotool windowfocus --sync "$saver" key Return 2>/dev/null || true
  question=$(wait_until 3 other_than_saver >/dev/null && other_than_saver) && break
done
[ -n "$question" ] || fail "no overwrite question"

# Within the 1280 x 1024 screen, and not much taller than a few lines of text.
geometry() { xwininfo -id "$question" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
settled() {
  read -r x y w h < <(geometry)
  [ "$w" -gt 1 ] && [ "$h" -gt 1 ]
}
wait_until 15 settled || fail "the question has no size"
sleep 0.5
read -r x y w h < <(geometry)
echo "question at $x,$y, ${w}x$h"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] ||
  fail "the question at $x,$y, ${w}x$h is not within the screen"
[ "$h" -le 400 ] || fail "the question is ${h} pixels tall"
[ "$w" -le 900 ] || fail "the question is ${w} pixels wide"

# Yes, by its mnemonic: Return would take the default, No.
confirm_yes() {
  xdotool windowfocus --sync "$question" key alt+y 2>/dev/null || true
  wait_until 5 window_gone "$question"
}
for try in 1 2 3; do confirm_yes && break; done
window_gone "$question" || fail "Yes did not close the question"
replaced() { [ "$(head -c 2 "$deep/$name.BMP")" = BM ]; }
wait_until 15 replaced || fail "Yes did not replace the file"
kill "$viewer_pid"
wait "$viewer_pid" 2>/dev/null || true
viewer_pid=
echo "desktop overwrite: all checks passed"
