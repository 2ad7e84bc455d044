#!/usr/bin/env bash
# Play stops while the native program's window has lost the focus or is
# minimised, as on Windows: the window is deactivated, or told it is
# minimised, and no frame runs, so the mallet stays where it was however the
# pointer moves; with the focus back, or restored, the mallet follows again.
# The menu's caption turns grey while the window has not the focus. In the
# menu Tab and Shift+Tab move the keyboard focus forward and backward.
# Without a window manager the test stands in for one: it gives the focus
# to the root window, and marks the window hidden as a window manager marks a
# minimised one.
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
SHOTS=${VELMORA_SHOTS:-$PWD/focus-native}
mkdir -p "$SHOTS"
export SDL_AUDIODRIVER=dummy

focus_on() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

start_display 1024 768
start_velmora "$PROGRAM"
main=$(wait_window 60) || fail "no window"
window_geometry "$main"
focus_on "$main"
reach_menu "$SHOTS" || fail "no menu"

# Tab moves the keyboard focus on to the menu's next control, Shift+Tab back
# to the one before: the menu looks as it did before the Tab.
shot_client "$SHOTS/tab-none.png"
xdotool key Tab
wait_until 10 shot_differs "$SHOTS/tab-next.png" "$SHOTS/tab-none.png" || fail "Tab did not move the focus"
xdotool key shift+Tab
wait_until 10 shot_same "$SHOTS/tab-back.png" "$SHOTS/tab-none.png" || fail "Shift+Tab did not move the focus back"
echo "ok: Tab moves the focus forward in the menu and Shift+Tab backward"

# caption_is NAME COLOUR: the menu's caption band shows that colour.
caption_is() {
  shot_client "$SHOTS/$1.png"
  convert "$SHOTS/$1.png" -crop "200x20+$MENU_LEFT+$((MENU_LEFT + 1))" +repage "$SHOTS/$1-caption.png"
  # Most of the band is the caption's colour; the rest is its title.
  [ "$(convert "$SHOTS/$1-caption.png" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean>0.5]' info:)" = 1 ]
}
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
wait_until 10 caption_is menu-active "#000080" || fail "the menu's caption is not active at first"
focus_on "$root"
wait_until 10 caption_is menu-unfocused "#808080" || fail "the menu's caption stays active without the focus"
focus_on "$main"
wait_until 10 caption_is menu-refocused "#000080" || fail "the menu's caption is not active again with the focus"
echo "ok: the menu's caption is grey while the window has not the focus"
click_menu "$MENU_START_UX" "$MENU_START_UY" # START: the match
wait_until 10 rally_stopped || fail "START did not begin a match"
click_client "$START_X" "$START_Y" # START under the rink: the rally
mallet_moves "$SHOTS" active || fail "the mallet does not follow the pointer in a running rally"
echo "ok: in a running rally the mallet follows the pointer"

# A mouse reporting a thousand times a second, from where mallet_moves left
# the pointer to client (70, 360): the window hears of a move once until the
# program looks where the pointer is, and the frames see the last one.
moves=()
for i in $(seq 1 200); do
  moves+=(mousemove $((WX + 240 - 170 * i / 200)) $((WY + 330 + 30 * i / 200)) sleep 0.001)
done
xdotool "${moves[@]}"
wait_until 10 shot_mallet_near "$SHOTS/burst.png" 70 360 || fail "after a burst of moves the mallet is not where the last one left the pointer"
echo "ok: after a burst of moves the mallet comes to the last one"

focus_on "$root"
mallet_stays "$SHOTS" unfocused || fail "play went on without the focus"
focus_on "$main"
mallet_moves "$SHOTS" refocused || fail "play did not go on with the focus back"
echo "ok: without the focus play stops, with it back play goes on"

xprop -id "$main" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
mallet_stays "$SHOTS" minimised || fail "play went on while minimised"
xprop -id "$main" -remove _NET_WM_STATE
mallet_moves "$SHOTS" restored || fail "play did not go on once restored"
echo "ok: minimised play stops, restored play goes on"

escape_and_exit "$SHOTS"
echo "PASS: play stops without the focus and while minimised, and goes on after"
