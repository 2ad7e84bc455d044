#!/usr/bin/env bash
# The menu's language follows the locale: with LANG=ja_JP.UTF-8 the native
# program shows the Japanese menu, with LANG=en_US.UTF-8 the English one, each
# whole inside the window and pixel for pixel the test build's at scales 1, 2
# and 3. Screenshots stay in $VELMORA_SHOTS (./language-native).
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
REFERENCE=${VELMORA_REFERENCE:?the pictures of the test build}
REFERENCES=$(dirname "$REFERENCE")
SHOTS=${VELMORA_SHOTS:-$PWD/language-native}
mkdir -p "$SHOTS"
export SDL_AUDIODRIVER=dummy

# menu_matches SHOT REFERENCE: the menu with its frame at the window's top-left.
menu_matches() {
  local size
  size=$(identify -format '%wx%h' "$2")
  convert "$1" -crop "$size+0+0" +repage "$1.menu.png"
  [ "$(differing_pixels "$1.menu.png" "$2")" = 0 ]
}

# menu_or_click LANG REFERENCE: true when the window shows the menu of the
# reference; else a click on the splash below where the menu opens.
menu_or_click() {
  shot_client "$SHOTS/menu-$1.png"
  menu_matches "$SHOTS/menu-$1.png" "$2" && return 0
  MENU_CLICKS=$((MENU_CLICKS + 1))
  click_client $((300 + MENU_CLICKS % 2)) 330
  return 1
}

# menu_at_scale LANG S: the window at scale S shows the menu as whole S x S
# blocks, and brought back to 600 x 440 it is the test build's.
menu_at_scale() {
  local s=$2
  window_geometry "$main"
  [ "$WW"x"$WH" = "$((600 * s))x$((440 * s))" ] || return 1
  import -window root -crop "${WW}x$WH+$WX+$WY" +repage "$SHOTS/menu-$1-scale$s-full.png"
  convert "$SHOTS/menu-$1-scale$s-full.png" -filter point -sample 600x440 "$SHOTS/menu-$1-scale$s.png"
  convert "$SHOTS/menu-$1-scale$s.png" -filter point -sample "${WW}x$WH" "$SHOTS/back.png"
  [ "$(differing_pixels "$SHOTS/menu-$1-scale$s-full.png" "$SHOTS/back.png")" = 0 ] || return 2
  menu_matches "$SHOTS/menu-$1-scale$s.png" "$reference" || return 3
}

start_display 1920 1400
for case in ja:ja_JP.UTF-8:en en:en_US.UTF-8:ja; do
  IFS=: read -r lang locale other <<<"$case"
  reference=$REFERENCES/menu-$lang.png
  [ -f "$reference" ] || fail "no reference $reference"
  start_velmora "$PROGRAM" "$locale"
  main=$(wait_window 60) || fail "no window with LANG=$locale"
  xdotool key ctrl+1
  wait_until 10 has_size "$main" 600x440
  window_geometry "$main"
  # A click on the splash below where the menu opens takes each splash away;
  # the pointer moves each time, as a move to where it is would never end.
  wait_until 30 menu_or_click "$lang" "$reference" || fail "LANG=$locale did not show the $lang menu of the test build"
  ! menu_matches "$SHOTS/menu-$lang.png" "$REFERENCES/menu-$other.png" || fail "the $lang and $other menus look alike"
  for s in 2 3; do
    xdotool key "ctrl+$s"
    wait_until 10 menu_at_scale "$lang" "$s"
    case $? in
      1) fail "window is ${WW}x$WH at scale $s" ;;
      2) fail "the $lang menu at scale $s is not whole blocks" ;;
      3) fail "the $lang menu at scale $s differs" ;;
    esac
  done
  exit_by_menu "LANG=$locale" 3
  echo "ok: LANG=$locale shows the $lang menu, whole, at scales 1, 2 and 3"
done
echo "PASS: the menu's language follows the locale"
