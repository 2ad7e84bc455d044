#!/usr/bin/env bash
# The native program plays the match recorded under Wine, given as the one
# argument as a file opened from the desktop is (its name with a space and
# Japanese letters): straight into the match, to the trace and last picture
# the recording wrote, then the menu; EXIT ends it.
#   replay_test.sh PROGRAM REPLAY EXPECTED-TRACE
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
OUT=${VELMORA_SHOTS:-$PWD/replay-native}
mkdir -p "$OUT"
rm -f "$OUT/trace.txt"
REPLAY="$OUT/a match ヴェルモラ.vrp"
cp "$2" "$REPLAY"
start_display 1024 768

VELMORA_RC=$(mktemp)
rm -f "$VELMORA_RC"
(SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$OUT/data "$PROGRAM" --trace "$OUT/trace.txt" "$REPLAY" \
  </dev/null >"$VELMORA_RC.log" 2>&1; echo $? >"$VELMORA_RC") &
VELMORA_PID=$!
main=$(wait_window 60) || fail "no window"
window_geometry "$main"
# replay_over: the trace is written; fails at once when the program ended first.
replay_over() {
  [ -s "$OUT/trace.txt" ] && return 0
  [ -s "$VELMORA_RC" ] && fail "the program ended during the replay: $(cat "$VELMORA_RC.log")"
  return 1
}
# A frame at least every 21 ms: the match takes its recorded time and more under load.
wait_until 200 replay_over || fail "the replay did not end"
diff "$3" "$OUT/trace.txt" >/dev/null || fail "the replay played differently: $(cat "$OUT/trace.txt")" \
  "(after a change of the pictures or of the physics, record the match again: tools/record-wine-match.sh)"
echo "ok: the recorded match played to its trace and last picture: $(tr '\n' ' ' <"$OUT/trace.txt")"
wait_menu "$OUT" || fail "no menu after the replay"
exit_by_menu "after the replay"
echo "PASS: the native program played the recorded match to the bit"
