#!/usr/bin/env bash
# Builds a versioned release of the 32-bit Windows programs under build/release/:
#   tempra-VERSION-win32.zip   the programs, skd.exe, the user guide and the licence
#   tempra-VERSION-setup.exe   the same as an NSIS installer with Start-menu
#                              shortcuts, an uninstaller and an entry in the
#                              list of installed programs
# The version is the project's (CMakeLists.txt). Tests are not built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
build=build/release-win32
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTEMPRA_BUILD_TESTS=OFF \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j 2
bash scripts/package.sh "$build" build/release
