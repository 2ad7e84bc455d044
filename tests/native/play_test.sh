#!/usr/bin/env bash
# The native program played on a virtual display: its title and icon, splashes, the menu, START
# to the first frame of a match, pixel for pixel
# the test build's at scales 1, 2 and 3, the mallet at the
# cursor's client pixel at scales 1 and 2, Escape to the menu where a click on
# a radio button chooses the opponent, a match to its result banner, and EXIT
# with exit code 0. Screenshots stay in $VELMORA_SHOTS (./play-native).
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
REFERENCE=${VELMORA_REFERENCE:?the first frame of a match from the test build}
SHOTS=${VELMORA_SHOTS:-$PWD/play-native}
mkdir -p "$SHOTS"
export SDL_AUDIODRIVER=dummy

# region_of SHOT X Y W H OUT: a client rectangle of a shot.
region_of() { convert "$1" -crop "$4x$5+$2+$3" +repage "$6"; }

# frame_at_scale S: the window at scale S, every S x S block one colour, and
# the blocks the reference (exit codes 1, 2 and 3 tell which is not).
frame_at_scale() {
  local s=$1 full=$SHOTS/scale$1-full.png small=$SHOTS/scale$1.png
  window_geometry "$main"
  [ "$WW"x"$WH" = "$((600 * s))x$((440 * s))" ] || return 1
  import -window root -crop "${WW}x$WH+$WX+$WY" +repage "$full"
  convert "$full" -filter point -sample 600x440 "$small"
  convert "$small" -filter point -sample "${WW}x$WH" "$SHOTS/scale$s-back.png"
  [ "$(differing_pixels "$full" "$SHOTS/scale$s-back.png")" = 0 ] || return 2
  [ "$(differing_pixels "$small" "$REFERENCE")" = 0 ] || return 3
}
# check_scale S: the same frame at scale S, once it has come.
check_scale() {
  wait_until 10 frame_at_scale "$1"
  case $? in
    1) fail "window is ${WW}x$WH at scale $1" ;;
    2) fail "scale $1 is not whole blocks" ;;
    3) fail "frame at scale $1 differs from the test build's" ;;
  esac
}
# scale S: Ctrl+S, and the window at scale S.
scale() {
  xdotool key "ctrl+$1"
  wait_until 10 has_size "$main" "$((600 * $1))x$((440 * $1))"
  window_geometry "$main"
}

# The mallet comes to the cursor: its sprite at the cursor less 16, give or
# take the last pixel of its approach. The pointer is on the last screen pixel
# of the client pixel's block, so a rounding mapping would miss.
mallet_follows() {
  local s=$1
  window_geometry "$main"
  xdotool mousemove --sync $((WX + 70 * s + s - 1)) $((WY + 360 * s + s - 1))
  wait_until 10 shot_mallet_near "$SHOTS/mallet$s.png" 70 360 "$s" ||
    fail "the mallet is not at the cursor's client pixel at scale $s"
}

# A screen where scale 3 is the largest that fits.
start_display 1920 1400
start_velmora "$PROGRAM" ja_JP.UTF-8
main=$(wait_window 60) || fail "no window"
[ "$(xdotool getwindowname "$main")" = "$VELMORA_TITLE" ] || fail "title $(xdotool getwindowname "$main")"
# The window's icon is the largest of the icon's images, 256 x 256: its first
# two numbers are the width and the height.
icon=$(xprop -id "$main" -notype 32c _NET_WM_ICON | head -c 200 | sed -E 's/^[^=]*= *//' | cut -d, -f1-2 | tr -d ' ')
[ "$icon" = 256,256 ] || fail "the window icon is $icon, not 256,256"
window_geometry "$main"
[ "$WW"x"$WH" = 1800x1320 ] || fail "default window ${WW}x$WH on a 1920 x 1400 screen"
scale 1
echo "ok: the window is titled, has the 256-pixel icon and is at scale 3 by default, Ctrl+1 makes it 600 x 440"

# The splashes show, a click takes each away; the menu's portraits show.
splash_shows() {
  shot_client "$SHOTS/splash.png"
  [ "$(convert "$SHOTS/splash.png" -format '%[fx:maxima.r+maxima.g+maxima.b>0]' info:)" = 1 ]
}
wait_until 10 splash_shows || fail "no splash"
reach_menu "$SHOTS" || fail "the menu did not show its portraits"
# The whole menu shows: its active caption, navy with the title in white, is
# inside the window above the client area.
region_of "$SHOTS/menu.png" "$MENU_LEFT" "$MENU_LEFT" 200 "$((MENU_TOP - MENU_LEFT - 1))" "$SHOTS/caption.png"
[ "$(convert "$SHOTS/caption.png" -fill black +opaque "#000080" -format '%[fx:mean>0]' info:)" = 1 ] &&
  [ "$(convert "$SHOTS/caption.png" -fill black +opaque white -format '%[fx:mean>0]' info:)" = 1 ] ||
  fail "the menu's caption is not in the window"
echo "ok: splashes, then the whole menu with its caption and portraits"


# START: the first frame of a match, the test build's pixel for pixel.
click_menu "$MENU_START_UX" "$MENU_START_UY"
check_scale 1
xdotool key ctrl+2
check_scale 2
xdotool key ctrl+3
check_scale 3
echo "ok: the first frame of a match equals the test build's at scales 1, 2 and 3"


# START/PAUSE starts the rally; the mallet follows the cursor at scales 2 and 1.
scale 2
click_client "$START_X" "$START_Y" 2
mallet_follows 2
scale 1
mallet_follows 1
echo "ok: the mallet is at the cursor's client pixel at scales 1 and 2"

# Escape: the menu again. A click on the radio button 最強 takes the mark
# from 普通: the next match is against the strongest, whose portrait shows.
xdotool key Escape
wait_menu "$SHOTS" || fail "Escape did not bring back the menu"
click_menu "$MENU_STRONGEST_UX" "$MENU_STRONGEST_UY"
click_menu "$MENU_START_UX" "$MENU_START_UY"
wait_until 10 shot_shows "$SHOTS/strongest.png" "$FRAME_PORTRAIT_4" "$PORTRAIT_X" "$PORTRAIT_Y" ||
  fail "the click on 最強 did not choose the strongest"
echo "ok: a click on a radio button chose the strongest opponent"
click_client "$START_X" "$START_Y"

# Strike the puck up the rink until a goal ends the match with its banner.
# Each stroke takes the player's time: the mallet down the rink, then up.
window_geometry "$main"
banner=""
for _ in $(seq 1 120); do
  xdotool mousemove $((WX + 150 + RANDOM % 40)) $((WY + 385))
  sleep 0.3 # a stroke's pace, not a wait
  xdotool mousemove $((WX + 140 + RANDOM % 60)) $((WY + 120))
  sleep 0.3 # a stroke's pace, not a wait
  shot_client "$SHOTS/result.png"
  if shows_named "$SHOTS/result.png" "$RESULT_X" "$RESULT_Y" "$FRAME_WON"; then banner=won; break; fi
  if shows_named "$SHOTS/result.png" "$RESULT_X" "$RESULT_Y" "$FRAME_LOST"; then banner=lost; break; fi
  # A goal before the last one stops the next round: START it again.
  if rally_stopped "$SHOTS"; then
    click_client "$START_X" "$START_Y"
  fi
done
[ -n "$banner" ] || fail "no result banner within the time allowed"
echo "ok: the match ended with the banner of a $banner match"

# The banner hands back to the menu; EXIT ends the program with exit code 0.
wait_menu "$SHOTS" || fail "the result banner did not hand back to the menu"
exit_by_menu
echo "PASS: played a match natively and left with exit code 0"
