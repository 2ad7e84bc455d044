#!/usr/bin/env bash
# Records a match of the real program under Wine, played by a script: it
# starts every round, sweeps the mallet across the lower half so that it
# strikes the puck now and then, and lets both sides score until the match
# ends; then EXIT. The replay and the trace the program wrote at the match's
# end go to OUT.vrp and OUT.trace (the test fixture of every build's playback).
#   tools/record-wine-match.sh build/win/bin/velmora.exe tests/play/replays/wine-match
set -u
cd "$(dirname "$0")/.." || exit 1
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
mkdir -p "$(dirname "$out")"
rm -f "$out.vrp" "$out.trace"
shots=$(mktemp -d)

start_in "$(dirname "$exe")" "$(basename "$exe")" --record "$(winepath -w "$out.vrp")" \
  --trace "$(winepath -w "$out.trace")"
main=$(wait_window "$VELMORA_TITLE" 30) || fail "no main window"
menu=$(reach_menu_titled "$MENU_TITLE") || fail "no menu"
client_origin "$main"
menu_button_titled "$MENU_TITLE" "$menu" 277 112 || fail "START did not close the menu"
for _ in $(seq 1 600); do
  [ -s "$out.trace" ] && break
  if rally_stopped "$shots"; then pointer_click $((CX + 170)) $((CY + 423)); fi
  xdotool mousemove $((CX + 60 + RANDOM % 220)) $((CY + 380))
  sleep 0.25
  xdotool mousemove $((CX + 60 + RANDOM % 220)) $((CY + 240))
  sleep 0.25
done
[ -s "$out.trace" ] || fail "the match did not end"
menu=$(wait_window "$MENU_TITLE" 15) || fail "no menu after the match"
sleep 1.5
exit_by_menu "$MENU_TITLE" "$menu"
rm -rf "$shots"
cat "$out.trace"
velmora_wine_stop
