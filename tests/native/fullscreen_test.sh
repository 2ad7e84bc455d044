#!/usr/bin/env bash
# Fullscreen (F11, and back with Alt+Enter) under a window manager (openbox)
# on a 1920 x 1080 virtual display, the window first at scale 1: the first frame of a match at the largest
# whole scale that fits (2), centred, black all round, pixel for pixel the
# test build's; the mallet under the cursor's client pixel through the
# letterbox; back in the window the picture is at scale 1 again.
# Screenshots stay in $VELMORA_SHOTS (./fullscreen-native).
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
REFERENCE=${VELMORA_REFERENCE:?the first frame of a match from the test build}
SHOTS=${VELMORA_SHOTS:-$PWD/fullscreen-native}
mkdir -p "$SHOTS"
export SDL_AUDIODRIVER=dummy
command -v openbox >/dev/null || fail "no openbox (tools/install-deps.sh installs it)"

# picture_at S: WX, WY become the screen place of the picture at scale S,
# centred in the window as the letterbox places it.
picture_at() {
  window_geometry "$main"
  WX=$((WX + (WW - 600 * $1) / 2))
  WY=$((WY + (WH - 440 * $1) / 2))
}

# black_outside SHOT X Y W H: every pixel of the shot outside the rectangle is black.
black_outside() {
  [ "$(convert "$1" -fill black -draw "rectangle $2,$3 $(($2 + $4 - 1)),$(($3 + $5 - 1))" \
    -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ]
}

start_display 1920 1080
start_openbox
start_velmora "$PROGRAM" ja_JP.UTF-8
main=$(wait_window 60) || fail "no window"
xdotool windowfocus "$main"
xdotool key ctrl+1
wait_until 10 has_size "$main" 600x440
picture_at 1
[ "$WW"x"$WH" = 600x440 ] || fail "the window is ${WW}x$WH at scale 1"
reach_menu "$SHOTS" || fail "no menu"
click_menu "$MENU_START_UX" "$MENU_START_UY" # START: the match
wait_until 10 rally_stopped || fail "START did not begin a match"
import -window root "$SHOTS/window.png"

# fullscreen_shows: the window covers the screen and the START label shows
# where the letterbox puts the picture at scale 2.
fullscreen_shows() {
  local shot=$SHOTS/fullscreen-now.png
  has_size "$main" 1920x1080 && import -window root "$shot" &&
    shows_made "$shot" $((360 + 2 * LABEL_X)) $((100 + 2 * LABEL_Y)) main_picture "$LABEL_X" "$LABEL_Y" "$LABEL_W" "$LABEL_H" 2
}
xdotool key F11
wait_until 10 fullscreen_shows
rm -f "$SHOTS/fullscreen-now.png"
picture_at 2
[ "$WX,$WY" = "360,100" ] || fail "the fullscreen picture is at $WX, $WY, not centred at 360, 100"
import -window root "$SHOTS/fullscreen.png"
black_outside "$SHOTS/fullscreen.png" 360 100 1200 880 || fail "the letterbox is not black"
convert "$SHOTS/fullscreen.png" -crop 1200x880+360+100 +repage "$SHOTS/fullscreen-picture.png"
convert "$SHOTS/fullscreen-picture.png" -filter point -sample 600x440 "$SHOTS/fullscreen-small.png"
convert "$SHOTS/fullscreen-small.png" -filter point -sample 1200x880 "$SHOTS/fullscreen-back.png"
[ "$(differing_pixels "$SHOTS/fullscreen-picture.png" "$SHOTS/fullscreen-back.png")" = 0 ] ||
  fail "the fullscreen picture is not whole 2 x 2 blocks"
[ "$(differing_pixels "$SHOTS/fullscreen-small.png" "$REFERENCE")" = 0 ] ||
  fail "the fullscreen frame differs from the test build's"
echo "ok: fullscreen shows the first frame at scale 2, centred, black all round"

# The rally started, the pointer on the last screen pixel of client pixel
# (70, 360): the mallet comes to it, give or take its approach's last pixel.
click_client "$START_X" "$START_Y" 2
xdotool mousemove --sync $((WX + 70 * 2 + 1)) $((WY + 360 * 2 + 1))
wait_until 10 shot_mallet_near "$SHOTS/fullscreen-mallet.png" 70 360 2 || fail "in fullscreen the mallet is not at the cursor's client pixel"
echo "ok: in fullscreen the mallet is at the cursor's client pixel"

# panel_as_in_fullscreen: the window's side panel above the buttons is as it
# was in fullscreen; the mallet has gone where the pointer now is.
convert "$SHOTS/fullscreen-small.png" -crop 270x280+330+0 +repage "$SHOTS/panel-fullscreen.png"
panel_as_in_fullscreen() {
  picture_at 1
  shot_client "$SHOTS/window-again-picture.png"
  convert "$SHOTS/window-again-picture.png" -crop 270x280+330+0 +repage "$SHOTS/panel-window.png"
  [ "$(differing_pixels "$SHOTS/panel-window.png" "$SHOTS/panel-fullscreen.png")" = 0 ]
}
xdotool key alt+Return
wait_until 10 has_size "$main" 600x440
picture_at 1
[ "$WW"x"$WH" = 600x440 ] || fail "back in the window it is ${WW}x$WH, not 600 x 440"
import -window root "$SHOTS/window-again.png"
wait_until 10 panel_as_in_fullscreen || fail "back in the window the picture is not the game's at scale 1"
echo "ok: Alt+Enter goes back to the window at scale 1"

escape_and_exit "$SHOTS"
echo "PASS: fullscreen letterboxes the picture at a whole scale, and the mouse maps through it"
