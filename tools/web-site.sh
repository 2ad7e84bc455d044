#!/usr/bin/env bash
# Builds the browser build's site folder in Release mode, PREFIX-web/site: a
# native build in PREFIX-native records the dialogs' texts it draws from, then
# the wasm32-wasi build makes the site. Installs missing packages first.
#   tools/web-site.sh build/play      (as tools/play.sh --web and tools/package.sh do)
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:?usage: tools/web-site.sh PREFIX}
case "$prefix" in /*) ;; *) prefix=$PWD/$prefix ;; esac
tools/install-deps.sh web
cmake -S . -B "$prefix-native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF >/dev/null
ninja -C "$prefix-native" velmora_glyph_atlas
cmake -S . -B "$prefix-web" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_NATIVE_BUILD="$prefix-native" >/dev/null
ninja -C "$prefix-web" velmora_site
