#!/usr/bin/env bash
# Installs, with apt, whatever the program needs to build and run (and, with --test, what its tests
# need) and is not installed yet. Works as root, or as a normal user through sudo.
set -euo pipefail

lean_packages=()
packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-svg-dev libgl-dev
    # run: the window font's stand-in (a CJK face of the same text height) and the link opener
    fonts-noto-cjk xdg-utils
)
if [ "${1:-}" = "--test" ]; then
    packages+=(
        # the benchmark's own input and screenshots, through the X server's test extension
        libxcb1-dev libxcb-xtest0-dev
        # a virtual X server, a small window manager, real input and screenshots
        xvfb xauth openbox xdotool wmctrl x11-utils x11-xserver-utils imagemagick xclip
        # a Wayland session inside the virtual X server, and the toolkit's Wayland platform
        weston qt6-wayland
        clang-format clang-tidy clazy
        # the desktop's own checks: icons, Windows resources and code, entries, packages, accessibility
        icoutils binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev file
        dbus at-spi2-core python3-pyatspi
        # a font file that a test's page serves as its own
        fonts-dejavu-core
        # the parser that checks the package's AppArmor profile
        apparmor
    )
    # The real programs a person runs beside this one: input methods that type Chinese (fcitx5 with
    # pinyin, and IBus with libpinyin, GNOME's), GNOME's compositor, and the screen reader with its
    # speech service. Their recommendations (configuration tools, desktop panels, voices, a desktop's
    # sound) are a desktop's, not the tests'.
    # mutter from 50 on runs headless, and the tests see and drive it through its remote desktop: its
    # screen cast over PipeWire (with its session manager), read by GStreamer from Python.
    # XFCE's window manager, a second one beside openbox, which takes a move request as it is given.
    # The desktop portals of KDE and GNOME, which any such desktop has: a test's session bus starts
    # them (through IBus's GTK module), and they end with the test.
    lean_packages=(xdg-desktop-portal-kde xdg-desktop-portal-gnome xfwm4 fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 ibus ibus-libpinyin mutter orca speech-dispatcher
        pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-plugins-base python3-gi gir1.2-gstreamer-1.0)
fi

not_installed() {
    local package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = "installed" ] || echo "$package"
    done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_lean < <(not_installed "${lean_packages[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]} ${missing_lean[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
[ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
[ ${#missing_lean[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing_lean[@]}"
