#!/usr/bin/env bash
# The real program: its window and its title, and Escape before the
# settings menu has been used ending it with exit code 0.
set -u
. "$(dirname "$0")/lib.sh"

start_velmora "$1"
w=$(wait_window "$VELMORA_TITLE" 30) || fail "no main window"
[ "$(client_size "$w")" = 600x440 ] || fail "client area is $(client_size "$w")"
[ "$(xdotool getwindowname "$w")" = "$VELMORA_TITLE" ] || fail "title is $(xdotool getwindowname "$w")"

# (What the window's frame offers is checked during play, when no dialog has
# disabled the window: see play_test.sh.)

# Escape to the main window before any menu. While a splash picture is up the
# main window takes no input, so click the splashes away and try again; once
# the menu is open, Escape is its cancel and ends the program the same way.
for _ in $(seq 1 20); do
  running || break
  xdotool key --window "$w" Escape 2>/dev/null
  sleep 0.5
  running || break
  menu=$(xdotool search --name "ゲームメニュー" 2>/dev/null | head -n 1)
  if [ -n "$menu" ]; then
    xdotool key --window "$menu" Escape 2>/dev/null
  else
    xdotool mousemove 512 384 click 1 2>/dev/null
  fi
  sleep 0.5
done
rc=$(wait_exit 10) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS: window 600x440, title, Escape ends with 0"
