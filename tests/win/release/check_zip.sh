#!/usr/bin/env bash
# The zip holds exactly the staged files, byte for byte, in one folder named
# after the release, with the programs, the user guide and the licence.
set -euo pipefail
zip=$1
stage=$2
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
diff -r "$stage" "$unpacked"
top=$(ls "$unpacked")
[ "$(echo "$top" | wc -l)" = 1 ] || { echo "more than one top folder: $top"; exit 1; }
for f in tempra.exe alarm.exe calico.exe skd.exe LICENSE.txt user-guide.txt; do
    [ -f "$unpacked/$top/$f" ] || { echo "missing $f"; exit 1; }
done
grep -q $'Copyright (c) 2026 The Tempra Developers\r$' "$unpacked/$top/LICENSE.txt"
echo "zip ok: $(unzip -Z1 "$zip" | grep -vc '/$') files in $top/"
