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

# The AppArmor profile: a configuration file of the system's, naming the installed executable, loaded
# and unloaded by the package's scripts, and one that AppArmor's own parser takes.
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -e "$deb" "$work/control"
profile=$work/root/etc/apparmor.d/quelvaro
[ -f "$profile" ] || fail "no AppArmor profile in the package"
grep -qx /etc/apparmor.d/quelvaro "$work/control/conffiles" || fail "the AppArmor profile is not a conffile"
grep -q '^profile quelvaro /usr/lib/quelvaro/quelvaro flags=(unconfined) {$' "$profile" ||
    fail "the AppArmor profile does not name the installed executable"
grep -q '^  userns,$' "$profile" || fail "the AppArmor profile does not allow user namespaces"
for script in postinst prerm; do
    [ -x "$work/control/$script" ] && sh -n "$work/control/$script" || fail "$script"
    grep -q 'apparmor_parser' "$work/control/$script" || fail "$script does not (un)load the profile"
done
if [ -e /etc/apparmor.d/abi/4.0 ] && command -v apparmor_parser >/dev/null; then
    apparmor_parser --skip-kernel-load --skip-cache --skip-read-cache "$profile" ||
        fail "apparmor_parser refuses the profile"
    apparmor="AppArmor profile parsed by apparmor_parser $(apparmor_parser --version | head -n 1 | grep -o '[0-9.]*$')"
else
    # AppArmor 3 (Debian 12) knows neither the rule nor its ABI; its kernels have no such restriction.
    apparmor="AppArmor profile not parsed: this system's AppArmor predates its userns rule (AppArmor 4)"
fi
echo "package $(basename "$deb"): $pages pages; Depends: $depends; Recommends: $recommends; $apparmor"
