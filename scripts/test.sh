#!/usr/bin/env bash
# Builds everything (native and 32-bit Windows) and runs every test: the native
# unit tests directly, the Windows tests under Wine.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh || exit 1
jobs=$(nproc)

cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build build/native -j "$jobs" || exit 1
# The native tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRA_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
      >/dev/null || exit 1
cmake --build build/sanitize -j "$jobs" || exit 1
cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null || exit 1
cmake --build build/win32 -j "$jobs" || exit 1

. scripts/wine-env.sh
trap wine_env_stop EXIT
echo "== native tests"
(cd build/native && ctest --output-on-failure -j "$jobs")
native=$?
# The kill test proves crash safety, not memory safety: it runs once, above.
echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
(cd build/sanitize && ctest --output-on-failure -j "$jobs" -E crash_safety)
sanitized=$?
wine_env_start "$top"
# Every Windows test at 100 % scaling, then the GUI tests (CTest label dpi)
# again at 150 % and 200 %; the prefix's own setting is put back at the end.
windows=0
for dpi in 96 144 192; do
    wine_env_set_dpi "$dpi"
    start=$SECONDS
    if [ "$dpi" = 96 ]; then
        echo "== Windows tests under Wine ($dpi dpi)"
        (cd build/win32 && ctest --output-on-failure) || windows=1
    else
        echo "== Windows GUI tests under Wine at $dpi dpi"
        (cd build/win32 && ctest --output-on-failure -L dpi) || windows=1
    fi
    echo "   ($((SECONDS - start)) s at $dpi dpi)"
done
[ $native -eq 0 ] && [ $sanitized -eq 0 ] && [ $windows -eq 0 ]
