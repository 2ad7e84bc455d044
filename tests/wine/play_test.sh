#!/usr/bin/env bash
# The real program, played: the menu's START to a stopped rally, HELP showing
# the help page beside the program (through the prefix's .html opener), START/PAUSE
# to a running one, the player's mallet following the mouse, Escape back to
# the menu, a 1 point match played to its result banner, and EXIT ending the
# program with exit code 0. Screenshots stay in $VELMORA_SHOTS (./play-wine).
#   play_test.sh VELMORA_EXE HTML_OPENER_EXE
set -u
. "$(dirname "$0")/lib.sh"
SHOTS=${VELMORA_SHOTS:-$PWD/play-wine}
mkdir -p "$SHOTS"
MENU_TITLE="ゲームメニュー"

reach_menu() { reach_menu_titled "$MENU_TITLE"; }
menu_button() { menu_button_titled "$MENU_TITLE" "$@"; }
client_click() { pointer_click $((CX + $1)) $((CY + $2)); }

start_velmora "$1"
main=$(wait_window "$VELMORA_TITLE" 60) || fail "no main window"
menu=$(reach_menu) || fail "no menu"
client_origin "$main"

# START (240, 105, 75 x 15 units) begins a match, stopped, START label showing.
menu_button "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
wait_until 10 rally_stopped
import -window root "$SHOTS/stopped.png"
[ "$(differs_from_screen "$SHOTS/stopped.png" "$LABEL_X" "$LABEL_Y" "$LABEL_W" "$LABEL_H")" = 0 ] || fail "the START label does not show"
shows_named "$SHOTS/stopped.png" $((CX + BANNER_X)) $((CY + BANNER_Y)) "$FRAME_ROUND_1" || fail "no ROUND 1 banner"
echo "ok: a match began, stopped, with the START label and ROUND 1"

# HELP (456, 285, 128 x 32) hands the help page beside the program to the
# system, which starts the prefix's opener with its path.
RECORD=$(use_html_opener "$2") || fail "cannot make the prefix's .html opener"
rm -f "$RECORD"
# A click may be taken as the one that gives the window the mouse: again
# while nothing was recorded (the same page again would do no harm).
for _ in 1 2 3; do
  client_click "$HELP_X" "$HELP_Y"
  wait_until 10 test -s "$RECORD" && break
done
page=$(winepath -w "$(cd "$(dirname "$1")" && pwd)/Velmora.html")
[ "$(cat "$RECORD" 2>/dev/null)" = "$page" ] || fail "HELP opened '$(cat "$RECORD" 2>/dev/null)', not '$page'"
echo "ok: HELP opened $page"

# The window manager hints list what the frame offers: minimise, but no
# maximise and no resizing.
funcs=$(xprop -id "$main" _MOTIF_WM_HINTS | sed -E 's/.*= *[^,]+, *([^,]+),.*/\1/')
(( (funcs & 0x10) == 0 )) || fail "window can be maximised (functions $funcs)"
(( (funcs & 0x02) == 0 )) || fail "window can be resized (functions $funcs)"
(( (funcs & 0x08) != 0 )) || fail "window cannot be minimised (functions $funcs)"
echo "ok: the frame can be minimised but not maximised or resized"

# START/PAUSE under the rink starts the rally: the PAUSE label shows, and the
# player's mallet comes to the cursor (its sprite at the cursor less 16).
client_click "$START_X" "$START_Y"
mallet_comes_to $((CX + 70)) $((CY + 360)) 10 || fail "the player's mallet is not at the cursor"
import -window root "$SHOTS/running.png"
shows_named "$SHOTS/running.png" $((CX + LABEL_X)) $((CY + LABEL_Y)) "$FRAME_PAUSE" || fail "no PAUSE label in a running rally"
echo "ok: the rally runs and the mallet follows the mouse"

# Escape returns to the menu; a 1 point match (１本勝負 at 265, 35) is chosen.
menu=$(back_to_menu "$MENU_TITLE") || fail "Escape did not bring back the menu"
menu_click "$menu" "$MENU_ONE_POINT_UX" "$MENU_ONE_POINT_UY"
menu_click "$menu" "$MENU_ONE_POINT_UX" "$MENU_ONE_POINT_UY"
menu_button "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
wait_until 10 rally_stopped
client_click "$START_X" "$START_Y"

# Strike the puck up the rink until a goal ends the match and its banner shows.
# Each stroke takes the player's time: the mallet down the rink, then up.
banner=""
for _ in $(seq 1 90); do
  xdotool mousemove $((CX + 150 + RANDOM % 40)) $((CY + 385))
  sleep 0.4 # a stroke's pace, not a wait
  xdotool mousemove $((CX + 140 + RANDOM % 60)) $((CY + 120))
  sleep 0.4 # a stroke's pace, not a wait
  import -window root "$SHOTS/result.png"
  if shows_named "$SHOTS/result.png" $((CX + RESULT_X)) $((CY + RESULT_Y)) "$FRAME_WON"; then banner=won; break; fi
  if shows_named "$SHOTS/result.png" $((CX + RESULT_X)) $((CY + RESULT_Y)) "$FRAME_LOST"; then banner=lost; break; fi
done
[ -n "$banner" ] || fail "no result banner within the time allowed"
echo "ok: the match ended with the banner of a $banner match"

# The banner hands back to the menu by itself; EXIT ends the program with 0.
menu=$(wait_output 30 menu_painted "$MENU_TITLE") || fail "the result banner did not hand back to the menu"
exit_by_menu "$MENU_TITLE" "$menu"
echo "PASS: played a match under Wine and left with exit code 0"
