#!/usr/bin/env bash
# Says, in one line, why the tests cannot run here, and fails; silent where they can. Root runs the
# tests as an ordinary user in a user namespace of its own (tests/support/as-ordinary-user.sh): where
# the system makes none (a chroot, a container that refuses them), nothing could run as it must.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! tests/support/as-ordinary-user.sh true 2>/dev/null; then
    echo "The tests cannot run: this system refuses root the user namespace they run in as an ordinary user (unshare: $(unshare --map-user=nobody --map-group=nogroup true 2>&1 | sed 's/^unshare: //')). Run make test as an ordinary user, or where root may make user namespaces (a container with them allowed, or the machine itself)." >&2
    exit 1
fi
