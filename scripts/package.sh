#!/usr/bin/env bash
# Packages a built Windows tree: everything its `cmake --install` rules name
# (each program with an install(TARGETS ...) rule, the user guide, the licence)
# goes into a zip and an NSIS installer. Start-menu shortcuts are made for
# every GUI program found; console tools (skd) get none.
#   bash scripts/package.sh BUILD_DIR OUT_DIR
# Writes OUT_DIR/tempra-VERSION-win32.zip and OUT_DIR/tempra-VERSION-setup.exe.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "package.sh: no project version in $build" >&2; exit 1; }
name="tempra-$version"
stage="$out/stage/$name"
lists="$out/nsis"
rm -rf "$out/stage" "$lists"
mkdir -p "$lists"
cmake --install "$build" --prefix "$stage" >/dev/null
# Text files read on Windows get Windows line ends.
for f in "$stage"/*.txt; do
    [ -f "$f" ] || continue
    sed -i 's/\r*$/\r/' "$f"
done

# The Windows subsystem of a PE file: 2 for a GUI program, 3 for a console one.
subsystem() {
    local pe
    pe=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
    od -An -t u2 -j $((pe + 92)) -N 2 "$1" | tr -d ' '
}
# The Start-menu name of a program: its product name where it has one.
menu_name() {
    case "$1" in
    tempra) echo "Tempra" ;;
    alarm) echo "Wakely" ;;
    calico) echo "Calico" ;;
    *) echo "$1" ;;
    esac
}

# What the installer's log-on page says of a program beside its name.
logon_note() {
    case "$1" in
    tempra) echo "Tempra, minimized, with your most recent schedule" ;;
    alarm) echo "Wakely, with only its icon beside the clock" ;;
    calico) echo "Calico, the date beside the clock" ;;
    *) menu_name "$1" ;;
    esac
}

logon_rank() {
    case "$1" in
    tempra) echo 1 ;;
    alarm) echo 2 ;;
    calico) echo 3 ;;
    *) echo 9 ;;
    esac
}

win() { printf '%s' "$1" | tr / '\\'; }
: >"$lists/files.nsh"
: >"$lists/unfiles.nsh"
: >"$lists/shortcuts.nsh"
: >"$lists/unshortcuts.nsh"
# The log-on page: a check box per GUI program, and its Run value.
for f in logon_vars logon_init logon_boxes logon_leave logon_write unlogon; do
    : >"$lists/$f.nsh"
done
logon_count=0
current_dir=.
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$lists/staged.txt"
while IFS= read -r rel; do
    dir=$(dirname "$rel")
    if [ "$dir" != "$current_dir" ]; then
        if [ "$dir" = . ]; then
            echo "SetOutPath \"\$INSTDIR\"" >>"$lists/files.nsh"
        else
            echo "SetOutPath \"\$INSTDIR\\$(win "$dir")\"" >>"$lists/files.nsh"
        fi
        current_dir=$dir
    fi
    echo "File \"$stage/$rel\"" >>"$lists/files.nsh"
    echo "Delete \"\$INSTDIR\\$(win "$rel")\"" >>"$lists/unfiles.nsh"
    if [[ "$rel" == *.exe && "$dir" == . ]] && [ "$(subsystem "$stage/$rel")" = 2 ]; then
        link="\${MENU_FOLDER}\\$(menu_name "${rel%.exe}").lnk"
        echo "CreateShortCut \"$link\" \"\$INSTDIR\\$rel\"" >>"$lists/shortcuts.nsh"
        echo "Delete \"$link\"" >>"$lists/unshortcuts.nsh"
        logon_count=$((logon_count + 1))
        n=$logon_count value=$(menu_name "${rel%.exe}")
        echo "Var LogonBox$n" >>"$lists/logon_vars.nsh"
        echo "Var LogonState$n" >>"$lists/logon_vars.nsh"
        echo "StrCpy \$LogonState$n \$R1" >>"$lists/logon_init.nsh"
        echo "$(logon_rank "${rel%.exe}") !insertmacro LOGON_BOX $n \"$(logon_note "${rel%.exe}")\"" \
            >>"$lists/logon_boxes.nsh"
        echo "\${NSD_GetState} \$LogonBox$n \$LogonState$n" >>"$lists/logon_leave.nsh"
        echo "!insertmacro LOGON_VALUE \$LogonState$n \"$value\" \"$rel\"" >>"$lists/logon_write.nsh"
        echo "!insertmacro REMOVE_LOGON_VALUE \"$value\" \"$rel\"" >>"$lists/unlogon.nsh"
    fi
done <"$lists/staged.txt"
# The boxes in the order of the suite: the scheduler first.
sort -s -n -k1,1 "$lists/logon_boxes.nsh" | cut -d' ' -f2- >"$lists/logon_boxes.sorted"
mv "$lists/logon_boxes.sorted" "$lists/logon_boxes.nsh"
# Folders deepest first, each removed only when empty.
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) |
    while IFS= read -r d; do echo "RMDir \"\$INSTDIR\\$(win "$d")\""; done >>"$lists/unfiles.nsh"

rm -f "$out/$name-win32.zip" "$out/$name-setup.exe"
(cd "$out/stage" && zip -qrX "$out/$name-win32.zip" "$name")
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DLISTS="$lists" \
    -DOUTFILE="$out/$name-setup.exe" -DESTIMATED_SIZE_KB="$(du -sk "$stage" | cut -f1)" \
    -DICON="$top/resources/tempra/tempra.ico" \
    "$top/packaging/installer.nsi" >"$lists/makensis.log" || { cat "$lists/makensis.log"; exit 1; }
echo "$out/$name-win32.zip"
echo "$out/$name-setup.exe"
