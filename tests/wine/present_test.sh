#!/usr/bin/env bash
# The real program under Wine: at moments of a short game (a stopped rally, a
# running one, a paused one, a new match after the menu) its frames are held
# and what the window shows is compared with what it shows once it has
# repainted everything. Screenshots of a difference stay in $VELMORA_SHOTS.
#   present_test.sh velmora.exe window_poke.exe
set -u
. "$(dirname "$0")/lib.sh"
POKE=$2
SHOTS=${VELMORA_SHOTS:-$PWD/present-wine}
mkdir -p "$SHOTS"
MENU_TITLE="ゲームメニュー"

poke() { wine "$POKE" "$1" </dev/null >/dev/null 2>&1; }

reach_menu() { reach_menu_titled "$MENU_TITLE"; }
menu_start() { menu_button_titled "$MENU_TITLE" "$@"; }

# same_after_repaint NAME: holds the frames, then compares the window before
# and after a full repaint. Both pokes return once the program has handled
# them; what it drew then shows on the screen once it has settled.
same_after_repaint() {
  local n
  poke hold || fail "$1: could not hold the frames"
  wait_settled 10 "$SHOTS/$1-shown.png" "600x440+$CX+$CY" || fail "$1: the window did not settle"
  poke repaint || fail "$1: could not ask for a repaint"
  wait_settled 10 "$SHOTS/$1-whole.png" "600x440+$CX+$CY" || fail "$1: the window did not settle after the repaint"
  poke go
  n=$(pixels_differ "$SHOTS/$1-shown.png" "$SHOTS/$1-whole.png")
  [ "$n" = 0 ] || fail "$1: $n pixels differ from the whole back buffer"
  rm -f "$SHOTS/$1-shown.png" "$SHOTS/$1-whole.png"
  echo "ok: $1"
}

start_velmora "$1"
main=$(wait_window "$VELMORA_TITLE" 60) || fail "no main window"
menu=$(reach_menu) || fail "no menu"
client_origin "$main"
menu_start "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
wait_until 10 rally_stopped || fail "START did not begin a match"
same_after_repaint stopped

pointer_click $((CX + START_X)) $((CY + START_Y))
for i in 1 2 3; do
  for _ in 1 2 3; do
    xdotool mousemove $((CX + 100 + RANDOM % 140)) $((CY + 250 + RANDOM % 130))
    sleep 0.3 # the player's pace, not a wait
  done
  same_after_repaint "running-$i"
done

# A goal may have stopped the rally already, or just before the click, which
# then starts the next round: START/PAUSE is clicked until the rally stands.
pause_rally() {
  for _ in 1 2 3; do
    rally_stopped && return 0
    pointer_click $((CX + START_X)) $((CY + START_Y))
    wait_until 3 rally_stopped && return 0
  done
  return 1
}
pause_rally || fail "START/PAUSE did not pause the rally"
same_after_repaint paused

menu=$(back_to_menu "$MENU_TITLE") || fail "Escape did not bring back the menu"
menu_start "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
wait_until 10 rally_stopped || fail "START did not begin a match"
same_after_repaint "after-the-menu"

menu=$(back_to_menu "$MENU_TITLE") || fail "Escape did not bring back the menu"
exit_by_menu "$MENU_TITLE" "$menu"
echo "PASS: the window showed what a whole repaint shows at every moment looked at"
