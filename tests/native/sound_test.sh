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

# The driver writes the stream as a device plays it, 22050 16-bit samples a
# second: its length is the time the program has played.
BYTES_A_SECOND=44100
stream_bytes() { stat -c %s "$OUT/stream.raw" 2>/dev/null || echo 0; }
# played_past BYTES: the stream is longer than BYTES.
played_past() { [ "$(stream_bytes)" -gt "$1" ]; }
# play_for TENTHS WHAT: waits until the program has played that many tenths
# of a second more.
play_for() {
  local until=$(($(stream_bytes) + $1 * BYTES_A_SECOND / 10))
  wait_until 60 played_past "$until" || fail "the stream stopped growing ($2)"
}

start_display 1024 768
start_velmora "$PROGRAM"
main=$(wait_window 60) || fail "no window"
window_geometry "$main"
reach_menu "$OUT" || fail "no menu"
# The tune is 20.2 s long: the menu stays open past its first loop.
play_for 220 "the menu tune"
click_menu "$MENU_SOUND_OFF_UX" "$MENU_SOUND_OFF_UY"   # OFF
play_for 15 "silence"
click_menu "$MENU_START_UX" "$MENU_START_UY"   # START, heard also with the sound off
play_for 15 "START"
escape_and_exit "$OUT"
python3 "$HERE/check_sound.py" "$OUT/stream.raw" "$SOUNDS/menu.wav" "$SOUNDS/start.wav" || fail "the stream is not what was played"
echo "PASS: the menu tune looped, OFF silenced it and START was heard"
