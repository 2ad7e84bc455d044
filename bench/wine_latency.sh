#!/usr/bin/env bash
# How long a picture the Windows program drew takes to reach the screen under
# Wine, and how long the player's mallet takes to show where the pointer
# jumped, for one or more builds of the program in one run (the first is the
# baseline): each runs a rally on a virtual display of its own prefix.
#   bench/wine_latency.sh OLD.exe [NEW.exe ...]
# Drawn to shown: Wine's own timestamps (WINEDEBUG=+timestamp,+bitblt) of the
# first blit of each picture into the main window and of the flush of the
# window's surface to the X server that follows it. Pointer jump: the pointer
# warped between two points of the rink (bench/pointer_probe.c), the X
# server's pixels read until the mallet, at rest before the jump, moves.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 OLD.exe [NEW.exe ...]" >&2; exit 2; }
JUMPS=${VELMORA_JUMPS:-40}
WORK=$(mktemp -d)
unset DISPLAY
. "$ROOT/tools/wine-env.sh" "${VELMORA_LATENCY_PREFIX:-$ROOT/build/wine-latency-prefix}"
. "$ROOT/tests/wine/lib.sh"
trap 'wineserver -k >/dev/null 2>&1; velmora_wine_stop; rm -rf "$WORK"' EXIT
gcc -O2 -o "$WORK/pointer_probe" "$ROOT/bench/pointer_probe.c" -lX11 || fail "cannot build the pointer probe"

# drawn_to_shown LOG: the median and the 90th percentile, in milliseconds, from
# the first blit into the window the most is drawn into to the surface flush after it.
drawn_to_shown() {
  awk '
    /:trace:bitblt:NtGdiStretchBlt / {
      t = $1; sub(/:.*/, "", t)
      dst = $0; sub(/.* dst /, "", dst); sub(/ .*/, "", dst)
      count[dst]++
      if (!(pending)) { pending = 1; at = t; into = dst }
      next
    }
    /:trace:bitblt:x11drv_surface_flush / {
      if (pending) { t = $1; sub(/:.*/, "", t); n++; d[n] = (t - at) * 1000; w[n] = into; pending = 0 }
    }
    END {
      for (k in count) if (count[k] > best) { best = count[k]; main = k }
      m = 0
      for (i = 1; i <= n; i++) if (w[i] == main) v[++m] = d[i]
      # insertion sort: a few thousand values at most
      for (i = 2; i <= m; i++) { x = v[i]; j = i - 1; while (j > 0 && v[j] > x) { v[j + 1] = v[j]; j-- } v[j + 1] = x }
      if (m == 0) { print "no pictures"; exit }
      p90 = int(m * 0.9); if (p90 < 1) p90 = 1
      printf "drawn to shown: median %.0f ms, 90th percentile %.0f ms (%d pictures)\n", v[int((m + 1) / 2)], v[p90], m
    }' "$1"
}

for exe in "$@"; do
  exe=$(realpath "$exe")
  echo "== $exe"
  log="$WORK/wine.log"
  VELMORA_RC=$(mktemp)
  rm -f "$VELMORA_RC"
  (cd "$(dirname "$exe")" && WINEDEBUG=+timestamp,+bitblt wine "$(basename "$exe")" </dev/null >/dev/null 2>"$log"
    echo $? >"$VELMORA_RC") &
  MAIN=$(wait_window "$VELMORA_TITLE" 60) || fail "no main window"
  menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "no menu"
  client_origin "$MAIN"
  menu_button_titled "$MENU_TITLE_PART" "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "START did not close the menu"
  pointer_to $((CX + 80)) $((CY + 360))
  pointer_click $((CX + START_X)) $((CY + START_Y))
  pointer_to $((CX + 80)) $((CY + 360))
  # The mallet swung to and fro at the frames' pace, then made to jump.
  args=()
  for i in $(seq 0 150); do args+=(mousemove $((CX + 60 + (i % 20) * 4)) $((CY + 330 + (i % 7) * 8)) sleep 0.02); done
  xdotool "${args[@]}"
  rally_stopped "$WORK" && pointer_click $((CX + START_X)) $((CY + START_Y))
  "$WORK/pointer_probe" $((CX + 80)) $((CY + 360)) $((CX + 140)) $((CY + 360)) "$JUMPS" | tail -n 1
  wineserver -k >/dev/null 2>&1
  wait_exit 20 >/dev/null 2>&1 || true
  drawn_to_shown "$log"
done
