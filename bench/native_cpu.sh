#!/usr/bin/env bash
# Processor time of the native program on a virtual display, as CPU time over
# wall time of its process (from /proc/PID/stat), in % of one core: a match
# stopped before its first START with the pointer in the rink and off the
# window, a running rally, one with the pointer moving about a thousand times
# a second, then without the focus and minimised.
#   bench/native_cpu.sh PROGRAM [SECONDS]     (a Release build: build/bench)
set -u
. "$(dirname "$0")/../tests/native/lib.sh"
PROGRAM=$1
SECONDS_EACH=${2:-15}
PICTURES=$(cd "$(dirname "$0")/../res/pictures" && pwd)
TICKS=$(getconf CLK_TCK)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
TMP=$(mktemp -d)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
process_of() { pgrep -n -f "^$PROGRAM\$" || pgrep -n -x velmora; }

# measure LABEL: CPU over wall time for SECONDS_EACH seconds.
measure() {
  local pid=$1 t0 t1 c0 c1
  c0=$(cpu_ticks "$pid"); t0=$(date +%s.%N)
  sleep "$SECONDS_EACH"
  c1=$(cpu_ticks "$pid"); t1=$(date +%s.%N)
  awk -v c="$((c1 - c0))" -v hz="$TICKS" -v t0="$t0" -v t1="$t1" -v l="$2" \
    'BEGIN { printf "%-16s %5.2f %% of one core over %.1f s\n", l, 100 * c / hz / (t1 - t0), t1 - t0 }'
}

start_display 1024 768
start_velmora "$PROGRAM"
main=$(wait_window 20) || fail "no window"
window_geometry "$main"
# The menu is up once its caption band, at the picture's top-left, is the active caption's colour.
for _ in $(seq 1 40); do
  shot_client "$TMP/menu.png"
  convert "$TMP/menu.png" -crop 200x20+4+5 +repage "$TMP/caption.png"
  [ "$(convert "$TMP/caption.png" -fill black +opaque "#000080" -fill white -opaque "#000080" -format '%[fx:mean>0.5]' info:)" = 1 ] && break
  sleep 0.3
done
pid=$(process_of) || fail "no process"
click_client 416 169   # START in the menu
sleep 1
xdotool mousemove $((WX + 170)) $((WY + 300))
measure "$pid" "stopped, in"
xdotool mousemove $((WX + 300)) $((WY + 500))
measure "$pid" "stopped, off"
click_client 170 423   # START/PAUSE
xdotool mousemove $((WX + 170)) $((WY + 330))
measure "$pid" "running rally"
# Moves in steps about a millisecond apart, as a mouse reporting at 1 kHz.
(
  end=$(($(date +%s) + SECONDS_EACH + 1))
  while [ "$(date +%s)" -lt "$end" ]; do
    args=()
    for i in $(seq 0 499); do args+=(mousemove $((WX + 100 + i % 150)) $((WY + 260 + (i * 7) % 100)) sleep 0.001); done
    xdotool "${args[@]}"
  done
) &
mover=$!
measure "$pid" "running, 1 kHz"
kill "$mover" 2>/dev/null; wait "$mover" 2>/dev/null
# Still running? The PAUSE label shows while the rally runs.
shot_client "$TMP/mid.png"
convert "$PICTURES/sprites.bmp" -crop 128x24+0+32 +repage "$TMP/pause.png"
convert "$TMP/mid.png" -crop 128x24+105+411 +repage "$TMP/label.png"
[ "$(differing_pixels "$TMP/label.png" "$TMP/pause.png")" = 0 ] && echo "(the rally was still running)" ||
  echo "(the rally had stopped: a goal)"
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
measure "$pid" "inactive"
xdotool windowfocus "$main" 2>/dev/null
xprop -id "$main" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
measure "$pid" "minimised"
xprop -id "$main" -remove _NET_WM_STATE
rm -rf "$TMP"
