#!/usr/bin/env bash
# The real program's fullscreen: F11 during a match makes the window cover the
# screen, the picture at the largest whole scale that fits it, centred, black
# around; a click on START where the picture shows it starts the rally and the
# mallet comes to the pointer. Alt+Enter gives the window back at its place and
# size, and switches to fullscreen again; F11 ends it. Both switch in the menu
# too, which follows the picture and stays open. EXIT ends the program
# with exit code 0. The screenshots stay in $VELMORA_SHOTS (./fullscreen-wine).
#   fullscreen_test.sh velmora.exe
set -u
. "$(dirname "$0")/lib.sh"
SHOTS=${VELMORA_SHOTS:-$PWD/fullscreen-wine}
mkdir -p "$SHOTS"

read -r SW SH < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
S=$((SW / 600 < SH / 440 ? SW / 600 : SH / 440))
[ "$S" -ge 1 ] || S=1
OX=$(((SW - 600 * S) / 2)) OY=$(((SH - 440 * S) / 2))

# wait_geometry WINDOW W H X Y: true once the window's client area is W x H at X, Y.
placed() {
  local X Y W H
  geometry "$1" && [ "$W" = "$2" ] && [ "$H" = "$3" ] && [ "$X" = "$4" ] && [ "$Y" = "$5" ] && return 0
  echo "${W}x${H} at $X,$Y" >"$SHOTS/placed.txt"
  return 1
}
wait_geometry() {
  wait_until 10 placed "$@" && return 0
  echo "the window is $(cat "$SHOTS/placed.txt")" >&2
  return 1
}

# black SHOT W H X Y: true when that rectangle of the screenshot is all black.
black() {
  local tmp n
  tmp=$(mktemp -d)
  convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -alpha off "$tmp/a.png"
  convert -size "${2}x${3}" xc:black "$tmp/b.png"
  n=$(pixels_differ "$tmp/a.png" "$tmp/b.png")
  rm -rf "$tmp"
  [ "$n" = 0 ]
}

# shows_start SHOT: true when the START label shows under the rink at the
# fullscreen picture's place and scale.
shows_start() {
  shows_made "$1" $((OX + LABEL_X * S)) $((OY + LABEL_Y * S)) main_picture "$LABEL_X" "$LABEL_Y" "$LABEL_W" "$LABEL_H" "$S"
}
shot_shows_start() { import -window root "$1" && shows_start "$1"; }

start_velmora "$1"
main=$(wait_window "$VELMORA_TITLE" 60) || fail "no main window"
menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "no menu"
menu_button_titled "$MENU_TITLE_PART" "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
geometry "$main"
WX=$X WY=$Y WW=$W WH=$H CX=$X CY=$Y
wait_until 10 rally_stopped || fail "START did not begin a match"
# Without a window manager the keys go to the window under the pointer: it
# rests on the rink's rail, where nothing reacts to it.
pointer_to $((WX + 4)) $((WY + 4))

xdotool key F11
wait_geometry "$main" "$SW" "$SH" 0 0 || fail "F11 did not make the window cover the ${SW}x${SH} screen"
# The picture comes with the repaint that follows.
wait_until 10 shot_shows_start "$SHOTS/fullscreen.png" || fail "the picture is not at $OX,$OY at ${S}x"
{ black "$SHOTS/fullscreen.png" "$OX" "$SH" 0 0 && black "$SHOTS/fullscreen.png" "$SW" "$OY" 0 0 &&
  black "$SHOTS/fullscreen.png" "$OX" "$SH" $((OX + 600 * S)) 0 &&
  black "$SHOTS/fullscreen.png" "$SW" "$OY" 0 $((OY + 440 * S)); } || fail "not black around the picture"
echo "ok: F11 covers the ${SW}x${SH} screen, the picture at ${S}x at $OX,$OY, black around"

# START at its place in the picture, then the pointer low in the player's half:
# the mallet's sprite comes to it less 16 or 17 picture pixels.
pointer_click $((OX + START_X * S)) $((OY + START_Y * S))
pointer_to $((OX + 250 * S)) $((OY + 300 * S))
read -r fx fy fw fh <<<"$FRAME_MALLET"
sprite_frame "$fx" "$fy" "$fw" "$fh" "$S" "$SHOTS/mallet.png"
mallet_in_fullscreen() {
  local dx dy
  import -window root "$SHOTS/fullscreen-rally.png"
  for dx in "$MALLET_REACH" $((MALLET_REACH + 1)); do for dy in "$MALLET_REACH" $((MALLET_REACH + 1)); do
    shows_picture "$SHOTS/fullscreen-rally.png" $((OX + (250 - dx) * S)) $((OY + (300 - dy) * S)) "$SHOTS/mallet.png" &&
      return 0
  done; done
  return 1
}
wait_until 10 mallet_in_fullscreen || fail "in fullscreen the mallet did not come to the pointer"
shows_start "$SHOTS/fullscreen-rally.png" && fail "the click on START in fullscreen did not start the rally"
echo "ok: in fullscreen a click on START starts the rally and the mallet comes to the pointer"

# The pointer where the window will be: a key let go over the screen's root
# window does not reach the program, which then takes the next press as held.
pointer_to $((WX + 4)) $((WY + 4))
xdotool key alt+Return
wait_geometry "$main" "$WW" "$WH" "$WX" "$WY" || fail "Alt+Enter did not give the window back at ${WW}x${WH} at $WX,$WY"
import -window root "$SHOTS/window.png"
echo "ok: Alt+Enter gives the window back at ${WW}x${WH} at $WX,$WY"
xdotool key alt+Return
wait_geometry "$main" "$SW" "$SH" 0 0 || fail "Alt+Enter did not switch to fullscreen again"
xdotool key F11
wait_geometry "$main" "$WW" "$WH" "$WX" "$WY" || fail "F11 did not end fullscreen"
echo "ok: Alt+Enter switches to fullscreen again and F11 ends it"

menu=$(escape_to_menu "$MENU_TITLE_PART") || fail "Escape did not bring back the menu"
# In the menu the keys switch too: the menu's client area goes to the
# picture's corner and back, and the menu stays open.
geometry "$menu"
MX=$X MY=$Y MW=$W MH=$H
pointer_to $((MX + 4)) $((MY + 4))
xdotool key F11
wait_geometry "$main" "$SW" "$SH" 0 0 || fail "F11 in the menu did not make the window cover the screen"
wait_geometry "$menu" "$MW" "$MH" "$OX" "$OY" || fail "in fullscreen the menu is not on the picture's corner"
import -window root "$SHOTS/fullscreen-menu.png"
pointer_to $((OX + 4)) $((OY + 4))
xdotool key alt+Return
wait_geometry "$main" "$WW" "$WH" "$WX" "$WY" || fail "Alt+Enter in the menu did not give the window back"
wait_geometry "$menu" "$MW" "$MH" "$MX" "$MY" || fail "the menu did not come back to its place"
[ -n "$(find_window "$MENU_TITLE_PART")" ] || fail "Alt+Enter closed the menu"
echo "ok: in the menu F11 and Alt+Enter switch, the menu on the picture and still open"
exit_by_menu "$MENU_TITLE_PART" "$menu"
rm -f "$SHOTS/mallet.png"
echo "PASS: fullscreen and back under Wine, the picture centred and the mouse mapped"
