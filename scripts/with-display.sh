#!/usr/bin/env bash
# Runs a command with an X display. Without one, starts a virtual X server with a small window manager
# for the command's lifetime, as the end-to-end tests need a real X server and a window manager; its
# screen is QUELVARO_XVFB_SIZE (1280x800 unless set).
set -euo pipefail

if [ -n "${DISPLAY:-}" ] && [ -z "${QUELVARO_FORCE_XVFB:-}" ]; then
    exec "$@"
fi

pick_display() {
    local n
    for n in $(seq 90 140); do
        # (A server in another root, such as make test-debian13's, shows only its abstract socket.)
        if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ] &&
            ! grep -q "@/tmp/.X11-unix/X${n}\$" /proc/net/unix 2>/dev/null; then
            echo "$n"
            return
        fi
    done
    echo "no free X display number" >&2
    exit 1
}

number=$(pick_display)
Xvfb ":${number}" -screen 0 "${QUELVARO_XVFB_SIZE:-1280x800}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
openbox_pid=
cleanup() {
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

export DISPLAY=":${number}"
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on ${DISPLAY}" >&2; exit 1; }

# The window manager is ready once it has started, which it says: it owns the screen's manager
# selection before it takes windows in, and a window mapped in between can stay unmapped.
started=$(mktemp -d)
openbox --sm-disable --startup "touch '$started/started'" >/dev/null 2>&1 &
openbox_pid=$!
for _ in $(seq 200); do
    [ -e "$started/started" ] && break
    sleep 0.05
done
rm -rf "$started"

"$@"
