#!/usr/bin/env bash
# Makes the release packages: the Windows ZIP and the NSIS installer,
#   build/package/Velmora-<version>-win64.zip and .exe, and the web site,
#   build/package/Velmora-<version>-web.zip,
# cross-built with MinGW-w64 in Release mode. Installs missing packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh package
cmake -S . -B build/package -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/package --target package
ls -l build/package/Velmora-*-win64.zip build/package/Velmora-*-win64.exe

# The web build's site folder as a ZIP, for any static web host.
tools/web-site.sh build/package
version=$(sed -nE 's/^project\(Velmora VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
web_zip=$PWD/build/package/Velmora-$version-web.zip
rm -rf build/package-web/Velmora-web "$web_zip"
cp -r build/package-web/site build/package-web/Velmora-web
(cd build/package-web && cmake -E tar cf "$web_zip" --format=zip Velmora-web)
ls -l "$web_zip"
