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
# calico is a 32-bit program: on a 64-bit prefix its HKLM\Software is the
# 32-bit view (Wow6432Node), whichever reg.exe the wine command starts.
key='HKLM\Software\Orvane'
had_key=0
wine reg query "$key" /reg:32 >/dev/null 2>&1 && had_key=1
report=$(wine build/win32/tests/win/calico/calico_probe.exe bench "$runs" | tr -d '\r')
echo "$report"
if [ -n "${BENCH_ROWS:-}" ]; then
    # "what   12.3 ms (median...)" -> "calico under Wine: what<TAB>12.3<TAB>"
    echo "$report" | sed -n 's/^\(.*[a-z]\) *\([0-9.][0-9.]*\) ms.*/calico under Wine: \1\t\2\t/p' \
        >>"$BENCH_ROWS"
fi
# The timed runs made the settings key of a first start: leave no trace (a key
# that was there before is the user's and stays).
if [ "$had_key" = 0 ]; then
    wine reg delete "$key" /f /reg:32 >/dev/null 2>&1 || true
    if wine reg query "$key" /reg:32 >/dev/null 2>&1; then
        echo "bench-wine-calico: could not remove $key (32-bit view)" >&2
        exit 1
    fi
fi
