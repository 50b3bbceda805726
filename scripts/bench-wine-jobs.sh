#!/usr/bin/env bash
# What watching started programs costs an idle tempra under Wine: tempra.exe
# with a schedule of 1,000 events, once with none of them running a program
# and once with 100 of them having started a program that waits ten minutes;
# each time the CPU seconds of tempra's process (and of the wineserver, where
# Wine keeps the waits) over one minute once the programs run.
#
#   bash scripts/bench-wine-jobs.sh [SECONDS]    default: 60
# With BENCH_ROWS set (scripts/bench.sh), the figures are added there as rows
# (CPU milliseconds per minute).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
window=${1:-60}

bash scripts/deps.sh
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j2 --target skd >/dev/null
cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j2 --target tempra idle_child >/dev/null

. scripts/wine-env.sh
work=$(mktemp -d)
tempra_pid=""
cleanup() {
    [ -n "$tempra_pid" ] && kill "$tempra_pid" 2>/dev/null || true
    wine_env_stop
    rm -rf "$work"
}
trap cleanup EXIT
wine_env_start "$top"
skd=build/native/tempra/skd/skd
cp build/win32/tempra/shell/tempra.exe build/win32/bench/win/idle_child.exe "$work/"

# 900 events due next year and 100 that run the waiting program now (or are
# switched off, for the run without programs).
make_schedule() { # FILE RUNNING(yes|no)
    local file=$1 running=$2 i
    rm -f "$file"
    for ((i = 1; i <= 900; i++)); do
        "$skd" add "$file" --description "Later $i" --command "later.exe" --frequency daily \
            --date 1/1/2030 --time 3:00 >/dev/null
    done
    for ((i = 1; i <= 100; i++)); do
        if [ "$running" = yes ]; then
            "$skd" add "$file" --description "Job $i" --command "idle_child.exe 600" \
                --execute-if-past-due >/dev/null
        else
            "$skd" add "$file" --description "Job $i" --command "idle_child.exe 600" \
                --disable >/dev/null
        fi
    done
}

# The wineserver of this prefix (the machine may run others).
our_wineserver() {
    local p
    for p in $(pgrep wineserver); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            echo "$p"
            return
        fi
    done
}

# CPU milliseconds (user + system) of a process, from /proc.
cpu_ms() {
    local ticks
    ticks=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0)
    echo $((ticks * 1000 / $(getconf CLK_TCK)))
}

measure() { # RUNNING(yes|no) -> "tempra_ms wineserver_ms programs"
    local running=$1 server start_t start_s end_t end_s programs
    make_schedule "$work/jobs.skd" "$running"
    (cd "$work" && rm -f tempra.dsk && exec wine tempra.exe jobs.skd >/dev/null 2>&1) &
    for _ in $(seq 300); do
        tempra_pid=$(pgrep -f 'tempra\.exe jobs\.skd' | head -1 || true)
        [ -n "$tempra_pid" ] && break
        sleep 0.1
    done
    # Until the programs run (or, without them, a while for the start to settle).
    for _ in $(seq 600); do
        programs=$(pgrep -fc 'idle_child\.exe' || true)
        [ "$running" = no ] && break
        [ "${programs:-0}" -ge 100 ] && break
        sleep 0.1
    done
    sleep 10
    server=$(our_wineserver)
    start_t=$(cpu_ms "$tempra_pid"); start_s=$(cpu_ms "$server")
    sleep "$window"
    end_t=$(cpu_ms "$tempra_pid"); end_s=$(cpu_ms "$server")
    programs=$(pgrep -fc 'idle_child\.exe' || true)
    echo "$(((end_t - start_t) * 60 / window)) $(((end_s - start_s) * 60 / window)) ${programs:-0}"
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    tempra_pid=""
    wineserver -p
}

read -r idle_t idle_s idle_n < <(measure no)
read -r jobs_t jobs_s jobs_n < <(measure yes)
printf '\n%-52s %12s %12s\n' "CPU ms per minute, tempra under Wine" "tempra" "wineserver"
printf '%-52s %12s %12s\n' "1,000 events, no program running" "$idle_t" "$idle_s"
printf '%-52s %12s %12s\n' "1,000 events, $jobs_n programs running and watched" "$jobs_t" "$jobs_s"
if [ -n "${BENCH_ROWS:-}" ]; then
    printf 'tempra idle CPU ms per minute, 1,000 events, no program\t%s\t\n' "$idle_t" >>"$BENCH_ROWS"
    printf 'tempra idle CPU ms per minute, 1,000 events, 100 programs watched\t%s\t\n' \
        "$jobs_t" >>"$BENCH_ROWS"
fi
