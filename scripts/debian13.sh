#!/usr/bin/env bash
# Runs a command (by default `make test`) in a clean Debian 13 root, on a fresh clone of this
# repository's current commit, as a newcomer on Debian 13 would. The minimal base root and apt's
# downloads are kept under ~/.cache/quelvaro/debian13, so that later runs only unpack packages; each
# run gets a copy of the base root of its own, removed when the run ends. Needs root (debootstrap,
# chroot, mount).
#
#   scripts/debian13.sh                 # make test
#   scripts/debian13.sh make bench      # any command, in the clone's folder
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(make test)

started=$(date +%s)
[ "$(id -u)" -eq 0 ] || { echo "debian13.sh: needs root (debootstrap, chroot, mount)" >&2; exit 1; }

suite=trixie
mirror=http://deb.debian.org/debian
cache="${XDG_CACHE_HOME:-$HOME/.cache}/quelvaro/debian13"
base="$cache/base"
archives="$cache/archives"
mkdir -p "$cache" "$archives/partial"

if ! command -v debootstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi

# What a fresh Debian 13 machine has before it clones the repository: the base system, its updates
# and security archive, and make.
if [ ! -e "$base/.quelvaro-base-complete" ]; then
    rm -rf "$base"
    echo "debian13: making the base root (once)"
    debootstrap --variant=minbase --include=make --cache-dir="$archives" "$suite" "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { tail -20 "$cache/debootstrap.log" >&2; exit 1; }
    cat >"$base/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
EOF
    touch "$base/.quelvaro-base-complete"
fi

root=$(mktemp -d "$cache/run.XXXXXX")
mounts=()
cleanup() {
    local i process
    # Whatever the command left running in the root (a display server, a bus) goes first.
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ] && kill -9 "${process#/proc/}" 2>/dev/null
    done
    sleep 0.5
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -l "${mounts[i]}" 2>/dev/null || true
    done
    # Never remove a tree that still has anything of the host mounted in it.
    if grep -q " $root/" /proc/self/mounts; then
        echo "debian13: $root still has mounts; left in place" >&2
    else
        rm -rf "$root"
    fi
}
trap cleanup EXIT

cp -a "$base/." "$root/"
mount_in() { # TARGET, then mount's own arguments
    mkdir -p "$1"
    mount "${@:2}" "$1"
    mounts+=("$1")
}
mount_in "$root/proc" -t proc proc
mount_in "$root/sys" -t sysfs sysfs
mount_in "$root/dev" --bind /dev
mount_in "$root/dev/pts" --bind /dev/pts
mount_in "$root/dev/shm" -t tmpfs -o mode=1777 tmpfs
mount_in "$root/var/cache/apt/archives" --bind "$archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The commit, as a clone sees it; nothing uncommitted comes along.
commit=$(git rev-parse HEAD)
git clone --quiet --no-hardlinks "$repo" "$root/work/quelvaro"
git -C "$root/work/quelvaro" checkout --quiet --detach "$commit"
echo "debian13: $(cat "$root/etc/debian_version"), commit $(git rev-parse --short "$commit"): ${command[*]}"

status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" ${CI:+CI="$CI"} DEBIAN_FRONTEND=noninteractive \
    bash -c 'cd /work/quelvaro && exec "$@"' debian13 "${command[@]}" || status=$?
# The screenshots the end-to-end tests keep for a person to look at outlive the root.
kept="$cache/screenshots"
rm -rf "$kept"
if [ -d "$root/work/quelvaro/build/tests/e2e/screenshots" ]; then
    cp -a "$root/work/quelvaro/build/tests/e2e/screenshots" "$kept"
    echo "debian13: the end-to-end tests' screenshots are in $kept"
fi
echo "debian13: ${command[*]} ended with $status after $(($(date +%s) - started)) s"
exit "$status"
