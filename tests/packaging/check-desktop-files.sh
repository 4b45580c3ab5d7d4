#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo, as the desktop's own tools read them.
#   check-desktop-files.sh <entry.desktop> <metainfo.xml> <version text>
set -euo pipefail
desktop-file-validate "$1"
appstreamcli validate --no-net --pedantic "$2" | tail -n 1
grep -q "<release version=\"$3\"" "$2" || { echo "FAIL: no release $3" >&2; exit 1; }
grep -q '<screenshot type="default">' "$2" || { echo "FAIL: no screenshot" >&2; exit 1; }
