#!/usr/bin/env bash
# Installs what the build and the tests need, only when it is missing.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in cmake g++ make googletest libgtest-dev libbenchmark-dev g++-mingw-w64-i686-posix \
         wine wine64 wine32:i386 xvfb fonts-wine; do
    have_pkg "$p" || need+=("$p")
done
# The release packages and their test: zip and the NSIS installer compiler.
for p in zip unzip nsis; do have_pkg "$p" || need+=("$p"); done
((${#need[@]})) || exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${need[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
