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
menu_start() { menu_button_titled "$MENU_TITLE" "$@"; }  # START is at (277, 112)

client_shot() { import -window root -crop "600x440+$CX+$CY" +repage "$1"; }

# same_after_repaint NAME: holds the frames, then compares the window before and after a full repaint.
same_after_repaint() {
  local n
  poke hold || fail "$1: could not hold the frames"
  sleep 0.5
  client_shot "$SHOTS/$1-shown.png"
  poke repaint || fail "$1: could not ask for a repaint"
  sleep 0.7
  client_shot "$SHOTS/$1-whole.png"
  poke go
  n=$(pixels_differ "$SHOTS/$1-shown.png" "$SHOTS/$1-whole.png")
  [ "$n" = 0 ] || fail "$1: $n pixels differ from the whole back buffer"
  rm -f "$SHOTS/$1-shown.png" "$SHOTS/$1-whole.png"
  echo "ok: $1"
}

start_velmora "$1"
main=$(wait_window "$VELMORA_TITLE" 30) || fail "no main window"
menu=$(reach_menu) || fail "no menu"
client_origin "$main"
menu_start "$menu" 277 112 || fail "START did not close the menu"
sleep 1
same_after_repaint stopped

pointer_click $((CX + 170)) $((CY + 423))
for i in 1 2 3; do
  for _ in 1 2 3; do
    xdotool mousemove $((CX + 100 + RANDOM % 140)) $((CY + 250 + RANDOM % 130))
    sleep 0.3
  done
  same_after_repaint "running-$i"
done

pointer_click $((CX + 170)) $((CY + 423))
sleep 0.5
same_after_repaint paused

menu=$(back_to_menu "$MENU_TITLE") || fail "Escape did not bring back the menu"
menu_start "$menu" 277 112 || fail "START did not close the menu"
sleep 1
same_after_repaint "after-the-menu"

menu=$(back_to_menu "$MENU_TITLE") || fail "Escape did not bring back the menu"
exit_by_menu "$MENU_TITLE" "$menu"
echo "PASS: the window showed what a whole repaint shows at every moment looked at"
