#!/usr/bin/env bash
# The Debian package from cpack, installed with dpkg -i into a root of its own that knows this
# system's installed packages (so its dependencies must be met), and the programs it installed
# run: both tell their version, and egntool converts a picture that it packed; the files Debian
# expects (gzipped man pages, copyright, changelog), the gdk-pixbuf loader with its cache trigger,
# and no lintian error.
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
loader_dir=$(pkg-config --variable=gdk_pixbuf_moduledir gdk-pixbuf-2.0)
for file in share/applications/morvane-load.desktop share/mime/packages/morvane-load-egn.xml \
  share/icons/hicolor/32x32/apps/morvane-load.png share/man/man1/morvane-load.1.gz \
  share/man/man1/egntool.1.gz share/doc/morvane-load/copyright \
  share/doc/morvane-load/changelog.gz "${loader_dir#/usr/}/libpixbufloader-egn.so"; do
  [ -s "$root/usr/$file" ] || fail "the package does not install /usr/$file"
done

# gdk-pixbuf's cache is rebuilt by its trigger on the loader folder, which the package activates.
dpkg-deb --info "$package" triggers >"$work/triggers" 2>/dev/null || fail "the package has no triggers"
grep -qx "activate-noawait $loader_dir" "$work/triggers" ||
  fail "the package does not trigger gdk-pixbuf's cache: $(cat "$work/triggers")"
# What that trigger runs, on the package's loader: EGN files then open in gdk-pixbuf programs.
"$(pkg-config --variable=gdk_pixbuf_query_loaders gdk-pixbuf-2.0)" \
  "$root$loader_dir/libpixbufloader-egn.so" >"$work/loaders.cache"
update-mime-database "$root/usr/share/mime" || fail "update-mime-database failed"
GDK_PIXBUF_MODULE_FILE=$work/loaders.cache XDG_DATA_DIRS=$root/usr/share:/usr/share \
  gdk-pixbuf-csource --raw "$work/rose.EGN" \
  >"$work/rose.c" 2>"$work/csource.log" ||
  fail "gdk-pixbuf cannot open an EGN file through the package's loader: $(cat "$work/csource.log")"
grep -qF '/* width (70) */' "$work/rose.c" || fail "gdk-pixbuf does not give the rose's width"

# The package as Debian's own checker sees it: no errors.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$package" >"$work/lintian.log" 2>&1 || true
  ! grep -q '^E: ' "$work/lintian.log" || fail "lintian: $(grep '^E: ' "$work/lintian.log")"
fi
echo "debian package: all checks passed"
