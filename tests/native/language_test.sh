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

start_display 1920 1400
for case in ja:ja_JP.UTF-8:en en:en_US.UTF-8:ja; do
  IFS=: read -r lang locale other <<<"$case"
  reference=$REFERENCES/menu-$lang.png
  [ -f "$reference" ] || fail "no reference $reference"
  start_velmora "$PROGRAM" "$locale"
  main=$(wait_window 20) || fail "no window with LANG=$locale"
  xdotool key ctrl+1
  sleep 0.5
  window_geometry "$main"
  # A click on the splash below where the menu opens takes each splash away;
  # the pointer moves each time, as a move to where it is would never end.
  shown=no
  for i in $(seq 1 40); do
    shot_client "$SHOTS/menu-$lang.png"
    menu_matches "$SHOTS/menu-$lang.png" "$reference" && { shown=yes; break; }
    click_client $((300 + i % 2)) 330
    sleep 0.3
  done
  [ "$shown" = yes ] || fail "LANG=$locale did not show the $lang menu of the test build"
  ! menu_matches "$SHOTS/menu-$lang.png" "$REFERENCES/menu-$other.png" || fail "the $lang and $other menus look alike"
  for s in 2 3; do
    xdotool key "ctrl+$s"
    sleep 0.8
    window_geometry "$main"
    [ "$WW"x"$WH" = "$((600 * s))x$((440 * s))" ] || fail "window is ${WW}x$WH at scale $s"
    import -window root -crop "${WW}x$WH+$WX+$WY" +repage "$SHOTS/menu-$lang-scale$s-full.png"
    convert "$SHOTS/menu-$lang-scale$s-full.png" -filter point -sample 600x440 "$SHOTS/menu-$lang-scale$s.png"
    convert "$SHOTS/menu-$lang-scale$s.png" -filter point -sample "${WW}x$WH" "$SHOTS/back.png"
    [ "$(differing_pixels "$SHOTS/menu-$lang-scale$s-full.png" "$SHOTS/back.png")" = 0 ] ||
      fail "the $lang menu at scale $s is not whole blocks"
    menu_matches "$SHOTS/menu-$lang-scale$s.png" "$reference" || fail "the $lang menu at scale $s differs"
  done
  exit_by_menu "LANG=$locale" 3
  echo "ok: LANG=$locale shows the $lang menu, whole, at scales 1, 2 and 3"
done
echo "PASS: the menu's language follows the locale"
