#!/usr/bin/env bash
# Times tempra.exe under Wine with large schedules: from starting it with a
# schedule until its caption names the file, and every path that rebuilds or
# walks the event list (inside the running program, window shown). Each figure
# is the median of several runs; the table gives it for an empty schedule and
# the extra time of the large ones, measured in the same run.
#
#   bash scripts/bench-wine.sh [RUNS] [SIZES...]     default: 5 runs, 1000 10000 events
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
runs=${1:-5}
shift || true
sizes=("${@:-}")
[ -n "${sizes[0]}" ] || sizes=(1000 10000)

bash scripts/deps.sh
cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j2 --target tempra tempra_list_timing >/dev/null

. scripts/wine-env.sh
work=$(mktemp -d)
trap 'wine_env_stop; rm -rf "$work"' EXIT
wine_env_start "$top"

cp build/win32/tempra/shell/tempra.exe build/win32/bench/win/tempra_list_timing.exe "$work/"
cd "$work"
timing() { wine tempra_list_timing.exe "$@" 2>/dev/null | tr -d '\r'; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; }'; }

declare -A figure
for n in 0 "${sizes[@]}"; do
    timing make "s$n.skd" "$n"
    # tempra keeps its desktop file in its current directory: start each run
    # from the same (default) look.
    rm -f tempra.dsk
    starts=$(timing start tempra.exe "s$n.skd" "$runs" | awk '$1 == "start" { print $2 }')
    rm -f tempra.dsk
    figure["$n,start"]=$(echo "$starts" | median)
    echo "$n events, start (ms): $(echo $starts)" >&2
    while read -r line; do
        name=${line% *}
        figure["$n,$name"]=${line##* }
    done < <(timing paths "s$n.skd" "$runs" | grep -v '^events ')
    rm -f tempra.dsk
done

paths=("start" "open" "rebuild" "sort by frequency" "sort by schedule" "sort by description"
       "font change" "save" "auto launch" "enable" "delete" "resize" "page down x20"
       "scroll to end and back" "arrow down x20" "scroll sideways")
printf '\n%-24s %10s' "median ms (runs: $runs)" "empty"
for n in "${sizes[@]}"; do printf ' %14s' "+ at $n"; done
printf '\n'
for p in "${paths[@]}"; do
    base=${figure["0,$p"]:-}
    printf '%-24s %10s' "$p" "$base"
    for n in "${sizes[@]}"; do
        v=${figure["$n,$p"]:-}
        if [ -n "$v" ] && [ -n "$base" ]; then
            printf ' %14s' "$(awk -v a="$v" -v b="$base" 'BEGIN { printf "%+.1f", a - b }')"
        else
            printf ' %14s' "-"
        fi
    done
    printf '\n'
done
