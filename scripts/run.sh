#!/usr/bin/env bash
# Starts the built program. As root the web engine refuses its sandbox, so it runs without one there.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec build/quelvaro "$@"
