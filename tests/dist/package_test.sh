#!/usr/bin/env bash
# The Debian package from cpack, installed with dpkg -i into a root of its own that knows this
# system's installed packages (so its dependencies must be met), and the programs it installed
# run: both tell their version, and egntool converts a picture that it packed.
# Usage: package_test.sh BUILD-DIR
set -euo pipefail
build=$1
CHECK_NAME=debian_package
. "$(dirname "$0")/../support/check_helpers.sh"
. "$(dirname "$0")/dist_helpers.sh"

run_cpack "$build"
package=$(ls "$work"/packages/morvane-load_*.deb)
dpkg-deb --field "$package" Package | grep -qx morvane-load || fail "not the morvane-load package"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
dpkg --root="$root" --log=/dev/null -i "$package" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
dpkg --root="$root" -s morvane-load | grep -qx 'Status: install ok installed' ||
  fail "dpkg does not count the package as installed"

bin=$root/usr/bin
[ "$("$bin/morvane-load" --version)" = "morvane-load $("$bin/egntool" --version)" ] ||
  fail "the installed programs do not tell the same version"
"$bin/morvane-load" --help | grep -q '^Usage: morvane-load' || fail "morvane-load --help"
convert rose: BMP3:"$work/rose.bmp"
"$bin/egntool" pack -q "$work/rose.bmp" || fail "the installed egntool cannot pack"
mkdir "$work/out"
"$bin/egntool" convert -q -o "$work/out" "$work/rose.EGN" || fail "the installed egntool cannot convert"
cmp "$work/rose.bmp" "$work/out/rose.BMP" || fail "the round trip through the package's egntool differs"
for file in share/applications/morvane-load.desktop share/mime/packages/morvane-load-egn.xml \
  share/icons/hicolor/32x32/apps/morvane-load.png share/man/man1/morvane-load.1; do
  [ -s "$root/usr/$file" ] || fail "the package does not install /usr/$file"
done
echo "debian package: all checks passed"
