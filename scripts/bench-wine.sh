#!/usr/bin/env bash
# Times tempra.exe under Wine with large schedules: from starting it with a
# schedule until its list holds the schedule, beside the start of a bare Win32
# window, and every path that rebuilds or walks the event list (inside the
# running program, window shown). The sizes take turns round after round, so
# that a busy moment of a shared machine falls on all of them alike; the table
# gives the median (and the least) of the empty schedule and how much more the
# large ones take.
#
#   bash scripts/bench-wine.sh [ROUNDS] [SIZES...]    default: 5 rounds, 1000 10000 events
# With BENCH_ROWS set (scripts/bench.sh), the medians of the bare window's
# start, of tempra's start and of opening the file at each size are added there
# as rows.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
rounds=${1:-5}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000)

bash scripts/deps.sh
cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j2 --target tempra tempra_list_timing bare_window >/dev/null

. scripts/wine-env.sh
work=$(mktemp -d)
trap 'wine_env_stop; rm -rf "$work"' EXIT
wine_env_start "$top"

cp build/win32/tempra/shell/tempra.exe build/win32/bench/win/tempra_list_timing.exe \
   build/win32/bench/win/bare_window.exe "$work/"
cd "$work"
timing() { wine tempra_list_timing.exe "$@" 2>/dev/null | tr -d '\r'; }

for n in 0 "${sizes[@]}"; do timing make "s$n.skd" "$n"; done
: >times
for ((r = 1; r <= rounds; r++)); do
    echo "round $r of $rounds" >&2
    timing bare bare_window.exe 1 | sed "s/^/0 /" >>times
    for n in 0 "${sizes[@]}"; do
        # tempra keeps its desktop file in its current directory: every start
        # has the same (default) look.
        rm -f tempra.dsk
        timing start tempra.exe "s$n.skd" 1 | sed "s/^/$n /" >>times
        rm -f tempra.dsk
        timing paths "s$n.skd" 2 | grep -v '^events ' | sed "s/^/$n /" >>times
    done
done
rm -f tempra.dsk

# "size name words... ms" -> median and least per size and name, differences
# against the empty schedule.
awk -v sizes="${sizes[*]}" -v rounds="$rounds" '
function median(key,   n, i, j, t, v) {
    n = count[key]
    for (i = 1; i <= n; i++) v[i] = value[key, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    least[key] = v[1]
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
{
    size = $1; ms = $NF; name = $2
    for (i = 3; i < NF; i++) name = name " " $i
    key = size SUBSEP name
    value[key, ++count[key]] = ms
    if (!(name in seen)) { seen[name] = 1; order[++names] = name }
}
END {
    ns = split(sizes, s, " ")
    printf "\n%-40s %16s", "ms, median (least)", "empty"
    for (k = 1; k <= ns; k++) printf " %18s", "+ at " s[k]
    printf "\n"
    for (o = 1; o <= names; o++) {
        name = order[o]
        base = median(0 SUBSEP name)
        printf "%-40s %16s", name, sprintf("%.1f (%.1f)", base, least[0 SUBSEP name])
        for (k = 1; k <= ns; k++) {
            if (!((s[k] SUBSEP name) in count)) { printf " %18s", "-"; continue }
            m = median(s[k] SUBSEP name)
            printf " %18s", sprintf("%+.1f (%+.1f)", m - base, least[s[k] SUBSEP name] - least[0 SUBSEP name])
        }
        printf "\n"
    }
    printf "(%d rounds; the starts: 1 run per round, the others 2 per round)\n", rounds
    start = median(0 SUBSEP "start until the list holds the schedule")
    bare = median(0 SUBSEP "bare window start")
    printf "start until the list holds the (empty) schedule, beyond the bare window: %+.1f ms (goal: at most 300)\n", start - bare
}' times

if [ -n "${BENCH_ROWS:-}" ]; then
    awk -v sizes="0 ${sizes[*]}" '
    function median(key,   n, i, j, t, v) {
        n = count[key]
        for (i = 1; i <= n; i++) v[i] = value[key, i]
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    { name = $2; for (i = 3; i < NF; i++) name = name " " $i; key = $1 SUBSEP name; value[key, ++count[key]] = $NF }
    END {
        ns = split(sizes, s, " ")
        printf "bare Win32 window under Wine: start until shown\t%s\t\n", median(0 SUBSEP "bare window start")
        for (k = 1; k <= ns; k++) {
            printf "tempra under Wine: start until the list holds a schedule of %d events\t%s\t\n", s[k], median(s[k] SUBSEP "start until the list holds the schedule")
            printf "tempra under Wine: open a file of %d events\t%s\t\n", s[k], median(s[k] SUBSEP "open")
        }
    }' times >>"$BENCH_ROWS"
fi
