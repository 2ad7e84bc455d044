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

pointer_click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.3
  xdotool click 1
}

menu_start() {  # START at (277, 112) of the menu's 319 x 151 dialog units
  local menu=$1 info mx my mw mh
  for _ in 1 2 3; do
    info=$(xwininfo -id "$menu")
    mx=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
    my=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
    mw=$(echo "$info" | awk '/Width:/ {print $2}')
    mh=$(echo "$info" | awk '/Height:/ {print $2}')
    pointer_click $((mx + $2 * mw / 319)) $((my + $3 * mh / 151))
    sleep 1
    [ -n "$(find_window "$MENU_TITLE")" ] || return 0
  done
  return 1
}

reach_menu() {
  local menu
  for _ in $(seq 1 60); do
    menu=$(find_window "$MENU_TITLE")
    [ -n "$menu" ] && { sleep 1; echo "$menu"; return 0; }
    xdotool mousemove 512 384 click 1 2>/dev/null
    sleep 0.5
  done
  return 1
}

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
  n=$(compare -metric AE "$SHOTS/$1-shown.png" "$SHOTS/$1-whole.png" null: 2>&1)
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

xdotool key Escape
menu=$(wait_window "$MENU_TITLE" 10) || fail "Escape did not bring back the menu"
sleep 1.5
menu_start "$menu" 277 112 || fail "START did not close the menu"
sleep 1
same_after_repaint "after-the-menu"

xdotool key Escape
menu=$(wait_window "$MENU_TITLE" 10) || fail "Escape did not bring back the menu"
sleep 1.5
menu_start "$menu" 277 132
rc=$(wait_exit 15) || fail "EXIT did not end the program"
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS: the window showed what a whole repaint shows at every moment looked at"
