# The shared part of the processor time scripts (native_cpu.sh, wine_cpu.sh),
# sourced by them once the program's window is up: how a process's time is
# counted, one stretch measured, and the cases in their order. Each script
# first sets
#   PID           the program's process
#   OTHERS        "NAME=PID ..." of other processes counted beside it (or "")
#   SECONDS_EACH  the length of each stretch
# and defines the player's actions as they are done to its program:
#   rally_stopped, restart_stopped_rally, frames_run NAME (bench/strokes.sh)
#   pointer_in, pointer_off    the pointer resting in the rink, off the window
#   start_rally                START/PAUSE under the rink
#   focus_back, minimise       the focus given back to the window, the window minimised
# VELMORA_PERF=DIR also records a perf profile of the program in each stretch
# (at VELMORA_PERF_HZ samples a second, 1000 unless set); VELMORA_THREADS=1
# also prints each of its threads' share; VELMORA_STRACE=DIR counts its
# system calls in each stretch there.
# shellcheck shell=bash

: "${OTHERS:=}"
HZ=$(getconf CLK_TCK)

# cpu_ns PID: nanoseconds of processor time a process has used: the
# scheduler's own sum over its threads where the kernel keeps one, else its
# user and system clock ticks (sampled at the tick: a program that runs a
# fraction of a millisecond every frame is counted in whole ticks).
cpu_ns() {
  [ -n "$1" ] && [ -r "/proc/$1/stat" ] || { echo 0; return; }
  if [ -r "/proc/$1/schedstat" ]; then
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f\n", t }'
  else
    cpu_ticks_ns "$1"
  fi
}

# cpu_ticks_ns PID: the clock ticks of a process, its ended threads included.
cpu_ticks_ns() { awk -v hz="$HZ" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"; }

# thread_ns PID: each thread's name and nanoseconds, one a line.
thread_ns() {
  local t
  for t in /proc/"$1"/task/*; do
    printf '%s %s\n' "$(tr ' ' _ <"$t/comm")" "$(awk '{print $1}' "$t/schedstat" 2>/dev/null)"
  done
}

# measure LABEL ACTION: runs ACTION once a second for the stretch and prints
# the program's share of one core, and each of $OTHERS', with the load average.
measure() {
  local label=$1 action=$2 file=${1//[ ,]/-} perf="" trace="" tasks0 k0 c0 t0 c1 t1 others="" o
  local -A o0
  if [ -n "${VELMORA_PERF:-}" ]; then
    mkdir -p "$VELMORA_PERF"
    perf record -F "${VELMORA_PERF_HZ:-1000}" -g -o "$VELMORA_PERF/$file.data" -p "$PID" >/dev/null 2>&1 &
    perf=$!
  fi
  if [ -n "${VELMORA_STRACE:-}" ]; then
    mkdir -p "$VELMORA_STRACE"
    local tids=()
    for o in /proc/"$PID"/task/*; do tids+=(-p "${o##*/}"); done
    strace -c -f -o "$VELMORA_STRACE/$file.txt" "${tids[@]}" >/dev/null 2>&1 &
    trace=$!
  fi
  [ -n "${VELMORA_THREADS:-}" ] && thread_ns "$PID" >"$CPU_TMP/threads0"
  tasks0=$(ls "/proc/$PID/task")
  k0=$(cpu_ticks_ns "$PID")
  for o in $OTHERS; do o0[$o]=$(cpu_ns "${o#*=}"); done
  c0=$(cpu_ns "$PID")
  t0=$(date +%s.%N)
  for _ in $(seq 1 "$SECONDS_EACH"); do "$action"; done
  [ -n "$perf" ] && { kill -INT "$perf"; wait "$perf"; }
  [ -n "$trace" ] && { kill -INT "$trace"; wait "$trace"; }
  c1=$(cpu_ns "$PID")
  t1=$(date +%s.%N)
  kill -0 "$PID" 2>/dev/null || fail "the program ended during \"$label\""
  # A thread that ended meanwhile (the sound device's, closed) takes its
  # nanoseconds with it: then the clock ticks count.
  [ "$(ls "/proc/$PID/task" 2>/dev/null)" = "$tasks0" ] || { c0=$k0; c1=$(cpu_ticks_ns "$PID"); }
  for o in $OTHERS; do others="$others ${o%%=*} $(($(cpu_ns "${o#*=}") - o0[$o]))"; done
  if [ -n "${VELMORA_THREADS:-}" ]; then
    thread_ns "$PID" | paste -d' ' "$CPU_TMP/threads0" - |
      awk -v w="$(echo "$t1 - $t0" | bc)" '{ printf "    %-16s %5.2f %%\n", $1, 100 * ($4 - $2) / 1e9 / w }'
  fi
  awk -v l="$label" -v c=$((c1 - c0)) -v a="$t0" -v b="$t1" -v others="$others" \
    -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
    w = (b - a) * 1e9
    line = sprintf("%-16s program %5.2f %%", l, 100 * c / w)
    n = split(others, o, " ")
    for (i = 1; i < n; i += 2) line = line sprintf("   %s %5.2f %%", o[i], 100 * o[i + 1] / w)
    printf "%s   (of one core, %.1f s; load %s)\n", line, w / 1e9, load }'
}

# A stretch of a state that does nothing: the program alone.
stay() { sleep 1; }

# settle: the time for the program to finish the change into the state
# measured next, so that the figure is the state's own. Nothing shows when
# that work is done: this is the one fixed wait of the measurements.
settle() { sleep 2; }

# run_cases WINDOW: the cases in their order, from a match stopped before its
# first START.
run_cases() {
  pointer_in
  settle
  measure "stopped, in" stay
  pointer_off
  settle
  measure "stopped, off" stay
  start_rally
  wait_until 10 not_stopped || fail "START/PAUSE did not start the rally"
  settle
  measure "running rally" swing
  measure "running, 50 Hz" swing_paced
  measure "running, 1 kHz" swing_fast
  # Inactive and minimised are of play: a match that just ended leaves the menu up.
  take_focus_from_play "$1" || fail "could not take the focus from a running rally"
  settle
  measure "inactive" stay
  focus_back
  minimise
  settle
  measure "minimised" stay
}
not_stopped() { ! rally_stopped; }

CPU_TMP=$(mktemp -d)
# shellcheck source=bench/strokes.sh
. "$(dirname "${BASH_SOURCE[0]}")/strokes.sh"
