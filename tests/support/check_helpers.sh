# Helpers for the shell checks that drive a program in a virtual display; sourced, not run.
#   fail MESSAGE...           prints "CHECK_NAME: FAIL: MESSAGE" (CHECK_NAME from the caller),
#                             runs on_failure when the caller defines it, and exits 1
#   wait_until SECONDS CMD... polls CMD every 0.1 s until it succeeds; 1 when the time is up

fail() {
  echo "${CHECK_NAME:-check}: FAIL: $*" >&2
  if declare -F on_failure >/dev/null; then on_failure; fi
  exit 1
}

wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
