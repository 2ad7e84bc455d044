#!/usr/bin/env bash
# The native window's scale under a window manager (openbox): Ctrl+1..4 take
# only a scale whose window fits the screen, in the window and in fullscreen,
# and back from fullscreen the window fits too. The scale and fullscreen
# chosen come back at the next start while they still fit; otherwise the
# start takes the largest scale that fits.
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
export SDL_AUDIODRIVER=dummy
command -v openbox >/dev/null || fail "no openbox (tools/install-deps.sh installs it)"

# on_display W H: a W x H display with openbox, the last one ended.
on_display() {
  stop_display
  start_display "$1" "$2"
  start_openbox
}

# start WHAT: the program, its window focused.
start() {
  start_velmora "$PROGRAM"
  main=$(wait_window 60) || fail "no window ($1)"
  xdotool windowfocus "$main" 2>/dev/null
}

# size_is W H WHAT: the window comes to W x H within ten seconds.
size_is() {
  wait_until 10 has_size "$main" "$1x$2" || fail "the window is $(client_size "$main"), not $1 x $2 ($3)"
}

# stays W H WHAT: a second later the window is still W x H. A scale refused
# shows nothing to wait for: the second is the time a scale taken would have
# needed to show.
stays() {
  sleep 1 # nothing to wait for, as above
  size_is "$@"
}

# end: SIGTERM closes the window, and the program ends with 0.
end() {
  kill "$(pgrep -P "$VELMORA_PID")"
  [ "$(wait_exit 15)" = 0 ] || fail "the program did not end with 0"
}

# The frame counts at the start as it does for Ctrl+N: on 1280 x 900 scale 2
# is 880 pixels high, but not with the caption above them.
on_display 1280 900
start "first start on 1280 x 900"
size_is 600 440 "scale 2 with its frame would not fit"
xdotool key ctrl+2
stays 600 440 "Ctrl+2 is refused there too"
end
echo "ok: on 1280 x 900 the window starts at scale 1, as Ctrl+2 is refused"

on_display 1920 1080
start "first start on 1920 x 1080"
size_is 1200 880 "the largest scale that fits"
xdotool key ctrl+3
stays 1200 880 "Ctrl+3 would be 1800 x 1320"
xdotool key ctrl+1
size_is 600 440 "Ctrl+1"
echo "ok: on 1920 x 1080 the window starts at scale 2, refuses Ctrl+3 and takes Ctrl+1"
xdotool key F11
size_is 1920 1080 "fullscreen"
end

start "fullscreen stored"
size_is 1920 1080 "fullscreen again at the start"
xdotool key alt+Return
size_is 600 440 "back to the scale stored"
xdotool key ctrl+2
size_is 1200 880 "Ctrl+2"
end
echo "ok: fullscreen and scale 1 come back at the next start; Ctrl+2 is taken"

on_display 1024 768
start "scale 2 stored, on 1024 x 768"
size_is 600 440 "scale 2 no longer fits"
xdotool key ctrl+2
stays 600 440 "Ctrl+2 would be 1200 x 880"
xdotool key F11
size_is 1024 768 "fullscreen"
xdotool key ctrl+2 F11
size_is 600 440 "back from fullscreen after Ctrl+2 in it"
stays 600 440 "back from fullscreen after Ctrl+2 in it"
end
echo "ok: on 1024 x 768 a stored scale 2 gives way to 1, and Ctrl+2 is refused in the window and in fullscreen"
echo "PASS: the window takes only scales that fit the screen, and the choices last while they fit"
