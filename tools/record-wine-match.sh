#!/usr/bin/env bash
# Records anew the match that every build's playback test plays: the Windows
# program under Wine, played by a script, starts every round, sweeps the
# mallet across the lower half so that it strikes the puck now and then, and
# lets both sides score until the match ends; then EXIT. The program plays the
# recording back once, and only a recording that plays to the trace it wrote
# replaces the old one, both files at once.
#
# Run it after any change of the pictures (the main screen and the sprite
# sheet share one colour table, so any of them moves the match's last picture
# and its hash), of the physics, the speeds, the opponents or the rounds (the
# recorded input then plays another match), and commit both files.
#   tools/record-wine-match.sh           builds build/win, replaces tests/play/replays/wine-match.{vrp,trace}
#   tools/record-wine-match.sh EXE OUT   records with that program into OUT.vrp and OUT.trace
set -u
cd "$(dirname "$0")/.." || exit 1
if [ $# = 0 ]; then
  cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >/dev/null && ninja -C build/win velmora velmora_data || exit 1
  set -- build/win/bin/velmora.exe tests/play/replays/wine-match
fi
exe=$(realpath "$1")
out=$(realpath -m "$2")
# The last picture of the match shows the rink of its last round: a program
# without the round files beside it would record a picture no complete
# program plays back to.
for round_file in data/data*.dat; do
  cmp -s "$round_file" "$(dirname "$exe")/$(basename "$round_file")" ||
    { echo "FAIL: $(basename "$round_file") is not beside $exe: build the whole program (ninja -C build/win)" >&2; exit 1; }
done
# shellcheck source=tools/wine-env.sh
. tools/wine-env.sh "$PWD/build/wine-prefix"
export VELMORA_WINE_LANG=ja_JP.UTF-8
. tests/wine/lib.sh
MENU_TITLE="ゲームメニュー"
work=$(mktemp -d)
trap 'rm -rf "$work"; velmora_wine_stop' EXIT

# The match, recorded into $work.
start_in "$(dirname "$exe")" "$(basename "$exe")" --record "$(winepath -w "$work/match.vrp")" \
  --trace "$(winepath -w "$work/match.trace")"
main=$(wait_window "$VELMORA_TITLE" 60) || fail "no main window"
menu=$(reach_menu_titled "$MENU_TITLE") || fail "no menu"
client_origin "$main"
menu_button_titled "$MENU_TITLE" "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
wait_until 10 rally_stopped || fail "START did not begin a match"
for _ in $(seq 1 600); do
  [ -s "$work/match.trace" ] && break
  if rally_stopped; then pointer_click $((CX + START_X)) $((CY + START_Y)); fi
  xdotool mousemove $((CX + 60 + RANDOM % 220)) $((CY + 380))
  sleep 0.25 # a stroke's pace, not a wait
  xdotool mousemove $((CX + 60 + RANDOM % 220)) $((CY + 240))
  sleep 0.25 # a stroke's pace, not a wait
done
[ -s "$work/match.trace" ] || fail "the match did not end"
menu=$(wait_output 30 menu_painted "$MENU_TITLE") || fail "no menu after the match"
exit_by_menu "$MENU_TITLE" "$menu" "the recording"
echo "recorded: $(tr '\n' ' ' <"$work/match.trace")"

# The recording played back: the same trace, or the old fixture stays.
replay_over() {
  [ -s "$work/replay.trace" ] && return 0
  running || fail "the program ended during the playback"
  return 1
}
start_in "$(dirname "$exe")" "$(basename "$exe")" --replay "$(winepath -w "$work/match.vrp")" \
  --trace "$(winepath -w "$work/replay.trace")"
wait_until 170 replay_over || fail "the playback did not end"
diff "$work/match.trace" "$work/replay.trace" >/dev/null ||
  fail "the playback ended differently: $(tr '\n' ' ' <"$work/replay.trace"); $out is left as it was"
menu=$(wait_output 30 menu_painted "$MENU_TITLE") || fail "no menu after the playback"
exit_by_menu "$MENU_TITLE" "$menu" "the playback"

# Both files whole beside the old ones, then each put in its place.
mkdir -p "$(dirname "$out")" &&
  cp "$work/match.vrp" "$out.vrp.new" && cp "$work/match.trace" "$out.trace.new" &&
  mv "$out.vrp.new" "$out.vrp" && mv "$out.trace.new" "$out.trace" || fail "cannot write $out.vrp and $out.trace"
echo "ok: $out.vrp and $out.trace replaced: commit both"
