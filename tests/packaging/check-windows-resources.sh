#!/usr/bin/env bash
# The Windows resources, compiled with the MinGW resource compiler, linked into a real Windows
# executable and read back from it: the icon's images, the version block and the manifest.
#   check-windows-resources.sh <quelvaro.rc> <quelvaro.ico> <quelvaro.manifest>
set -euo pipefail
rc=$1 ico=$2 manifest=$3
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
# A GUI executable, as the program is, around a main that does nothing: the linker places the
# resources in the .rsrc section that Windows itself reads.
echo 'int main() { return 0; }' >"$work/main.cpp"
exe=$work/quelvaro.exe
x86_64-w64-mingw32-g++ -mwindows -o "$exe" "$work/main.cpp" "$work/resources.o"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'file format pei-x86-64' <<<"$headers" || fail "not a 64-bit PE executable"
grep -Eq '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$headers" || fail "not a GUI executable"

# What the executable holds, and nothing else: the icon's images, its group, the version, the manifest.
listed=$(wrestool -l "$exe" | sed -E 's/^--type=([0-9]+) --name=([^ ]+) .*/\1:\2/' | tr '\n' ' ' | sed 's/ $//')
expected_list="$(for i in $(seq 1 "$(wc -w <<<"$expected")"); do printf '3:%d ' "$i"; done)14:'MAINICON' 16:1 24:1"
[ "$listed" = "$expected_list" ] || fail "the executable's resources are '$listed', not '$expected_list'"

# The icon group, taken out of the executable, is the icon file again, image for image (wrestool
# pads its copy's end with zeros).
wrestool -x --type=14 --name=MAINICON -o "$work/mainicon.ico" "$exe"
extracted=$(icotool -l "$work/mainicon.ico" | sed -E 's/.*--width=([0-9]+).*--bit-depth=([0-9]+).*/\1x\2/' | tr '\n' ' ' | sed 's/ $//')
[ "$extracted" = "$expected" ] || fail "MAINICON's images are '$extracted', not '$expected'"
size=$(stat -c %s "$ico")
cmp -s -n "$size" "$ico" "$work/mainicon.ico" || fail "MAINICON's images differ from $ico"
[ -z "$(tail -c +$((size + 1)) "$work/mainicon.ico" | tr -d '\0')" ] || fail "MAINICON holds more than $ico"

# The manifest, byte for byte.
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest"
cmp -s "$work/manifest" "$manifest" || fail "the executable's manifest is not $manifest"

x86_64-w64-mingw32-windres -i "$exe" -O rc -o "$work/resources.rc"
read_back=$work/resources.rc

grep -q '"MAINICON" 14 /\* RT_GROUP_ICON \*/' "$read_back" || fail "no MAINICON"
grep -q 'Has 11 elements' "$read_back" || fail "MAINICON does not hold the icon's images"
grep -q 'FILEVERSION 1, 0, 0, 0' "$read_back" || fail "file version"
grep -q 'PRODUCTVERSION 1, 0, 0, 0' "$read_back" || fail "product version"
grep -q 'FILEOS 0x4$' "$read_back" || fail "FILEOS is not VOS__WINDOWS32"
grep -q 'FILETYPE 0x1$' "$read_back" || fail "FILETYPE is not VFT_APP"
grep -q 'BLOCK "040904E4"' "$read_back" || fail "no U.S. English, code page 1252 string table"
values=$(grep -o 'VALUE "[A-Za-z]*", "[^"]*"' "$read_back" | tr '\n' ';')
[ "$values" = 'VALUE "FileVersion", "1.0.0.0";VALUE "ProductVersion", "1.0.0.0";' ] || fail "strings are $values"
grep -q 'VALUE "Translation", 0x409, 1252' "$read_back" || fail "translation"
grep -q '1 24 /\* RT_MANIFEST \*/' "$read_back" || fail "no manifest"
grep -q 'Microsoft.Windows.Common-Controls""[^v]*version=""6.0.0.0""' "$read_back" || fail "common controls 6"
grep -q 'requestedExecutionLevel level=""asInvoker"" uiAccess=""false""' "$read_back" || fail "execution level"
echo "Windows resources, read back from a PE executable: icon with $(echo "$expected" | wc -w) images, version block, manifest"
