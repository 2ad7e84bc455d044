# The player's strokes of the processor time scripts, sourced by them: each
# sets ORIGIN_X and ORIGIN_Y to the client area's place on the screen and
# defines restart_stopped_rally, which clicks START/PAUSE while the rally is
# stopped (after a goal).

# Swings the mallet across the player's half.
SWING=0
swing() {
  restart_stopped_rally
  for _ in 1 2; do
    SWING=$(((SWING + 1) % 4))
    xdotool mousemove $((ORIGIN_X + 60 + SWING * 60)) $((ORIGIN_Y + 250 + (SWING % 2) * 120))
    sleep 0.5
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
