#!/usr/bin/env bash
# The native program built for arm64, run under qemu-user with Debian's arm64
# libraries on a virtual display: the English menu, its texts drawn by the
# arm64 font libraries, and the first frame of a match are the test build's
# pixel for pixel (as the amd64 program's are), and the match recorded
# under Wine plays to its trace and last picture. Sound goes to SDL's dummy
# driver. Screenshots stay in $VELMORA_SHOTS (./arm64-native).
#   arm64_test.sh PROGRAM REFERENCE REPLAY EXPECTED-TRACE
# REFERENCE is the test build's first-match.png, with its menu-en.png beside it.
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
REFERENCE=$2
SHOTS=${VELMORA_SHOTS:-$PWD/arm64-native}
mkdir -p "$SHOTS"
export SDL_AUDIODRIVER=dummy
command -v qemu-aarch64 >/dev/null || fail "no qemu-aarch64 (tools/install-deps.sh installs it)"
[ -f "$REFERENCE" ] || fail "no reference frame $REFERENCE"
# The program as the scripts start it: through qemu, whose loader is the one
# of Debian's arm64 C library, finding the arm64 libraries where multiarch
# puts them.
RUN=$SHOTS/velmora-arm64
printf '#!/bin/sh\nexec qemu-aarch64 "%s" "$@"\n' "$(realpath "$PROGRAM")" >"$RUN"
chmod +x "$RUN"

start_display 1024 768
start_velmora "$RUN" en_US.UTF-8
main=$(wait_window 60) || fail "no window"
window_geometry "$main"
[ "$WW"x"$WH" = 600x440 ] || fail "the window is ${WW}x$WH on a 1024 x 768 screen"
reach_menu "$SHOTS" || fail "the menu did not show"
# The menu with its frame at the window's top-left, once it has painted.
MENU_REFERENCE=$(dirname "$REFERENCE")/menu-en.png
menu_same() {
  shot_client "$SHOTS/menu.png" &&
    convert "$SHOTS/menu.png" -crop "$(identify -format '%wx%h' "$MENU_REFERENCE")+0+0" +repage "$SHOTS/menu-only.png" &&
    [ "$(differing_pixels "$SHOTS/menu-only.png" "$MENU_REFERENCE")" = 0 ]
}
wait_until 10 menu_same ||
  fail "the menu differs from the test build's in $(differing_pixels "$SHOTS/menu-only.png" "$MENU_REFERENCE") pixels"
echo "ok: the arm64 program's English menu is the test build's pixel for pixel"
click_control 240 105 75 15
# The first frame stays while the rally waits for START.
wait_until 20 shot_same "$SHOTS/first-match.png" "$REFERENCE" ||
  fail "the first frame of a match differs from the test build's in $(differing_pixels "$SHOTS/first-match.png" "$REFERENCE") pixels"
echo "ok: the arm64 program's first frame of a match is the test build's pixel for pixel"
escape_and_exit "$SHOTS" "the arm64 program"
stop_display

VELMORA_SHOTS=$SHOTS/replay bash "$(dirname "$0")/replay_test.sh" "$RUN" "$3" "$4" || fail "the arm64 program's replay"
echo "PASS: the arm64 program shows the first frame and plays the recorded match to the bit"
