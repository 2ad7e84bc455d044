#!/usr/bin/env bash
# Processor time of the real program under Wine on a virtual display, as a
# percentage of one core: CPU time over wall time of each process over a
# stretch of play, in a stopped rally (nothing moves) with the pointer resting
# in the rink and off the window, in a running one (the mallet swung across
# the rink, the rally started again after each goal), in a running one with
# the pointer moving about a thousand times a second, with the focus taken
# from the window (checked: play stops) and minimised. Xvfb and wineserver
# are counted on their own lines.
# The processor time is the scheduler's count in nanoseconds where the kernel
# has it (/proc/PID/task/*/schedstat), else the clock ticks of /proc/PID/stat.
#   bench/wine_cpu.sh [path/to/velmora.exe] [seconds]
# VELMORA_PERF=DIR also records a perf profile of each stretch there (at
# VELMORA_PERF_HZ samples a second, 1000 unless set);
# VELMORA_STRACE=DIR counts the program's system calls in each stretch there.
# Starts its own display and Wine prefix (build/wine-cpu-prefix) and ends them.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
EXE=$(realpath "${1:-$ROOT/build/win/bin/velmora.exe}")
SECONDS_EACH=${2:-15}
unset DISPLAY
. "$ROOT/tools/wine-env.sh" "${VELMORA_CPU_PREFIX:-$ROOT/build/wine-cpu-prefix}"
. "$ROOT/tests/wine/lib.sh"
trap 'wineserver -k >/dev/null 2>&1; velmora_wine_stop' EXIT

HZ=$(getconf CLK_TCK)
# Nanoseconds of processor time a process has used: the scheduler's own sum
# over its threads where the kernel keeps one, else its user and system clock
# ticks (sampled at the tick: a program that runs a fraction of a millisecond
# every frame is counted in whole ticks).
cpu_ns() {
  [ -n "$1" ] && [ -r "/proc/$1/stat" ] || { echo 0; return; }
  if [ -r "/proc/$1/schedstat" ]; then
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f\n", t }'
  else
    awk -v hz="$HZ" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"
  fi
}

# The clock ticks of a process, its ended threads included.
cpu_ticks_ns() { awk -v hz="$HZ" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"; }

# The process of a program name that runs in this prefix (other prefixes may run the same program).
prefix_pid() {
  local pid
  for pid in $(pgrep -x "$1"); do  # $1 is a pattern
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return 0; }
  done
  return 1
}

# measure LABEL ACTION: runs ACTION once a second for the stretch and prints the shares.
measure() {
  local label=$1 action=$2 game xvfb server g0 x0 s0 t0 t1 g1 x1 s1
  game=$(prefix_pid velmora.exe) || fail "velmora.exe is not running"
  xvfb=$VELMORA_XVFB_PID
  server=$(prefix_pid 'wineserver(64)?') || server=""
  local tasks0 k0
  tasks0=$(ls "/proc/$game/task"); k0=$(cpu_ticks_ns "$game")
  g0=$(cpu_ns "$game"); x0=$(cpu_ns "$xvfb"); s0=$(cpu_ns "$server"); t0=$(date +%s.%N)
  # VELMORA_PERF=DIR records a call-graph profile of the program in each stretch
  # (its figures then include perf's own cost).
  local perf=""
  if [ -n "${VELMORA_PERF:-}" ]; then
    mkdir -p "$VELMORA_PERF"
    perf record -F ${VELMORA_PERF_HZ:-1000} -g -o "$VELMORA_PERF/${label// /-}.data" -p "$game" >/dev/null 2>&1 &
    perf=$!
  fi
  # VELMORA_STRACE=DIR counts the system calls of all the program's threads.
  local trace=""
  if [ -n "${VELMORA_STRACE:-}" ]; then
    mkdir -p "$VELMORA_STRACE"
    local tids
    tids=$(ls "/proc/$game/task")
    strace -c -f -o "$VELMORA_STRACE/${label// /-}.txt" $(printf -- '-p %s ' $tids) >/dev/null 2>&1 &
    trace=$!
  fi
  for _ in $(seq 1 "$SECONDS_EACH"); do
    "$action"
  done
  [ -n "$perf" ] && { kill -INT "$perf"; wait "$perf"; }
  [ -n "$trace" ] && { kill -INT "$trace"; wait "$trace"; }
  g1=$(cpu_ns "$game"); x1=$(cpu_ns "$xvfb"); s1=$(cpu_ns "$server"); t1=$(date +%s.%N)
  kill -0 "$game" 2>/dev/null || fail "the program ended during \"$label\""
  # A thread that ended meanwhile takes its nanoseconds with it: then the
  # program's clock ticks count.
  [ "$(ls "/proc/$game/task")" = "$tasks0" ] || { g0=$k0; g1=$(cpu_ticks_ns "$game"); }
  awk -v l="$label" -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v s=$((s1 - s0)) -v a="$t0" -v b="$t1" \
    -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
    w = (b - a) * 1e9
    printf "%-16s velmora.exe %5.2f %%   Xvfb %5.2f %%   wineserver %5.2f %%   (of one core, %.1f s; load %s)\n",
      l, 100 * g / w, 100 * x / w, 100 * s / w, w / 1e9, load }'
}

stay() { sleep 1; }

# After a goal the rally is started again; after the last one, a new match
# from the menu.
restart_stopped_rally() {
  local menu
  menu=$(find_window "$MENU_TITLE_PART")
  if [ -n "$menu" ]; then
    menu_button_titled "$MENU_TITLE_PART" "$menu" 277 112 || fail "START did not close the menu"
  fi
  if rally_stopped "$SHOT_DIR"; then
    xdotool mousemove --sync $((CX + 170)) $((CY + 423)) click 1
  fi
}
. "$ROOT/bench/strokes.sh"

rally_is_stopped() { rally_stopped "$SHOT_DIR"; }
# In a running rally the mallet follows the pointer only while frames run.
FRAMES_RUN_AT=0
frames_run() {
  FRAMES_RUN_AT=$(((FRAMES_RUN_AT + 1) % 2))
  mallet_comes_to $((CX + 120 + FRAMES_RUN_AT * 80)) $((CY + 300 + FRAMES_RUN_AT * 30)) 2
}

SHOT_DIR=$(mktemp -d)
start_velmora "$EXE"
MAIN=$(wait_window "$VELMORA_TITLE" 30) || fail "no main window"
menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "no menu"
client_origin "$MAIN"
ORIGIN_X=$CX ORIGIN_Y=$CY
menu_button_titled "$MENU_TITLE_PART" "$menu" 277 112 || fail "START did not close the menu"
xdotool mousemove $((CX + 300)) $((CY + 300))
sleep 2
measure "stopped, in" stay
xdotool mousemove $((CX + 300)) $((CY + 440 + 60))
sleep 2
measure "stopped, off" stay
pointer_click $((CX + 170)) $((CY + 423))
sleep 1
measure "running rally" swing
measure "running, 50 Hz" swing_paced
measure "running, 1 kHz" swing_fast
# Inactive and minimised are of play: a match that just ended leaves the menu up.
take_focus_from_play "$MAIN" || fail "could not take the focus from a running rally"
sleep 2
measure "inactive" stay
xdotool windowfocus "$MAIN" 2>/dev/null
xdotool mousemove $((CX + 300)) $((CY + 300)) click 1
sleep 1
xdotool key alt+space
sleep 0.5
xdotool key n
sleep 1
measure "minimised" stay
rm -rf "$SHOT_DIR"
