#!/usr/bin/env bash
# The native program's messages show in its window, over the picture, as the
# page shows them, and still go to the error stream for scripts: a replay it
# cannot play at the start, a replay it cannot save when the menu takes over,
# and one it cannot save as it ends, which keeps the window up until the
# player has seen it. The next click or key puts a message away.
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
OUT=${VELMORA_SHOTS:-$PWD/messages-native}
mkdir -p "$OUT"
export SDL_AUDIODRIVER=dummy

# The message's box: its paper around the picture's centre, with white text in it.
PAPER="#10204A"
notice_shows() {
  local shot=$OUT/notice-$1.png
  shot_client "$shot"
  convert "$shot" -crop 160x30+220+205 +repage "$shot.middle.png"
  [ "$(convert "$shot.middle.png" -fill black +opaque "$PAPER" -fill white -opaque "$PAPER" -format '%[fx:mean>0.3]' info:)" = 1 ] &&
    [ "$(convert "$shot.middle.png" -fill black +opaque white -format '%[fx:maxima.r]' info:)" = 1 ]
}
notice_gone() { ! notice_shows "$1"; }

# run ARGUMENTS...: the program with them, as start_velmora starts it.
run() {
  VELMORA_RC=$(mktemp)
  rm -f "$VELMORA_RC"
  ("$PROGRAM" "$@" </dev/null >"$VELMORA_RC.log" 2>&1; echo $? >"$VELMORA_RC") &
  VELMORA_PID=$!
  main=$(wait_window 60) || fail "no window ($*)"
  window_geometry "$main"
  xdotool windowfocus "$main" 2>/dev/null
}

start_display 1024 768

printf 'not a replay' >"$OUT/bad.vrp"
run --replay "$OUT/bad.vrp"
wait_until 10 notice_shows start || fail "no message in the window for a replay that cannot be played"
grep -q "cannot play the replay" "$VELMORA_RC.log" || fail "no message on the error stream"
click_client 300 330
wait_until 10 notice_gone start-away || fail "a click did not put the message away"
reach_menu "$OUT" || fail "no menu after the message"
exit_by_menu "after the message"
echo "ok: a replay that cannot be played is said in the window and on the error stream; a click puts it away"

# A folder that cannot be made: a file stands in its place.
: >"$OUT/a-file"
run --record "$OUT/a-file/match.vrp"
reach_menu "$OUT" || fail "no menu"
click_menu "$MENU_START_UX" "$MENU_START_UY"
wait_until 10 rally_stopped "$OUT" || fail "START did not start a match"
xdotool key Escape
wait_until 10 notice_shows menu || fail "no message in the window for a replay that cannot be saved"
grep -q "cannot save the replay" "$VELMORA_RC.log" || fail "no message on the error stream for the save"
xdotool key shift
wait_until 10 notice_gone menu-away || fail "a key did not put the message away"
click_menu "$MENU_START_UX" "$MENU_START_UY"
wait_until 10 rally_stopped "$OUT" || fail "START did not start a second match"
echo "ok: a replay that cannot be saved is said over the menu; a key puts it away"

# Ended during a match: the message comes as the program ends, and the window
# stays with it until a key.
kill "$(pgrep -P "$VELMORA_PID")"
wait_until 10 notice_shows end || fail "no message in the window as the program ended"
running || fail "the program ended before its message was seen"
xdotool key shift
[ "$(wait_exit 15)" = 0 ] || fail "the program did not end with 0 once its message was seen"
echo "PASS: the program's messages show in its window and on the error stream"
