#!/usr/bin/env bash
# Processor time of the real program under Wine on a virtual display, as a
# percentage of one core: CPU time over wall time of each process over a
# stretch of play, in a stopped rally (nothing moves) with the pointer resting
# in the rink and off the window, in a running one (the mallet swung across
# the rink, the rally started again after each goal), in a running one with
# the pointer moving about a thousand times a second, with the focus taken
# from the window (checked: play stops) and minimised. Xvfb and wineserver
# are counted on the same lines.
# The processor time is the scheduler's count in nanoseconds where the kernel
# has it (/proc/PID/task/*/schedstat), else the clock ticks of /proc/PID/stat.
#   bench/wine_cpu.sh [path/to/velmora.exe] [seconds]
# VELMORA_PERF=DIR, VELMORA_THREADS=1 and VELMORA_STRACE=DIR as bench/cpu_lib.sh says.
# Starts its own display and Wine prefix (build/wine-cpu-prefix) and ends them.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
EXE=$(realpath "${1:-$ROOT/build/win/bin/velmora.exe}")
SECONDS_EACH=${2:-15}
unset DISPLAY
# shellcheck source=tools/wine-env.sh
. "$ROOT/tools/wine-env.sh" "${VELMORA_CPU_PREFIX:-$ROOT/build/wine-cpu-prefix}"
. "$ROOT/tests/wine/lib.sh"
trap 'wineserver -k >/dev/null 2>&1; velmora_wine_stop' EXIT

# The process of a program name that runs in this prefix (other prefixes may run the same program).
prefix_pid() {
  local pid
  for pid in $(pgrep -x "$1"); do # $1 is a pattern
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return 0; }
  done
  return 1
}

# After a goal the rally is started again; after the last one, a new match
# from the menu.
restart_stopped_rally() {
  local menu
  menu=$(find_window "$MENU_TITLE_PART")
  if [ -n "$menu" ]; then
    menu_button_titled "$MENU_TITLE_PART" "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
    wait_until 10 rally_stopped
  fi
  if rally_stopped; then
    xdotool mousemove --sync $((CX + START_X)) $((CY + START_Y)) click 1
  fi
}
rally_is_stopped() { rally_stopped; }
# In a running rally the mallet follows the pointer only while frames run.
FRAMES_RUN_AT=0
frames_run() {
  FRAMES_RUN_AT=$(((FRAMES_RUN_AT + 1) % 2))
  mallet_comes_to $((CX + 120 + FRAMES_RUN_AT * 80)) $((CY + 300 + FRAMES_RUN_AT * 30)) 2
}

pointer_in() { xdotool mousemove $((CX + 300)) $((CY + 300)); }
pointer_off() { xdotool mousemove $((CX + 300)) $((CY + PICTURE_H + 60)); }
start_rally() { pointer_click $((CX + START_X)) $((CY + START_Y)); }
focus_back() {
  xdotool windowfocus "$MAIN" 2>/dev/null
  xdotool mousemove $((CX + 300)) $((CY + 300)) click 1
}
# Through the system menu, as a player without a window manager does.
# Alt+Space is pressed again while the window had not yet taken the click
# that gives it the keys.
minimise() {
  local tries
  for tries in 1 2 3; do
    xdotool key alt+space
    system_menu >/dev/null && break
    [ "$tries" = 3 ] && fail "Alt+Space did not open the system menu"
  done
  xdotool key n
  wait_until 10 no_system_menu || fail "the system menu did not take Minimize"
}

start_velmora "$EXE"
MAIN=$(wait_window "$VELMORA_TITLE" 60) || fail "no main window"
menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "no menu"
client_origin "$MAIN"
ORIGIN_X=$CX ORIGIN_Y=$CY
. "$ROOT/bench/cpu_lib.sh"
menu_button_titled "$MENU_TITLE_PART" "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
wait_until 10 rally_stopped || fail "START did not begin a match"
PID=$(prefix_pid velmora.exe) || fail "velmora.exe is not running"
OTHERS="Xvfb=$VELMORA_XVFB_PID wineserver=$(prefix_pid 'wineserver(64)?')"
run_cases "$MAIN"
rm -rf "$CPU_TMP"
