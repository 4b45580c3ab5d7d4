#!/usr/bin/env bash
# Runs every test of the build tree, unit and end-to-end, with a display (a virtual one if there is
# none). With --sanitize: every test that needs no display, in the sanitizers' build tree. Extra
# arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

# A private runtime folder keeps the web engine quiet and leaves the user's own alone. The logging
# stays as a user has it: the tests meet what the program prints.
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
unset QT_LOGGING_RULES
# The tests drive an X display. A Wayland session's compositor is the user's own: the Wayland test
# starts one of its own.
unset WAYLAND_DISPLAY

scripts/can-run-tests.sh

status=0
if [ "${1:-}" = "--sanitize" ]; then
    shift
    tree=build-sanitize
    ctest --preset sanitize "$@" || status=$?
else
    tree=build
    scripts/with-display.sh ctest --preset default "$@" || status=$?
fi
# A skipped check did not run: the run's own output says which, and why.
awk '/^SKIP   :/ { skipping = 1 } skipping { print } /^   Loc: \[/ { skipping = 0 }' \
    "$tree/Testing/Temporary/LastTest.log" 2>/dev/null || true
exit "$status"
