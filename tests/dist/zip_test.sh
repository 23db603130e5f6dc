#!/usr/bin/env bash
# The Windows zip from cpack: the .exe and a plain-text README at its top, and an .exe that needs
# no DLL beyond those every Windows system has.
# Usage: zip_test.sh BUILD-DIR OBJDUMP
set -euo pipefail
build=$1 objdump=$2
CHECK_NAME=windows_zip
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/dist_helpers.sh"

run_cpack "$build"
zip=$(ls "$work"/packages/morvane-load-*-windows-x86.zip)
python3 -m zipfile -e "$zip" "$work/unpacked" || fail "cannot unpack $zip"
[ "$(cd "$work/unpacked" && ls)" = "$(printf 'README.txt\nmorvane-load.exe')" ] ||
  fail "the zip holds: $(cd "$work/unpacked" && ls | tr '\n' ' ')"
! LC_ALL=C grep -q '[^[:print:][:space:]]' "$work/unpacked/README.txt" ||
  fail "README.txt is not plain text"
grep -q 'wine morvane-load.exe' "$work/unpacked/README.txt" || fail "README.txt does not tell of Wine"
dlls=$("$objdump" -p "$work/unpacked/morvane-load.exe" | awk '/DLL Name:/ {print toupper($3)}' | sort)
for dll in $dlls; do
  case $dll in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMDLG32.DLL | SHELL32.DLL | MSVCRT.DLL) ;;
    *) fail "morvane-load.exe needs $dll" ;;
  esac
done
echo "windows zip: all checks passed"
