#!/usr/bin/env bash
# Makes the release packages: the Windows ZIP and the NSIS installer,
#   build/package/Velmora-<version>-win64.zip and .exe, the native program's
#   Debian packages for amd64 and arm64, build/package/velmora_<version>_amd64.deb
#   and _arm64.deb, and the web site,
#   build/package/Velmora-<version>-web.zip (the site's files in Velmora-<version>-web/,
#   with a read-me on hosting it and the licence),
# all in Release mode. Installs missing packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh package
cmake -S . -B build/package -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/package --target package
ls -l build/package/Velmora-*-win64.zip build/package/Velmora-*-win64.exe

# The Debian packages: this machine's build, and the arm64 one cross-built
# against Debian's arm64 packages (tools/install-deps.sh adds them).
for arch in amd64 arm64; do
  toolchain=()
  [ "$arch" = arm64 ] && toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)
  # Only the program and what it installs: the build's tools do not run on arm64.
  cmake -S . -B "build/package-$arch" -G Ninja "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_BUILD_TESTS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
  ninja -C "build/package-$arch" velmora velmora_packaging
  (cd "build/package-$arch" && cpack -G DEB -B "$PWD/deb" >/dev/null)
  mv -f "build/package-$arch"/deb/velmora_*_"$arch".deb build/package/
done
ls -l build/package/velmora_*.deb

# The web build's site folder as a ZIP, for any static web host.
tools/web-site.sh build/package
version=$(sed -nE 's/^project\(Velmora VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
ls -l "$(packaging/web/make-zip.sh build/package-web/site "$version" build/package)"
