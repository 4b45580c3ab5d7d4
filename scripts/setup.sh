#!/usr/bin/env bash
# Installs, with apt, whatever the program needs to build and run (and, with --test, what its tests
# need) and is not installed yet. Works as root, or as a normal user through sudo.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-svg-dev libgl-dev libxcb1-dev libxcb-xtest0-dev
    # run: the window font's stand-in (a CJK face of the same text height) and the link opener
    fonts-noto-cjk xdg-utils
)
if [ "${1:-}" = "--test" ]; then
    packages+=(
        # a virtual X server, a small window manager, real input and screenshots
        xvfb xauth openbox xdotool wmctrl x11-utils x11-xserver-utils imagemagick
        # a Wayland session inside the virtual X server, and the toolkit's Wayland platform
        weston qt6-wayland
        clang-format clang-tidy
        # the desktop's own checks: icons, Windows resources and code, entries, packages, accessibility
        icoutils binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev file
        dbus at-spi2-core python3-pyatspi
    )
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
