#!/usr/bin/env bash
# The Windows zip from cpack: the viewer, egntool and a plain-text README at its top, and programs
# that need no DLL beyond those every Windows system has.
# Usage: zip_test.sh BUILD-DIR OBJDUMP
set -euo pipefail
build=$1 objdump=$2
# objdump's words are read: in English, whatever the locale.
export LC_ALL=C
CHECK_NAME=windows_zip
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/dist_helpers.sh"

run_cpack "$build"
zip=$(ls "$work"/packages/morvane-load-*-windows-x86.zip)
python3 -m zipfile -e "$zip" "$work/unpacked" || fail "cannot unpack $zip"
[ "$(cd "$work/unpacked" && ls)" = "$(printf 'README.txt\negntool.exe\nmorvane-load.exe')" ] ||
  fail "the zip holds: $(cd "$work/unpacked" && ls | tr '\n' ' ')"
! LC_ALL=C grep -q '[^[:print:][:space:]]' "$work/unpacked/README.txt" ||
  fail "README.txt is not plain text"
grep -q 'wine morvane-load.exe' "$work/unpacked/README.txt" || fail "README.txt does not tell of Wine"
for program in morvane-load.exe egntool.exe; do
  dlls=$("$objdump" -p "$work/unpacked/$program" | awk '/DLL Name:/ {print toupper($3)}' | sort)
  for dll in $dlls; do
    case $dll in
      KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMDLG32.DLL | SHELL32.DLL | MSVCRT.DLL) ;;
      *) fail "$program needs $dll" ;;
    esac
  done
done
# Stripped, large-address-aware, with the manifest, the version resource and the icon in five
# sizes.
exe=$work/unpacked/morvane-load.exe
sections=$("$objdump" -h "$exe")
[[ $sections != *.debug* ]] || fail "morvane-load.exe holds debugging sections"
[[ $("$objdump" -t "$exe") == *"no symbols"* ]] || fail "morvane-load.exe holds symbols"
[[ $("$objdump" -p "$exe") == *"large address aware"* ]] ||
  fail "morvane-load.exe is not large-address-aware"
python3 - "$exe" <<'PYTHON' || fail "morvane-load.exe lacks a resource"
import sys
exe = open(sys.argv[1], "rb").read()
wanted = [b"<activeCodePage", b'level="asInvoker"', b"PerMonitorV2", b"Common-Controls",
          "VS_VERSION_INFO".encode("utf-16-le"), "EGN picture viewer".encode("utf-16-le"),
          "EGN 画像ビューア".encode("utf-16-le")]
missing = [w for w in wanted if w not in exe]
# The icon group: a directory of five images (16, 24, 32, 48 and 256 pixels), 32 bits each.
group = b"".join(bytes([size, size, 0, 0, 1, 0, 32, 0]) for size in (16, 24, 32, 48, 0))
if not all(group[8 * i:8 * i + 8] in exe for i in range(5)):
    missing.append(b"icon group")
if missing:
    sys.exit("missing: %r" % missing)
PYTHON
# A console program, so that a command prompt waits for it and shows what it writes.
subsystem=$("$objdump" -p "$work/unpacked/egntool.exe" | grep '^Subsystem')
[[ $subsystem == *"(Windows CUI)"* ]] ||
  fail "egntool.exe is not a console program"
grep -q 'egntool.exe convert' "$work/unpacked/README.txt" || fail "README.txt does not show egntool.exe"
echo "windows zip: all checks passed"
