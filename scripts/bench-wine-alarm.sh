#!/usr/bin/env bash
# Times Wakely's start under Wine: an empty alarm.ini, then 1,000 alarms with
# subjects (half of them passed and moved on at start). Prints each run and
# the medians. Uses the test prefix's Windows folder and restores it. With
# BENCH_ROWS set (scripts/bench.sh), the medians are added there as rows.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
runs=${1:-5}
cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j2 --target alarm alarm_startup_probe >/dev/null

. scripts/wine-env.sh
ini=""
restore() {
    if [ -n "$ini" ]; then
        rm -f "$ini"
        [ -f "$ini.bench-saved" ] && mv "$ini.bench-saved" "$ini"
    fi
    wine_env_stop
}
trap restore EXIT
wine_env_start "$top"
ini=$WINEPREFIX/drive_c/windows/alarm.ini
[ -f "$ini" ] && mv "$ini" "$ini.bench-saved"

probe=build/win32/alarm/win/alarm_startup_probe.exe
program=build/win32/alarm/win/alarm.exe

: >"$ini"
wine "$probe" "$program" 1 >/dev/null # a first start warms the prefix: not counted
echo "== start with an empty alarm.ini"
empty=$(wine "$probe" "$program" "$runs" | tr -d '\r' | tee /dev/stderr | sed -n 's/^median: \([0-9.]*\) ms/\1/p')

python3 - "$ini" <<'PY'
import sys, time
now = int(time.time())
lines = ["[Events]", "Number=1000"]
for n in range(1, 1001):
    due = now - 86400 * n if n % 2 else now + 600 * n
    lines += ["Event%d=Alarm %d" % (n, n), "Time%d=%d" % (n, due),
              "IconNumber%d=%d" % (n, n % 61), "Flag%d=255" % n, "DayFlag%d=-1" % n]
for n in range(1, 1001):
    lines += ["", "[Event%d]" % n, "First line of the subject", "Second line"]
open(sys.argv[1], "w", newline="\r\n").write("\n".join(lines) + "\n")
PY
echo "== start with 1,000 alarms (half passed and moved on, written back once)"
cp "$ini" "$ini.fresh"
full=$(for _ in $(seq "$runs"); do
    cp "$ini.fresh" "$ini" # every run moves the same 500 alarms on
    wine "$probe" "$program" 1 | tr -d '\r' | grep '^run'
done | sed 's/^run 1/run/' | tee /dev/stderr | awk '{print $2}' | sort -n |
    awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "median: $full ms"
rm -f "$ini.fresh"
# The list asks only for the rows it shows: 1,000 alarms should start within
# 200 ms of an empty file.
over=$(awk -v a="$full" -v b="$empty" 'BEGIN {print a - b}')
echo "1,000 alarms over the empty start: $over ms (goal: within 200 ms)"
if [ -n "${BENCH_ROWS:-}" ]; then
    printf 'Wakely start under Wine, empty alarm.ini\t%s\t\n' "$empty" >>"$BENCH_ROWS"
    printf 'Wakely start under Wine, 1,000 alarms\t%s\t1000\n' "$full" >>"$BENCH_ROWS"
    printf 'Wakely start under Wine, 1,000 alarms over an empty file\t%s\t200\n' "$over" >>"$BENCH_ROWS"
fi
