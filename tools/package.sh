#!/usr/bin/env bash
# Makes the Windows release packages: the ZIP and the NSIS installer,
#   build/package/Velmora-<version>-win64.zip and .exe
# cross-built with MinGW-w64 in Release mode. Installs missing packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh package
cmake -S . -B build/package -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/package --target package
ls -l build/package/Velmora-*-win64.zip build/package/Velmora-*-win64.exe
