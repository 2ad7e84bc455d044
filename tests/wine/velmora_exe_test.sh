#!/usr/bin/env bash
# The real program: its window and its title, and Escape to the main window
# before the settings menu has ever opened ending it with exit code 0.
set -u
. "$(dirname "$0")/lib.sh"
MENU_TITLE="ゲームメニュー"

start_velmora "$1"
w=$(wait_window "$VELMORA_TITLE" 60) || fail "no main window"
# The window shows as soon as it is made, a moment before it is sized.
wait_until 10 has_size "$w" 600x440 || fail "client area is $(client_size "$w")"
[ "$(window_name "$w")" = "$VELMORA_TITLE" ] || fail "title is $(window_name "$w")"

# (What the window's frame offers is checked during play, when no dialog has
# disabled the window: see play_test.sh.)

# While a splash picture is up the main window takes no input, and the menu
# follows the last splash within two frames. So each splash is clicked away
# with Escapes for the main window close behind the click: one of them lands
# in the frames between the last splash and the menu. The menu's own Escape is
# never used, so a menu that opens means the main window's Escape did nothing.
ended_by_escapes() {
  running || return 0
  [ -n "$(find_window "$MENU_TITLE")" ] && fail "the menu opened: Escape to the main window did not end the program"
  xdotool mousemove 512 384 click 1 2>/dev/null
  xdotool key --window "$w" --repeat 40 --repeat-delay 5 Escape 2>/dev/null
  return 1
}
wait_until 20 ended_by_escapes
rc=$(wait_exit 10) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS: window 600x440, title, Escape before the menu ends with 0"
