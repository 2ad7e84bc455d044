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
OUT=${VELMORA_SHOTS:-$PWD/sound-native}
mkdir -p "$OUT"
rm -f "$OUT/stream.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$OUT/stream.raw

start_display 1024 768
start_velmora "$PROGRAM"
main=$(wait_window 20) || fail "no window"
window_geometry "$main"
shown=no
for _ in $(seq 1 40); do
  menu_shows "$OUT" && { shown=yes; break; }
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
escape_and_exit "$OUT"
python3 "$HERE/check_sound.py" "$OUT/stream.raw" "$SOUNDS/menu.wav" "$SOUNDS/start.wav" || fail "the stream is not what was played"
echo "PASS: the menu tune looped, OFF silenced it and START was heard"
