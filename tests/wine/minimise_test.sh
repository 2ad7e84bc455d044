#!/usr/bin/env bash
# The real program minimised during a running rally through its own system
# menu (Alt+Space, then Minimize) and restored some seconds later: the rink,
# the score lamps and the round are as they were, although the pointer moved
# over the player's half meanwhile and the computer had time to score; once the
# window is active again the rally goes on and the mallet comes to the pointer.
# Screenshots stay in $VELMORA_SHOTS (./minimise-wine).
#   minimise_test.sh velmora.exe window_poke.exe
set -u
. "$(dirname "$0")/lib.sh"
POKE=$2
SHOTS=${VELMORA_SHOTS:-$PWD/minimise-wine}
mkdir -p "$SHOTS"
MINIMISED_SECONDS=6

poke() { wine "$POKE" "$1" </dev/null >/dev/null 2>&1; }
iconic() { poke iconic; [ $? = 10 ]; }
not_iconic() { poke iconic; [ $? = 11 ]; }

# Paints the menu's rectangle black in a screenshot, which is then cut to the
# client area as OUT: the part of the field the menu hid is left out of the
# comparison.
masked_client() {  # shot menu-geometry out
  local w h x y
  IFS='x+' read -r w h x y <<<"$2"
  convert "$1" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" \
    -crop "600x440+$CX+$CY" +repage "$3"
}

# pixels_differ_in A B W H X Y: differing pixels of a rectangle of two pictures.
pixels_differ_in() {
  local tmp n
  tmp=$(mktemp -d)
  convert "$1" -crop "${3}x${4}+${5}+${6}" +repage "$tmp/a.png"
  convert "$2" -crop "${3}x${4}+${5}+${6}" +repage "$tmp/b.png"
  n=$(pixels_differ "$tmp/a.png" "$tmp/b.png")
  rm -rf "$tmp"
  echo "$n"
}

start_velmora "$1"
main=$(wait_window "$VELMORA_TITLE" 60) || fail "no main window"
menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "no menu"
client_origin "$main"
menu_button_titled "$MENU_TITLE_PART" "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
wait_until 10 rally_stopped || fail "START did not begin a match"

# START/PAUSE starts the rally; a stroke up the rink sets the puck moving, and
# the pointer rests low in the player's half.
pointer_click $((CX + START_X)) $((CY + START_Y))
pointer_to $((CX + 160)) $((CY + 400))
sleep 0.5 # a stroke's pace, not a wait
pointer_to $((CX + 160)) $((CY + 150))
sleep 0.3 # a stroke's pace, not a wait
pointer_to $((CX + 100)) $((CY + 400))
sleep 0.3 # a stroke's pace, not a wait

# While the system menu is open its own message loop runs instead of the
# program's, so no frame runs between this screenshot and the minimise.
# The last frame shown before it: two pictures of the screen alike.
xdotool key alt+space
geom=$(system_menu) || fail "Alt+Space did not open the system menu"
wait_settled 10 "$SHOTS/before.png" || fail "the screen did not settle with the system menu open"
xdotool key n
wait_until 10 iconic || fail "the system menu's Minimize did not minimise the window"
echo "ok: minimised through the system menu during a running rally"

# Frames that ran now would bring the mallet to the pointer's new place. The
# time minimised is what the test is about: the computer could score in it.
pointer_to $((CX + 250)) $((CY + 300))
sleep "$MINIMISED_SECONDS" # the time minimised, not a wait
iconic || fail "the window did not stay minimised"

# Restored without being activated, with the frames held, the window shows the
# state the rally was restored with.
poke hold || fail "could not hold the frames"
poke restore || fail "could not restore the window"
wait_until 10 not_iconic || fail "the window was not restored"
masked_client "$SHOTS/before.png" "$geom" "$SHOTS/before-field.png"
# The window repaints once restored, with the frames held: a picture that
# differs from the one before may be one it has not finished, so it is
# looked at until it is the same, and checked after.
restored_as_before() {
  import -window root "$SHOTS/restored.png"
  masked_client "$SHOTS/restored.png" "$geom" "$SHOTS/restored-field.png"
  [ "$(pixels_differ "$SHOTS/before-field.png" "$SHOTS/restored-field.png")" = 0 ]
}
wait_until 10 restored_as_before
n=$(pixels_differ_in "$SHOTS/before-field.png" "$SHOTS/restored-field.png" 270 440 330 0)
[ "$n" = 0 ] || fail "the score lamps or the round changed while minimised ($n side panel pixels differ)"
n=$(pixels_differ_in "$SHOTS/before-field.png" "$SHOTS/restored-field.png" 330 440 0 0)
[ "$n" = 0 ] || fail "the puck or a mallet moved while minimised ($n rink pixels differ)"
echo "ok: after ${MINIMISED_SECONDS} s minimised the rink, the score and the round are as they were"

# Active again, the rally goes on from there: the mallet comes to the pointer.
poke go || fail "could not let the frames go on"
mallet_comes_to $((CX + 250)) $((CY + 300)) 10 || fail "after the restore the mallet did not come to the pointer"
echo "ok: restored and active, the rally goes on and the mallet follows the pointer"

menu=$(escape_to_menu "$MENU_TITLE_PART") || fail "Escape did not bring back the menu"
exit_by_menu "$MENU_TITLE_PART" "$menu"
rm -f "$SHOTS"/*-field.png
echo "PASS: minimised and restored during a rally, the game stood still and then went on"
