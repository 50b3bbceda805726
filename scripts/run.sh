#!/usr/bin/env bash
# Builds the Windows programs and starts one under Wine:
#   bash scripts/run.sh [tempra|alarm|calico]   (default tempra, with a demo schedule)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null

# Builds the given targets and starts Wine (stopped when the script ends).
build_and_start_wine() {
    cmake --build build/win32 -j "$jobs" --target "$@"
    . scripts/wine-env.sh
    trap wine_env_stop EXIT
    wine_env_start "$top"
}

case "${1:-tempra}" in
tempra) ;;
alarm)
    # Wakely keeps alarm.ini in the prefix's Windows folder; it lives in the
    # notification area: its tray menu's Close ends it.
    build_and_start_wine alarm
    echo "Starting Wakely (DISPLAY=$DISPLAY); alarms in $WINEPREFIX/drive_c/windows/alarm.ini."
    wine build/win32/alarm/win/alarm.exe
    exit 0
    ;;
calico)
    build_and_start_wine calico
    echo "Starting calico (DISPLAY=$DISPLAY): today's day is in the notification area;"
    echo "double-click it to copy the date, right-click it for the menu (Exit ends it)."
    wine build/win32/calico/win/calico.exe
    exit 0
    ;;
*)
    echo "usage: bash scripts/run.sh [tempra|alarm|calico]" >&2
    exit 2
    ;;
esac
build_and_start_wine tempra skd

# A fresh demo folder each time: the demo schedule's times are relative to now,
# and tempra keeps its desktop file in its current directory.
demo=$top/build/demo
mkdir -p "$demo"
cp build/win32/tempra/shell/tempra.exe build/win32/tempra/skd/skd.exe "$demo/"
cd "$demo"
wine skd.exe demo demo.skd
echo "Starting tempra (DISPLAY=$DISPLAY). Close its window to end."
wine tempra.exe demo.skd
