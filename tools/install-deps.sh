#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Velmora need,
# when any of them is missing. Needs root (or sudo) only when it installs.
#   tools/install-deps.sh          everything (build, Wine, tests, fuzzing)
#   tools/install-deps.sh play     only what playing under Wine needs
#   tools/install-deps.sh native   only what building and playing the native program needs
#   tools/install-deps.sh package  only what making the release packages needs
#   tools/install-deps.sh web      only what building and serving the web build needs
set -euo pipefail

PLAY_PACKAGES="cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 xvfb x11-utils fonts-ipafont"
PACKAGE_PACKAGES="cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis"
TEST_PACKAGES="$PLAY_PACKAGES nsis unzip locales python3 g++ clang pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev clang-format xdotool imagemagick procps openbox lintian shellcheck g++-aarch64-linux-gnu qemu-user"

# The native program: the resource compiler comes with the MinGW binutils.
NATIVE_PACKAGES="cmake ninja-build g++ binutils-mingw-w64-x86-64 pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev fonts-ipafont"
# The web build: clang 19 for wasm32-wasi with its C and C++ libraries, LLVM's
# archiver, binaryen's optimiser, sox for the waves as FLAC, and the native build
# for the dialogs' texts; node and Debian's headless Chromium serve and test it.
WEB_PACKAGES="$NATIVE_PACKAGES clang-19 lld-19 llvm libclang-rt-19-dev-wasm32 libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 wasi-libc binaryen sox nodejs chromium-headless-shell"
TEST_PACKAGES="$TEST_PACKAGES $WEB_PACKAGES"
# The native program for arm64, cross-built against Debian's arm64 packages
# installed beside the amd64 ones (dpkg's foreign architecture arm64, added
# below) and run under qemu-user.
ARM64_PACKAGES="g++-aarch64-linux-gnu qemu-user libsdl2-dev:arm64 libsdl2-ttf-dev:arm64 libfontconfig-dev:arm64 libpng-dev:arm64"
# How a desktop sees the installed program: the replay type, the desktop
# entry that opens it and the AppStream metadata.
DESKTOP_PACKAGES="appstream shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl"
TEST_PACKAGES="$TEST_PACKAGES $ARM64_PACKAGES $DESKTOP_PACKAGES"
# The release packages: the Windows ones, and the Debian packages for amd64
# and arm64 with their checks.
PACKAGE_PACKAGES="$PACKAGE_PACKAGES $NATIVE_PACKAGES $ARM64_PACKAGES lintian appstream"
# The page's test in a second browser, where the system has the package
# (Debian does; elsewhere Firefox may come only as a snap): without it that
# test is skipped.
OPTIONAL_TEST_PACKAGES="firefox-esr"

packages=$TEST_PACKAGES
[ "${1:-}" = "play" ] && packages=$PLAY_PACKAGES
[ "${1:-}" = "native" ] && packages=$NATIVE_PACKAGES
[ "${1:-}" = "package" ] && packages=$PACKAGE_PACKAGES
[ "${1:-}" = "web" ] && packages=$WEB_PACKAGES

# The Wine checks run the program in Japanese, English and German: those
# locales must exist, or Wine cannot even name files outside ASCII.
test_locales_missing() {
  [ "$packages" = "$TEST_PACKAGES" ] || return 1
  local l
  for l in ja_JP en_US de_DE; do locale -a 2>/dev/null | grep -qx "$l.utf8" || return 0; done
  return 1
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=""
for p in $packages; do
  installed "$p" || missing="$missing $p"
done
# Debian's nodejs comes without npm, which is a package of its own there.
case " $packages " in
  *" nodejs "*) command -v npm >/dev/null 2>&1 || missing="$missing npm" ;;
esac
optional=""
if [ "$packages" = "$TEST_PACKAGES" ]; then
  for p in $OPTIONAL_TEST_PACKAGES; do installed "$p" || optional="$optional $p"; done
fi
if [ -z "$missing" ] && [ -z "$optional" ] && ! test_locales_missing; then exit 0; fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
elif [ -z "$missing" ] && ! test_locales_missing; then
  echo "note: not installed, which needs root:$optional; the tests that use it are skipped"
  exit 0
else
  echo "These Debian packages are missing and installing them needs root:$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
case " $missing " in
  *":arm64 "*) dpkg --print-foreign-architectures | grep -qx arm64 || $SUDO dpkg --add-architecture arm64 ;;
esac
# Another install on the machine (a second test run) holds the package lock
# for a while: wait for it rather than fail.
lock_wait=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${lock_wait[@]}" update -q
for p in $optional; do
  if apt-cache show "$p" >/dev/null 2>&1; then
    missing="$missing $p"
  else
    echo "note: this system has no package $p; the tests that use it are skipped"
  fi
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  # shellcheck disable=SC2086
  $SUDO apt-get "${lock_wait[@]}" install -y -q --no-install-recommends $missing
fi
if test_locales_missing; then
  for l in ja_JP en_US de_DE; do $SUDO sed -i "s/^# *\($l.UTF-8 UTF-8\)/\1/" /etc/locale.gen; done
  $SUDO locale-gen
fi
