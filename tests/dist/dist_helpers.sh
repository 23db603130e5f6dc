# Helpers for the install and package checks; sourced after tests/support/check_helpers.sh.
# Sourcing makes the scratch folder $work, removed on exit.
#   run_cpack BUILD-DIR       cpack of that build tree into $work/packages; fails the check on error

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_cpack() {
  cpack --config "$1/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
}
