#!/usr/bin/env bash
# The X display going away in a running match: the program saves the match
# as the last match and the replay being recorded, as closing its window or
# SIGTERM does, says so in one line and ends; both files are whole replays.
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
OUT=${VELMORA_SHOTS:-$PWD/display-lost-native}
mkdir -p "$OUT"
export SDL_AUDIODRIVER=dummy
RECORD=$OUT/lost.vrp
LAST=$XDG_DATA_HOME/Velmora/last-match.vrp
rm -f "$RECORD" "$LAST"

start_display 1024 768
native_recorded_rally "$PROGRAM" "$RECORD" "$OUT"

kill "$VELMORA_XVFB_PID"
wait "$VELMORA_XVFB_PID" 2>/dev/null
VELMORA_XVFB_PID=""
rc=$(wait_exit 30) || fail "the program did not end when its display went away"
grep -q "XIO" "$VELMORA_RC.log" && fail "Xlib ended the program: $(cat "$VELMORA_RC.log")"
grep -q "the display went away" "$VELMORA_RC.log" || fail "no word of the display going away"
[ "$rc" = 1 ] || fail "exit code $rc when the display went away"

# whole_replay FILE: the header's frames are the file's, every frame's latches
# are the two known bits, and there are frames.
whole_replay() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
ok = len(data) >= 40 and data[:8] == b'VLMRPLAY' and struct.unpack_from('<H', data, 8)[0] == 1
frames = struct.unpack_from('<I', data, 16)[0] if ok else 0
ok = ok and frames > 0 and len(data) == 40 + 9 * frames
ok = ok and all(data[40 + 9 * i + 8] & ~3 == 0 for i in range(frames))
print(sys.argv[1].rsplit('/', 1)[-1], len(data), 'bytes,', frames, 'frames')
sys.exit(0 if ok else 1)
PY
}
[ -f "$RECORD" ] || fail "the replay being recorded was not saved"
[ -f "$LAST" ] || fail "the last match was not kept"
whole_replay "$RECORD" || fail "the replay saved is not a whole replay"
whole_replay "$LAST" || fail "the last match kept is not a whole replay"
cmp -s "$RECORD" "$LAST" || fail "the two files differ"
echo "PASS: with the display gone the match was saved whole, twice, and the program ended"
