#!/usr/bin/env bash
# Timed runs of calico.exe under Wine: start to hidden window, a second copy's
# start to end, a copy command to the clipboard, exit. Prints medians; with
# BENCH_ROWS set (scripts/bench.sh), adds them there as rows.
#   bash scripts/bench-wine-calico.sh [runs]   (default 7)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
runs=${1:-7}
cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j 2 --target calico_probe calico_test_copy >/dev/null

. scripts/wine-env.sh
trap wine_env_stop EXIT
wine_env_start "$top"
report=$(wine build/win32/tests/win/calico/calico_probe.exe bench "$runs" | tr -d '\r')
echo "$report"
if [ -n "${BENCH_ROWS:-}" ]; then
    # "what   12.3 ms (median...)" -> "calico under Wine: what<TAB>12.3<TAB>"
    echo "$report" | sed -n 's/^\(.*[a-z]\) *\([0-9.][0-9.]*\) ms.*/calico under Wine: \1\t\2\t/p' \
        >>"$BENCH_ROWS"
fi
# The timed runs made the settings key of a first start: leave no trace.
wine reg delete 'HKLM\Software\Orvane' /f >/dev/null 2>&1 || true
