#!/usr/bin/env bash
# Processor time of the native program on a virtual display, as CPU time over
# wall time of its process (from /proc/PID/stat), in % of one core: a match
# stopped before its first START, then a running rally.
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
convert "$PICTURES/sprites.bmp" -crop 64x64+256+0 +repage -alpha off "$TMP/portrait.png"
for _ in $(seq 1 40); do
  shot_client "$TMP/menu.png"
  convert "$TMP/menu.png" -crop 64x64+23+38 +repage "$TMP/p.png"
  [ "$(differing_pixels "$TMP/p.png" "$TMP/portrait.png")" = 0 ] && break
  click_client 300 220
  sleep 0.3
done
pid=$(process_of) || fail "no process"
click_client 416 169   # START in the menu
sleep 1
xdotool mousemove $((WX + 170)) $((WY + 300))
measure "$pid" "stopped rally"
click_client 170 423   # START/PAUSE
xdotool mousemove $((WX + 170)) $((WY + 330))
measure "$pid" "running rally"
# Still running at the end? The PAUSE label shows while the rally runs.
shot_client "$TMP/end.png"
convert "$PICTURES/sprites.bmp" -crop 128x24+0+32 +repage "$TMP/pause.png"
convert "$TMP/end.png" -crop 128x24+105+411 +repage "$TMP/label.png"
[ "$(differing_pixels "$TMP/label.png" "$TMP/pause.png")" = 0 ] && echo "(the rally was still running at the end)" ||
  echo "(the rally had stopped by the end: a goal)"
rm -rf "$TMP"
