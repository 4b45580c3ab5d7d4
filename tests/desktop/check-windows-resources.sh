#!/usr/bin/env bash
# The Windows resources, compiled with the MinGW resource compiler and read back: the icon's images,
# the version block and the manifest.
#   check-windows-resources.sh <quelvaro.rc> <quelvaro.ico>
set -euo pipefail
rc=$1 ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The icon: exactly these images, in this order (size, bits per pixel).
expected="16x4 32x4 48x4 16x8 32x8 48x8 16x32 32x32 48x32 64x32 256x32"
images=$(icotool -l "$ico" | sed -E 's/.*--width=([0-9]+).*--bit-depth=([0-9]+).*/\1x\2/' | tr '\n' ' ' | sed 's/ $//')
[ "$images" = "$expected" ] || fail "icon images are '$images', not '$expected'"
# The 256-pixel image is stored as PNG: its data begins with the PNG signature.
offset=$(od -An -t u4 -j $((6 + 16 * 10 + 12)) -N 4 "$ico" | tr -d ' ')
signature=$(od -An -c -j "$offset" -N 4 "$ico" | tr -d ' ')
[ "$signature" = "211PNG" ] || fail "the 256-pixel image is not PNG ($signature)"

x86_64-w64-mingw32-windres --preprocessor=cpp -i "$rc" -O coff -o "$work/resources.o"
x86_64-w64-mingw32-windres -i "$work/resources.o" -O rc -o "$work/resources.rc"
read_back=$work/resources.rc

grep -q '"MAINICON" 14 /\* RT_GROUP_ICON \*/' "$read_back" || fail "no MAINICON"
grep -q 'Has 11 elements' "$read_back" || fail "MAINICON does not hold the icon's images"
grep -q 'FILEVERSION 1, 0, 0, 0' "$read_back" || fail "file version"
grep -q 'PRODUCTVERSION 1, 0, 0, 0' "$read_back" || fail "product version"
grep -q 'BLOCK "040904E4"' "$read_back" || fail "no U.S. English, code page 1252 string table"
values=$(grep -o 'VALUE "[A-Za-z]*", "[^"]*"' "$read_back" | tr '\n' ';')
[ "$values" = 'VALUE "FileVersion", "1.0.0.0";VALUE "ProductVersion", "1.0.0.0";' ] || fail "strings are $values"
grep -q 'VALUE "Translation", 0x409, 1252' "$read_back" || fail "translation"
grep -q '1 24 /\* RT_MANIFEST \*/' "$read_back" || fail "no manifest"
grep -q 'Microsoft.Windows.Common-Controls""[^v]*version=""6.0.0.0""' "$read_back" || fail "common controls 6"
grep -q 'requestedExecutionLevel level=""asInvoker"" uiAccess=""false""' "$read_back" || fail "execution level"
echo "Windows resources: icon with $(echo "$expected" | wc -w) images, version block, manifest"
