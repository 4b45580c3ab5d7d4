#!/usr/bin/env bash
# Runs a command (by default `make test`) in a clean Debian root, on a fresh clone of this repository's
# current commit, as a newcomer on that Debian would. The minimal base root and apt's downloads are kept
# under ~/.cache/quelvaro/<root>, so that later runs only unpack packages; each run gets a copy of the
# base root of its own, removed when the run ends. Needs root (debootstrap, mount namespaces).
#
#   scripts/debian-root.sh debian13                 # Debian 13 (trixie, Qt 6.8): make test
#   scripts/debian-root.sh debian-testing           # Debian testing (the newest Qt): make test
#   scripts/debian-root.sh debian13 make bench      # any command, in the clone's folder
#
# The command runs in mount and process namespaces of its own, with the root as their real root (not
# a chroot), so that it can make user namespaces as a desktop can: the web engine's sandbox, and the
# tests' ordinary user, need them. Whatever the command leaves running ends with it.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
[ $# -ge 1 ] || { echo "usage: $0 debian13|debian-testing [command...]" >&2; exit 2; }
name=$1
shift
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(make test)

mirror=http://deb.debian.org/debian
case "$name" in
debian13)
    suite=trixie
    script=
    sources="deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main"
    ;;
debian-testing)
    # Debian 12's debootstrap knows testing's suite by the script of unstable.
    suite=testing
    script=/usr/share/debootstrap/scripts/sid
    sources="deb $mirror $suite main
deb http://deb.debian.org/debian-security $suite-security main"
    ;;
*)
    echo "$0: no Debian root named $name" >&2
    exit 2
    ;;
esac

started=$(date +%s)
[ "$(id -u)" -eq 0 ] || { echo "$name: needs root (debootstrap, mount namespaces)" >&2; exit 1; }

cache="${XDG_CACHE_HOME:-$HOME/.cache}/quelvaro/$name"
base="$cache/base"
archives="$cache/archives"
mkdir -p "$cache" "$archives/partial"

if ! command -v debootstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi

# What a fresh machine of that Debian has before it clones the repository: the base system, its
# updates and security archive, and make.
if [ ! -e "$base/.quelvaro-base-complete" ]; then
    rm -rf "$base"
    echo "$name: making the base root (once)"
    debootstrap --variant=minbase --include=make --cache-dir="$archives" "$suite" "$base" "$mirror" $script \
        >"$cache/debootstrap.log" 2>&1 || { tail -20 "$cache/debootstrap.log" >&2; exit 1; }
    printf '%s\n' "$sources" >"$base/etc/apt/sources.list"
    # The archive these machines reach is a snapshot: testing's Release file is past the date until
    # which it claims to be valid. Only this root is told to take it all the same.
    if [ "$name" = debian-testing ]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$base/etc/apt/apt.conf.d/99snapshot"
    fi
    touch "$base/.quelvaro-base-complete"
fi

root=$(mktemp -d "$cache/run.XXXXXX")
trap 'rm -rf "$root"' EXIT
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The commit, as a clone sees it; nothing uncommitted comes along.
commit=$(git rev-parse HEAD)
git clone --quiet --no-hardlinks "$repo" "$root/work/quelvaro"
git -C "$root/work/quelvaro" checkout --quiet --detach "$commit"
echo "$name: $(cat "$root/etc/debian_version"), commit $(git rev-parse --short "$commit"): ${command[*]}"

# Inside new mount and process namespaces: the root's own /proc, /sys, /dev and apt cache, then the
# root becomes the namespace's root. The mounts go with the namespace, and every process with its first.
status=0
unshare --mount --pid --fork --kill-child --propagation private -- /bin/bash -c '
    set -e
    root=$1 archives=$2
    shift 2
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount --bind "$archives" "$root/var/cache/apt/archives"
    cd "$root"
    mkdir -p .host
    pivot_root . .host
    cd /
    umount -l /.host
    rmdir /.host
    exec /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM="${TERM:-dumb}" ${CI:+CI="$CI"} DEBIAN_FRONTEND=noninteractive \
        bash -c "cd /work/quelvaro && exec \"\$@\"" debian-root "$@"
' debian-root "$root" "$archives" "${command[@]}" || status=$?

# The screenshots the end-to-end tests keep for a person to look at outlive the root.
kept="$cache/screenshots"
rm -rf "$kept"
if [ -d "$root/work/quelvaro/build/tests/e2e/screenshots" ]; then
    cp -a "$root/work/quelvaro/build/tests/e2e/screenshots" "$kept"
    echo "$name: the end-to-end tests' screenshots are in $kept"
fi
echo "$name: ${command[*]} ended with $status after $(($(date +%s) - started)) s"
exit "$status"
