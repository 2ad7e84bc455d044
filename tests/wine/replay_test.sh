#!/usr/bin/env bash
# The Windows program plays the match it recorded, given as the one argument
# as a file opened from the desktop is (its name with a space and letters of
# no one code page): straight into the match, to the frames, trace and last
# picture the recording wrote, then the menu; EXIT ends it.
#   replay_test.sh EXE REPLAY EXPECTED-TRACE
set -u
. "$(dirname "$0")/lib.sh"
MENU_TITLE="ゲームメニュー"
out=$(mktemp -d)
replay="$out/Zoë's match ヴェルモラ.vrp"
cp "$2" "$replay"
start_in "$(dirname "$1")" "$(basename "$1")" --trace "$(winepath -w "$out/trace.txt")" "$(winepath -w "$replay")"
wait_window "$VELMORA_TITLE" 60 >/dev/null || fail "no main window"
# replay_over: the trace is written; fails at once when the program ended first.
replay_over() {
  [ -s "$out/trace.txt" ] && return 0
  running || fail "the program ended during the replay"
  return 1
}
wait_until 170 replay_over || fail "the replay did not end"
diff "$3" "$out/trace.txt" >/dev/null || fail "the replay played differently: $(cat "$out/trace.txt")" \
  "(after a change of the pictures or of the physics, record the match again: tools/record-wine-match.sh)"
echo "ok: the recorded match played to its trace and last picture: $(tr '\n' ' ' <"$out/trace.txt")"
menu=$(wait_output 30 menu_painted "$MENU_TITLE") || fail "no menu after the replay"
exit_by_menu "$MENU_TITLE" "$menu"
rm -rf "$out"
echo "PASS: the Windows program played the recorded match to the bit"
