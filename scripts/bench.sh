#!/usr/bin/env bash
# Runs every Google Benchmark of the project (medians of 5 repetitions, JSON)
# and the timings of the programs under Wine (scripts/bench-wine*.sh), and
# prints one table, each figure beside its target.
#   bash scripts/bench.sh            all benchmarks, then the Wine timings
#   bash scripts/bench.sh FILTER     only the benchmarks matching the regular
#                                    expression, no Wine timings
# Each Wine script writes its full report to build/bench/<script>.log and its
# chief figures as rows "title<TAB>ms<TAB>target ms" to the file $BENCH_ROWS.
# The machine is shared: figures are medians, compare them as such.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh || exit 1
filter=${1:-.}
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTEMPRA_BUILD_TESTS=OFF >/dev/null || exit 1
cmake --build "$build" -j 2 --target tempra_bench >/dev/null || exit 1

json="$build/bench.json"
"$build/bench/tempra_bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$json" 2>/dev/null || {
    echo "the benchmarks failed" >&2
    exit 1
}

# Timings of the programs under Wine, one script per program.
export BENCH_ROWS="$top/$build/wine-rows.tsv"
: >"$BENCH_ROWS"
if [ "$filter" = . ]; then
    for script in scripts/bench-wine*.sh; do
        [ -f "$script" ] || continue
        log="$build/$(basename "$script" .sh).log"
        echo "running $script (report in $log)" >&2
        bash "$script" >"$log" 2>&1 || echo "$script failed: see $log" >&2
    done
fi

/usr/bin/python3 - "$json" "$BENCH_ROWS" <<'PY'
import json, re, sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") == "median":
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[r["time_unit"]]
        median[r["run_name"]] = (r["real_time"] * scale, r.get("label", ""))

# (pattern of run names, what it measures, target in ms or None)
targets = [
    (r"BM_LoadScheduleFile$", "Load 10,000 events from a file", 20.0),
    (r"BM_SaveScheduleFile$", "Save 10,000 events to a file", 20.0),
    (r"BM_ReadScheduleBytes$", "Raw read of the same bytes", None),
    (r"BM_DecodeSchedule$", "Decode 10,000 events in memory", None),
    (r"BM_EncodeSchedule$", "Encode 10,000 events in memory", None),
    (r"BM_LoadWideScheduleFile$", "Load 10,000 events due past 2037 (wide records)", 20.0),
    (r"BM_SaveWideScheduleFile$", "Save 10,000 events due past 2037 (wide records)", 20.0),
    (r"BM_ListFillSortedBy/", "List fill with sorting, 10,000 events", 50.0),
    (r"BM_ListResortInOrder/", "List sort of a list already in order", None),
    (r"BM_ListLineWidths$", "List line widths, 10,000 events", None),
    (r"BM_CheckEventsNoneDue$", "Check of 1,000 events", 1.0),
    (r"BM_TickOnCheckSecondNoneDue$", "Tick on a check second, 1,000 events", None),
    (r"BM_ReSchedule/", "ReSchedule", 0.001),
    (r"BM_SendKeys/", "Key string parsed", None),
    (r"BM_StringToDate$", "StringToDate", None),
    (r"BM_StringToTime$", "StringToTime", None),
    (r"BM_NextDueTime/", "NextDueTime, worst case", None),
    (r"BM_LoadThousandAlarms$", "Load 1,000 alarms (alarm.ini in memory, 500 moved on)", None),
    (r"BM_SkdExport$", "skd export of 10,000 events (file to text)", 250.0),
    (r"BM_SkdApply/ontoItself:0", "skd apply of 10,000 events onto an empty schedule", 250.0),
    (r"BM_SkdApply/ontoItself:1", "skd apply of 10,000 events onto itself", 250.0),
    (r"BM_SkdApplyKeptText", "skd apply of a text of 10,000 events kept two years", 1000.0),
]

def show(ms):
    if ms >= 1:
        return "%.2f ms" % ms
    if ms >= 1e-3:
        return "%.2f us" % (ms * 1e3)
    return "%.0f ns" % (ms * 1e6)

rows, used = [], set()
for pattern, what, target in targets:
    for name in median:
        if re.search(pattern, name) and name not in used:
            used.add(name)
            ms, label = median[name]
            title = what + (" (" + label + ")" if label else "")
            if name.startswith("BM_SendKeys/"):
                title = what + ", " + name.split("/")[1] + " (" + label + ")"
            if name.startswith("BM_NextDueTime/"):
                title = what + ": " + label
            if name.startswith("BM_List") and "key:" in name:
                key = ["description", "frequency", "next time"][int(name.split("key:")[1][0])]
                title = what + ", by " + key
                if "first:" in name:
                    title += ", first fill" if name.endswith("first:1") else ", lines kept"
            verdict = "" if target is None else ("ok" if ms < target else "OVER")
            rows.append((title, show(ms), "" if target is None else "< " + show(target), verdict))
# Benchmarks without a target yet still show.
for name in median:
    if name not in used:
        ms, label = median[name]
        rows.append((name + (" (" + label + ")" if label else ""), show(ms), "", ""))

load = median.get("BM_LoadScheduleFile")
raw = median.get("BM_ReadScheduleBytes")
if load and raw and raw[0] > 0:
    ratio = load[0] / raw[0]
    rows.insert(3, ("Load / raw read of the same bytes", "%.1fx" % ratio, "< 3.0x",
                    "ok" if ratio < 3 else "OVER"))

# The programs under Wine: "title<TAB>ms<TAB>target ms".
for line in open(sys.argv[2]):
    parts = line.rstrip("\n").split("\t")
    if len(parts) < 2 or not parts[1]:
        continue
    ms = float(parts[1])
    target = float(parts[2]) if len(parts) > 2 and parts[2] else None
    rows.append((parts[0], show(ms), "" if target is None else "< " + show(target),
                 "" if target is None else ("ok" if ms < target else "OVER")))

width = max(len(r[0]) for r in rows)
print("%-*s  %10s  %10s  %s" % (width, "Benchmark (medians)", "Figure", "Target", ""))
for r in rows:
    print("%-*s  %10s  %10s  %s" % (width, r[0], r[1], r[2], r[3]))
PY

