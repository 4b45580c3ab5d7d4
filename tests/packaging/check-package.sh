#!/usr/bin/env bash
# The Debian package: built from the build tree, then read with dpkg-deb.
#   check-package.sh <build dir> <version text>
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/lib/quelvaro/quelvaro ./usr/lib/quelvaro/quelvaro_webengine.so ./usr/lib/quelvaro/txt/medic_wine1.html ./usr/lib/quelvaro/txt/medic_wine200.html \
    ./usr/lib/quelvaro/txt/style.css ./usr/share/applications/example.talvenor.Quelvaro.desktop \
    ./usr/share/metainfo/example.talvenor.Quelvaro.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/example.talvenor.Quelvaro.png \
    ./usr/share/icons/hicolor/512x512/apps/example.talvenor.Quelvaro.png \
    ./usr/share/icons/hicolor/scalable/apps/example.talvenor.Quelvaro.svg; do
    grep -q " $path\$" <<<"$contents" || fail "$path is not in the package"
done
grep -q ' ./usr/bin/quelvaro -> ../lib/quelvaro/quelvaro$' <<<"$contents" || fail "no bin/quelvaro link"
pages=$(grep -c ' ./usr/lib/quelvaro/txt/medic_wine[0-9]*\.html$' <<<"$contents")
[ "$pages" = 200 ] || fail "$pages pages, not 200"

depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-noto-cjk xdg-utils libqt6webenginewidgets6 libqt6widgets6 libc6; do
    grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = qt6-wayland ] || fail "Recommends is '$recommends', not qt6-wayland"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version"
echo "package $(basename "$deb"): $pages pages; Depends: $depends; Recommends: $recommends"
