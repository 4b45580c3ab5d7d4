#!/usr/bin/env bash
# Runs every test of the build tree, unit and end-to-end, with a display (a virtual one if there is
# none). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

# A private runtime folder keeps the web engine quiet and leaves the user's own alone.
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_LOGGING_RULES="qt.webenginecontext.info=false"

scripts/with-display.sh ctest --preset default "$@"
