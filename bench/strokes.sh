# shellcheck shell=bash
# The player's strokes of the processor time scripts, sourced by them: each
# sets ORIGIN_X and ORIGIN_Y to the client area's place on the screen and
# defines restart_stopped_rally, which clicks START/PAUSE while the rally is
# stopped (after a goal), rally_is_stopped, and frames_run NAME, true when
# frames run while the pointer moves over the rink (NAME names its pictures).

# Swings the mallet across the player's half.
SWING=0
swing() {
  restart_stopped_rally
  for _ in 1 2; do
    SWING=$(((SWING + 1) % 4))
    xdotool mousemove $((ORIGIN_X + 60 + SWING * 60)) $((ORIGIN_Y + 250 + (SWING % 2) * 120))
    sleep 0.5 # a stroke's pace, not a wait
  done
}

# The same stretch, the pointer moved in steps about a millisecond apart, as
# a mouse reporting at 1 kHz moves it.
swing_fast() {
  restart_stopped_rally
  local args=() i
  for i in $(seq 0 899); do
    args+=(mousemove $((ORIGIN_X + 60 + (i % 300) * 3 / 5)) $((ORIGIN_Y + 250 + (i * 7) % 120)) sleep 0.001)
  done
  xdotool "${args[@]}"
}

# The same path at the frames' own pace, a move every 20 ms: the mallet moves
# in every frame as under swing_fast, so the two differ only in the reports.
swing_paced() {
  restart_stopped_rally
  local args=() i
  for i in $(seq 0 20 899); do
    args+=(mousemove $((ORIGIN_X + 60 + (i % 300) * 3 / 5)) $((ORIGIN_Y + 250 + (i * 7) % 120)) sleep 0.02)
  done
  xdotool "${args[@]}"
}

# take_focus_from_play WINDOW: takes the focus from the window in a running
# rally, to the root window. Without a window manager the display's focus may
# follow the pointer, leaving the window under it the keyboard: a focus given
# to the root window from there leaves it where it was (Wine kept its window
# active and the rally played on until a goal, which made the figure one of
# play, varying with the goal's time). The window is given the focus itself
# first, so that taking it from there deactivates it. Frames must run before
# and not after; a goal just before leaves the rally stopped (then the window
# takes the focus back and starts it again).
take_focus_from_play() {
  local root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    restart_stopped_rally
    frames_run focused || continue
    xdotool windowfocus "$root"
    frames_run unfocused && fail "the rally went on with the focus taken away"
    rally_is_stopped || return 0
  done
  return 1
}
