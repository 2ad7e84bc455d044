#!/usr/bin/env bash
# The pointer outside the native window: while the program has the focus the
# game reads the cursor where it is, past the window's edge, as the Windows
# build does, not at the last pixel inside. The replay of the match keeps the
# cursor of every frame: it must hold the point outside.
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
OUT=${VELMORA_SHOTS:-$PWD/pointer-native}
mkdir -p "$OUT"
export SDL_AUDIODRIVER=dummy
RECORD=$OUT/outside.vrp
rm -f "$RECORD"

start_display 1024 768
native_recorded_rally "$PROGRAM" "$RECORD" "$OUT"

# Past the bottom-right corner, 20 and 30 pixels outside: the mallet goes as
# far as the rink lets it, to its bottom-right corner.
OUTSIDE_X=620 OUTSIDE_Y=470
pointer_to $((WX + OUTSIDE_X)) $((WY + OUTSIDE_Y))
wait_until 10 shot_shows "$OUT/corner.png" "$FRAME_MALLET" 288 373 || fail "the mallet did not go to the rink's corner"
escape_and_exit "$OUT" "after the pointer was outside"

python3 - "$RECORD" "$OUTSIDE_X" "$OUTSIDE_Y" <<'PY' || fail "the match did not see the cursor outside the window"
import struct, sys
data = open(sys.argv[1], 'rb').read()
want = (int(sys.argv[2]), int(sys.argv[3]))
frames = struct.unpack_from('<I', data, 16)[0]
cursors = [struct.unpack_from('<ii', data, 40 + 9 * i) for i in range(frames)]
print('frames at the point outside:', cursors.count(want), '; farthest right and down:', max(cursors))
sys.exit(0 if want in cursors else 1)
PY
echo "PASS: the game reads the cursor outside the window where it is"
