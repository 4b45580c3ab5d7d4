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

# Root runs the tests as an ordinary user in a user namespace of its own: where the system makes none
# (a container or a chroot that refuses them), nothing could run as it must.
if ! tests/support/as-ordinary-user.sh true 2>/dev/null; then
    echo "The tests cannot run: this system refuses root the user namespace they run in as an ordinary user (unshare: $(unshare --map-user=nobody --map-group=nogroup true 2>&1 | sed 's/^unshare: //')). Run make test as an ordinary user, or where root may make user namespaces (a container with them allowed, or the machine itself)." >&2
    exit 1
fi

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
