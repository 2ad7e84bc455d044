#!/usr/bin/env bash
# Builds Velmora if needed and starts it: on Linux the native program (SDL2),
# with --wine the Windows program under Wine; on Windows (Git Bash or MSYS2)
# the Windows program; with --web the browser build, served on 127.0.0.1.
# Installs missing Debian packages.
#   tools/play.sh          tools/play.sh --wine          tools/play.sh --web
set -euo pipefail
cd "$(dirname "$0")/.."

case "$(uname -s)" in
  MINGW*|MSYS*|CYGWIN*)
    cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF
    cmake --build build/play --config Release --target velmora velmora_data
    # Single-configuration generators put it in bin/, Visual Studio in bin/Release/.
    for exe in build/play/bin/velmora.exe build/play/bin/Release/velmora.exe; do
      [ -f "$exe" ] && cd "$(dirname "$exe")" && exec ./velmora.exe
    done
    echo "velmora.exe was not built" >&2
    exit 1
    ;;
esac

# The site on a free port of this machine only; the address is printed and
# opened where a desktop browser is at hand. Ctrl+C ends the server.
if [ "${1:-}" = "--web" ]; then
  tools/web-site.sh build/play
  node tools/web-serve.mjs build/play-web/site | while read -r line; do
    echo "Velmora is served at $line"
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null 2>&1; then
      xdg-open "$line" >/dev/null 2>&1 || true
    fi
  done
  exit 0
fi

if [ "$(uname -s)" = Linux ] && [ "${1:-}" != "--wine" ]; then
  tools/install-deps.sh native
  cmake -S . -B build/play-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF \
    -DVELMORA_NATIVE_PROGRAM=ON >/dev/null
  ninja -C build/play-native velmora velmora_data
  exec build/play-native/bin/velmora
fi

tools/install-deps.sh play
cmake -S . -B build/play -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_TESTS=OFF >/dev/null
ninja -C build/play velmora velmora_data
# On a desktop the game opens on the user's own display; without one, on a
# virtual display (see tools/wine-env.sh).
# shellcheck source=tools/wine-env.sh
. tools/wine-env.sh "${WINEPREFIX:-$HOME/.velmora-wine}"
status=0
(cd build/play/bin && wine velmora.exe) || status=$?
velmora_wine_stop
exit $status
