#!/usr/bin/env bash
# Sound heard: the native program with SDL's disk audio driver writes what a
# player would hear. The menu tune plays and loops while the menu is open,
# OFF silences it, START plays its sound; check_sound.py compares the written
# stream with the WAVE resources.
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
HERE=$(cd "$(dirname "$0")" && pwd)
SOUNDS=$HERE/../../res/sounds
PICTURES=$HERE/../../res/pictures
OUT=${VELMORA_SHOTS:-$PWD/sound-native}
mkdir -p "$OUT"
rm -f "$OUT/stream.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$OUT/stream.raw

menu_shows() {
  shot_client "$OUT/menu.png"
  convert "$PICTURES/sprites.bmp" -crop 64x64+256+0 +repage -alpha off "$OUT/portrait.png"
  convert "$OUT/menu.png" -crop "64x64+$(menu_x 15)+$(menu_y 25)" +repage "$OUT/menu-portrait.png"
  [ "$(differing_pixels "$OUT/portrait.png" "$OUT/menu-portrait.png")" = 0 ]
}

start_display 1024 768
start_velmora "$PROGRAM"
main=$(wait_window 20) || fail "no window"
window_geometry "$main"
shown=no
for _ in $(seq 1 40); do
  menu_shows && { shown=yes; break; }
  click_client 300 330
  sleep 0.3
done
[ "$shown" = yes ] || fail "no menu"
# The tune is 20.2 s long: the menu stays open past its first loop.
sleep 22
click_control 185 121 29 10   # OFF
sleep 1.5
click_control 240 105 75 15   # START, heard also with the sound off
sleep 1.5
xdotool key Escape
for _ in $(seq 1 30); do menu_shows && break; sleep 0.3; done
click_control 240 125 75 15   # EXIT
rc=$(wait_exit 15) || fail "EXIT did not end the program"
[ "$rc" = 0 ] || fail "exit code $rc"
python3 "$HERE/check_sound.py" "$OUT/stream.raw" "$SOUNDS/menu.wav" "$SOUNDS/start.wav" || fail "the stream is not what was played"
echo "PASS: the menu tune looped, OFF silenced it and START was heard"
