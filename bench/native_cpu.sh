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
# VELMORA_PERF=DIR, VELMORA_THREADS=1 and VELMORA_STRACE=DIR as bench/cpu_lib.sh says.
set -u
. "$(dirname "$0")/../tests/native/lib.sh"
PROGRAM=$1
SECONDS_EACH=${2:-15}
OTHERS=""
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

process_of() { pgrep -n -f "^$PROGRAM\$" || pgrep -n -x velmora; }

# The menu is up once its caption band, at the picture's top-left, is the active caption's colour.
menu_up() {
  shot_client "$CPU_TMP/menu.png"
  convert "$CPU_TMP/menu.png" -crop 200x20+4+5 +repage "$CPU_TMP/caption.png"
  [ "$(convert "$CPU_TMP/caption.png" -fill black +opaque "#000080" -fill white -opaque "#000080" -format '%[fx:mean>0.5]' info:)" = 1 ]
}
# After a goal the rally is started again; after the last one, a new match
# from the menu.
restart_stopped_rally() {
  if menu_up; then
    click_menu "$MENU_START_UX" "$MENU_START_UY"
    wait_until 10 rally_stopped
  fi
  if rally_stopped; then click_client "$START_X" "$START_Y"; fi
}
rally_is_stopped() { rally_stopped; }
frames_run() { mallet_moves "$CPU_TMP" "$1"; }

pointer_in() { xdotool mousemove $((WX + 170)) $((WY + 300)); }
pointer_off() { xdotool mousemove $((WX + 300)) $((WY + 500)); }
start_rally() { click_client "$START_X" "$START_Y"; }
focus_back() { xdotool windowfocus "$main" 2>/dev/null; }
minimise() { xprop -id "$main" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN; }

start_display 1024 768
start_velmora "$PROGRAM"
main=$(wait_window 60) || fail "no window"
window_geometry "$main"
ORIGIN_X=$WX ORIGIN_Y=$WY
. "$(dirname "$0")/cpu_lib.sh"
wait_until 20 menu_up || fail "no menu"
PID=$(process_of) || fail "no process"
click_menu "$MENU_START_UX" "$MENU_START_UY" # START in the menu
wait_until 10 rally_stopped || fail "START did not close the menu"
run_cases "$main"
xprop -id "$main" -remove _NET_WM_STATE
rm -rf "$CPU_TMP"
