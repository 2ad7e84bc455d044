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
PICTURES=$(cd "$(dirname "$0")/../../res/pictures" && pwd)
SHOTS=${VELMORA_SHOTS:-$PWD/play-native}
mkdir -p "$SHOTS"
export SDL_AUDIODRIVER=dummy

# shows_frame SHOT X Y FX FY W H: the sprite sheet's rectangle at client (X, Y),
# its key-coloured pixels left out.
shows_frame() {
  local tmp n
  tmp=$(mktemp -d)
  convert "$PICTURES/sprites.bmp" -crop "$6x$7+$4+$5" +repage -alpha off "$tmp/frame.png"
  convert "$tmp/frame.png" -fill black +opaque "#FF00FF" -fill white -opaque "#FF00FF" "$tmp/mask.png"
  convert "$1" -crop "$6x$7+$2+$3" +repage -alpha off "$tmp/shot.png"
  convert "$tmp/shot.png" \( -size "$6x$7" xc:"#FF00FF" \) "$tmp/mask.png" -composite "$tmp/masked.png"
  n=$(differing_pixels "$tmp/masked.png" "$tmp/frame.png")
  rm -rf "$tmp"
  [ "$n" = 0 ]
}

# region_of SHOT X Y W H OUT: a client rectangle of a shot.
region_of() { convert "$1" -crop "$4x$5+$2+$3" +repage "$6"; }

# The same frame at scale S: every S x S block one colour, and the blocks the reference.
check_scale() {
  local s=$1 full=$SHOTS/scale$1-full.png small=$SHOTS/scale$1.png
  window_geometry "$main"
  [ "$WW"x"$WH" = "$((600 * s))x$((440 * s))" ] || fail "window is ${WW}x$WH at scale $s"
  import -window root -crop "${WW}x$WH+$WX+$WY" +repage "$full"
  convert "$full" -filter point -sample 600x440 "$small"
  convert "$small" -filter point -sample "${WW}x$WH" "$SHOTS/scale$s-back.png"
  [ "$(differing_pixels "$full" "$SHOTS/scale$s-back.png")" = 0 ] || fail "scale $s is not whole blocks"
  [ "$(differing_pixels "$small" "$REFERENCE")" = 0 ] || fail "frame at scale $s differs from the test build's"
}

# The mallet comes to the cursor: its sprite at the cursor less 16, give or
# take the last pixel of its approach. The pointer is on the last screen pixel
# of the client pixel's block, so a rounding mapping would miss.
mallet_follows() {
  local s=$1 shot=$SHOTS/mallet$1.png found=no
  window_geometry "$main"
  xdotool mousemove --sync $((WX + 70 * s + s - 1)) $((WY + 360 * s + s - 1))
  sleep 1.5
  import -window root -crop "${WW}x$WH+$WX+$WY" +repage "$shot.full.png"
  convert "$shot.full.png" -filter point -sample 600x440 "$shot"
  for dx in 53 54; do for dy in 343 344; do
    shows_frame "$shot" "$dx" "$dy" 32 0 31 31 && found=yes
  done; done
  [ "$found" = yes ] || fail "the mallet is not at the cursor's client pixel at scale $s"
}

# A screen where scale 3 is the largest that fits.
start_display 1920 1400
start_velmora "$PROGRAM" ja_JP.UTF-8
main=$(wait_window 20) || fail "no window"
[ "$(xdotool getwindowname "$main")" = "$VELMORA_TITLE" ] || fail "title $(xdotool getwindowname "$main")"
# The window's icon is the largest of the icon's images, 256 x 256: its first
# two numbers are the width and the height.
icon=$(xprop -id "$main" -notype 32c _NET_WM_ICON | head -c 200 | sed -E 's/^[^=]*= *//' | cut -d, -f1-2 | tr -d ' ')
[ "$icon" = 256,256 ] || fail "the window icon is $icon, not 256,256"
window_geometry "$main"
[ "$WW"x"$WH" = 1800x1320 ] || fail "default window ${WW}x$WH on a 1920 x 1400 screen"
xdotool key ctrl+1
sleep 0.5
window_geometry "$main"
echo "ok: the window is titled, has the 256-pixel icon and is at scale 3 by default, Ctrl+1 makes it 600 x 440"

# The splashes show, a click takes each away; the menu's portraits show.
sleep 0.5
shot_client "$SHOTS/splash.png"
[ "$(convert "$SHOTS/splash.png" -format '%[fx:maxima.r+maxima.g+maxima.b>0]' info:)" = 1 ] || fail "no splash"
menu=no
for _ in $(seq 1 30); do
  shot_client "$SHOTS/menu.png"
  shows_frame "$SHOTS/menu.png" "$(menu_x 15)" "$(menu_y 25)" 256 0 64 64 && { menu=yes; break; }
  click_client 300 330
  sleep 0.4
done
[ "$menu" = yes ] || fail "the menu did not show its portraits"
# The whole menu shows: its active caption, navy with the title in white, is
# inside the window above the client area.
region_of "$SHOTS/menu.png" "$MENU_LEFT" "$MENU_LEFT" 200 "$((MENU_TOP - MENU_LEFT - 1))" "$SHOTS/caption.png"
[ "$(convert "$SHOTS/caption.png" -fill black +opaque "#000080" -format '%[fx:mean>0]' info:)" = 1 ] &&
  [ "$(convert "$SHOTS/caption.png" -fill black +opaque white -format '%[fx:mean>0]' info:)" = 1 ] ||
  fail "the menu's caption is not in the window"
echo "ok: splashes, then the whole menu with its caption and portraits"


# START: the first frame of a match, the test build's pixel for pixel.
click_control 240 105 75 15
sleep 1
check_scale 1
xdotool key ctrl+2
sleep 0.8
check_scale 2
xdotool key ctrl+3
sleep 0.8
check_scale 3
echo "ok: the first frame of a match equals the test build's at scales 1, 2 and 3"


# START/PAUSE starts the rally; the mallet follows the cursor at scales 2 and 1.
xdotool key ctrl+2
sleep 0.8
window_geometry "$main"
click_client 170 423 2
mallet_follows 2
xdotool key ctrl+1
sleep 0.8
mallet_follows 1
echo "ok: the mallet is at the cursor's client pixel at scales 1 and 2"

# Escape: the menu again. A click on the radio button 最強 takes the mark
# from 普通: the next match is against the strongest, whose portrait shows.
xdotool key Escape
for _ in $(seq 1 20); do
  sleep 0.3
  shot_client "$SHOTS/menu-again.png"
  shows_frame "$SHOTS/menu-again.png" "$(menu_x 15)" "$(menu_y 25)" 256 0 64 64 && break
done
click_control 195 75 40 10
sleep 0.3
click_control 240 105 75 15
sleep 1
shot_client "$SHOTS/strongest.png"
shows_frame "$SHOTS/strongest.png" 332 5 320 64 64 64 || fail "the click on 最強 did not choose the strongest"
echo "ok: a click on a radio button chose the strongest opponent"
click_client 170 423

# Strike the puck up the rink until a goal ends the match with its banner.
window_geometry "$main"
convert "$PICTURES/main.bmp" -crop 128x24+105+411 +repage "$SHOTS/start-label.png"
banner=""
for _ in $(seq 1 120); do
  xdotool mousemove $((WX + 150 + RANDOM % 40)) $((WY + 385))
  sleep 0.3
  xdotool mousemove $((WX + 140 + RANDOM % 60)) $((WY + 120))
  sleep 0.3
  shot_client "$SHOTS/result.png"
  if shows_frame "$SHOTS/result.png" 50 173 264 256 240 64; then banner=won; break; fi
  if shows_frame "$SHOTS/result.png" 50 173 264 192 240 64; then banner=lost; break; fi
  # A goal before the last one stops the next round: START it again.
  region_of "$SHOTS/result.png" 105 411 128 24 "$SHOTS/label.png"
  if [ "$(differing_pixels "$SHOTS/label.png" "$SHOTS/start-label.png")" = 0 ]; then
    click_client 170 423
  fi
done
[ -n "$banner" ] || fail "no result banner within the time allowed"
echo "ok: the match ended with the banner of a $banner match"

# The banner hands back to the menu; EXIT ends the program with exit code 0.
for _ in $(seq 1 40); do
  shot_client "$SHOTS/menu-last.png"
  shows_frame "$SHOTS/menu-last.png" "$(menu_x 15)" "$(menu_y 25)" 256 0 64 64 && break
  sleep 0.3
done
exit_by_menu
echo "PASS: played a match natively and left with exit code 0"
