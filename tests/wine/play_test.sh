#!/usr/bin/env bash
# The real program, played: the menu's START to a stopped rally, START/PAUSE
# to a running one, the player's mallet following the mouse, Escape back to
# the menu, a 1 point match played to its result banner, and EXIT ending the
# program with exit code 0. Screenshots stay in $VELMORA_SHOTS (./play-wine).
set -u
. "$(dirname "$0")/lib.sh"
SHOTS=${VELMORA_SHOTS:-$PWD/play-wine}
mkdir -p "$SHOTS"
MENU_TITLE="ゲームメニュー"

# Dialog units of the menu to screen pixels: its client area is 319 x 151 units.
menu_click() {  # menu-window unit-x unit-y
  local info mx my mw mh
  info=$(xwininfo -id "$1")
  mx=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
  my=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
  mw=$(echo "$info" | awk '/Width:/ {print $2}')
  mh=$(echo "$info" | awk '/Height:/ {print $2}')
  pointer_click $((mx + $2 * mw / 319)) $((my + $3 * mh / 151))
}

# Wine takes a click only once the pointer has been over the window a moment.
pointer_click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.3
  xdotool click 1
}

# Clicks the splash pictures away until the menu shows.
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

# Under Wine without a window manager the menu may take its first click only
# as the one that gives it the mouse, so a button that closes the menu is
# clicked again while the menu is still there.
menu_button() {  # menu-window unit-x unit-y
  for _ in 1 2 3; do
    menu_click "$@"
    sleep 1
    [ -n "$(find_window "$MENU_TITLE")" ] || return 0
  done
  return 1
}

client_click() { pointer_click $((CX + $1)) $((CY + $2)); }

start_velmora "$1"
main=$(wait_window "$VELMORA_TITLE" 30) || fail "no main window"
menu=$(reach_menu) || fail "no menu"
client_origin "$main"

# START (240, 105, 75 x 15 units) begins a match, stopped, START label showing.
menu_button "$menu" 277 112 || fail "START did not close the menu"
import -window root "$SHOTS/stopped.png"
[ "$(differs_from_screen "$SHOTS/stopped.png" 105 411 128 24)" = 0 ] || fail "the START label does not show"
shows_frame "$SHOTS/stopped.png" $((CX + 320)) $((CY + 173)) 0 128 264 64 || fail "no ROUND 1 banner"
echo "ok: a match began, stopped, with the START label and ROUND 1"

# The window manager hints list what the frame offers: minimise, but no
# maximise and no resizing.
funcs=$(xprop -id "$main" _MOTIF_WM_HINTS | sed -E 's/.*= *[^,]+, *([^,]+),.*/\1/')
(( (funcs & 0x10) == 0 )) || fail "window can be maximised (functions $funcs)"
(( (funcs & 0x02) == 0 )) || fail "window can be resized (functions $funcs)"
(( (funcs & 0x08) != 0 )) || fail "window cannot be minimised (functions $funcs)"
echo "ok: the frame can be minimised but not maximised or resized"

# START/PAUSE under the rink starts the rally: the PAUSE label shows, and the
# player's mallet comes to the cursor (its sprite at the cursor less 16).
client_click 170 423
xdotool mousemove --sync $((CX + 70)) $((CY + 360))
sleep 1.5
import -window root "$SHOTS/running.png"
shows_frame "$SHOTS/running.png" $((CX + 105)) $((CY + 411)) 0 32 128 24 || fail "no PAUSE label in a running rally"
found=no
for dx in 53 54; do for dy in 343 344; do
  shows_frame "$SHOTS/running.png" $((CX + dx)) $((CY + dy)) 32 0 31 31 && found=yes
done; done
[ "$found" = yes ] || fail "the player's mallet is not at the cursor"
echo "ok: the rally runs and the mallet follows the mouse"

# Escape returns to the menu; a 1 point match (１本勝負 at 265, 35) is chosen.
xdotool key Escape
menu=$(wait_window "$MENU_TITLE" 10) || fail "Escape did not bring back the menu"
sleep 1.5
menu_click "$menu" 275 40
menu_click "$menu" 275 40
menu_button "$menu" 277 112 || fail "START did not close the menu"
client_click 170 423

# Strike the puck up the rink until a goal ends the match and its banner shows.
banner=""
for _ in $(seq 1 90); do
  xdotool mousemove $((CX + 150 + RANDOM % 40)) $((CY + 385))
  sleep 0.4
  xdotool mousemove $((CX + 140 + RANDOM % 60)) $((CY + 120))
  sleep 0.4
  import -window root "$SHOTS/result.png"
  if shows_frame "$SHOTS/result.png" $((CX + 50)) $((CY + 173)) 264 256 240 64; then banner=won; break; fi
  if shows_frame "$SHOTS/result.png" $((CX + 50)) $((CY + 173)) 264 192 240 64; then banner=lost; break; fi
done
[ -n "$banner" ] || fail "no result banner within the time allowed"
echo "ok: the match ended with the banner of a $banner match"

# The banner hands back to the menu by itself; EXIT ends the program with 0.
menu=$(wait_window "$MENU_TITLE" 15) || fail "the result banner did not hand back to the menu"
sleep 1.5
menu_button "$menu" 277 132
rc=$(wait_exit 15) || fail "EXIT did not end the program"
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS: played a match under Wine and left with exit code 0"
