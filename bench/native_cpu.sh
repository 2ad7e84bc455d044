#!/usr/bin/env bash
# Processor time of the native program on a virtual display, as CPU time over
# wall time of its process, in % of one core: a match stopped before its first
# START with the pointer resting in the rink and off the window, a running
# rally (the mallet swung across the rink, the rally started again after each
# goal), one with the pointer moving about a thousand times a second, then
# without the focus and minimised. One line per case, with the load average.
# The processor time is the scheduler's count in nanoseconds of all the
# process's threads where the kernel has it (/proc/PID/task/*/schedstat), else
# the clock ticks of /proc/PID/stat.
#   bench/native_cpu.sh PROGRAM [SECONDS]     (a Release build: build/bench)
# VELMORA_PERF=DIR also records a perf profile of each stretch there;
# VELMORA_THREADS=1 also prints each thread's share;
# VELMORA_STRACE=DIR counts the program's system calls in each stretch there.
set -u
. "$(dirname "$0")/../tests/native/lib.sh"
PROGRAM=$1
SECONDS_EACH=${2:-15}
PICTURES=$(cd "$(dirname "$0")/../res/pictures" && pwd)
HZ=$(getconf CLK_TCK)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
TMP=$(mktemp -d)

cpu_ns() {
  if [ -r "/proc/$1/schedstat" ]; then
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f\n", t }'
  else
    awk -v hz="$HZ" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"
  fi
}
# Each thread's name and nanoseconds, one a line.
thread_ns() {
  local t
  for t in /proc/"$1"/task/*; do
    printf '%s %s\n' "$(tr ' ' _ <"$t/comm")" "$(awk '{print $1}' "$t/schedstat" 2>/dev/null)"
  done
}
process_of() { pgrep -n -f "^$PROGRAM\$" || pgrep -n -x velmora; }

# The process's clock ticks, exited threads included.
cpu_ticks_ns() { awk -v hz="$HZ" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"; }

# measure LABEL ACTION: runs ACTION once a second for the stretch and prints the share.
measure() {
  local label=$1 action=$2 c0 c1 t0 t1 perf=""
  if [ -n "${VELMORA_PERF:-}" ]; then
    mkdir -p "$VELMORA_PERF"
    perf record -F "${VELMORA_PERF_HZ:-1000}" -g -o "$VELMORA_PERF/${label//[ ,]/-}.data" -p "$PID" >/dev/null 2>&1 &
    perf=$!
  fi
  local trace=""
  if [ -n "${VELMORA_STRACE:-}" ]; then
    mkdir -p "$VELMORA_STRACE"
    strace -c -f -o "$VELMORA_STRACE/${label//[ ,]/-}.txt" $(printf -- '-p %s ' $(ls "/proc/$PID/task")) >/dev/null 2>&1 &
    trace=$!
  fi
  [ -n "${VELMORA_THREADS:-}" ] && thread_ns "$PID" >"$TMP/threads0"
  local tasks0 k0 k1
  tasks0=$(ls "/proc/$PID/task"); k0=$(cpu_ticks_ns "$PID")
  c0=$(cpu_ns "$PID"); t0=$(date +%s.%N)
  for _ in $(seq 1 "$SECONDS_EACH"); do "$action"; done
  c1=$(cpu_ns "$PID"); t1=$(date +%s.%N)
  k1=$(cpu_ticks_ns "$PID")
  # A thread that ended meanwhile (the sound device's, closed) takes its
  # nanoseconds with it: then the clock ticks count.
  [ "$(ls "/proc/$PID/task" 2>/dev/null)" = "$tasks0" ] || { c0=$k0; c1=$k1; }
  kill -0 "$PID" 2>/dev/null || fail "the program ended during \"$label\" (exit code $(cat "$VELMORA_RC" 2>/dev/null))"
  if [ -n "${VELMORA_THREADS:-}" ]; then
    thread_ns "$PID" | paste -d' ' "$TMP/threads0" - |
      awk -v w="$(echo "$t1 - $t0" | bc)" '{ printf "    %-16s %5.2f %%\n", $1, 100 * ($4 - $2) / 1e9 / w }'
  fi
  [ -n "$perf" ] && { kill -INT "$perf"; wait "$perf"; }
  [ -n "$trace" ] && { kill -INT "$trace"; wait "$trace"; }
  awk -v c="$((c1 - c0))" -v t0="$t0" -v t1="$t1" -v l="$label" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "%-16s %5.2f %% of one core over %.1f s   (load %s)\n", l, 100 * c / 1e9 / (t1 - t0), t1 - t0, load }'
}

stay() { sleep 1; }

# True while the START label shows under the rink: the rally is stopped.
convert "$PICTURES/main.bmp" -crop 128x24+105+411 +repage "$TMP/start.png"
rally_stopped() {
  import -window root -crop "128x24+$((WX + 105))+$((WY + 411))" +repage "$TMP/label.png" 2>/dev/null
  [ "$(differing_pixels "$TMP/label.png" "$TMP/start.png")" = 0 ]
}
# The menu is up once its caption band, at the picture's top-left, is the active caption's colour.
menu_up() {
  shot_client "$TMP/menu.png"
  convert "$TMP/menu.png" -crop 200x20+4+5 +repage "$TMP/caption.png"
  [ "$(convert "$TMP/caption.png" -fill black +opaque "#000080" -fill white -opaque "#000080" -format '%[fx:mean>0.5]' info:)" = 1 ]
}
# After a goal the rally is started again; after the last one, a new match
# from the menu.
restart_stopped_rally() {
  if menu_up; then
    click_control 240 105 75 15
    for _ in $(seq 1 50); do rally_stopped && break; sleep 0.2; done
  fi
  if rally_stopped; then click_client 170 423; fi
}

rally_is_stopped() { rally_stopped; }
frames_run() { mallet_moves "$TMP" "$1"; }
. "$(dirname "$0")/strokes.sh"

start_display 1024 768
start_velmora "$PROGRAM"
main=$(wait_window 20) || fail "no window"
window_geometry "$main"
ORIGIN_X=$WX ORIGIN_Y=$WY
for _ in $(seq 1 40); do menu_up && break; sleep 0.3; done
PID=$(process_of) || fail "no process"
click_control 240 105 75 15   # START in the menu
for _ in $(seq 1 50); do rally_stopped && break; sleep 0.2; done
rally_stopped || fail "START did not close the menu"
xdotool mousemove $((WX + 170)) $((WY + 300))
sleep 1
measure "stopped, in" stay
xdotool mousemove $((WX + 300)) $((WY + 500))
sleep 1
measure "stopped, off" stay
click_client 170 423   # START/PAUSE
sleep 0.5
rally_stopped && fail "START/PAUSE did not start the rally"
measure "running rally" swing
measure "running, 50 Hz" swing_paced
measure "running, 1 kHz" swing_fast
# Inactive and minimised are of play: a match that just ended leaves the menu up.
take_focus_from_play "$main" || fail "could not take the focus from a running rally"
sleep 2
measure "inactive" stay
xdotool windowfocus "$main" 2>/dev/null
sleep 1
xprop -id "$main" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
sleep 1
measure "minimised" stay
xprop -id "$main" -remove _NET_WM_STATE
rm -rf "$TMP"
