#!/usr/bin/env bash
# The first frame of a match from the Windows program under Wine at 96 DPI and
# from the native program at scales 1, 2 and 3: the same picture, pixel for
# pixel (the larger scales brought back to 600 x 440 by taking one screen pixel
# of every block).
#
#   first_frame_test.sh path/to/velmora.exe path/to/native/velmora
#
# Both start with the default settings and nothing saved between runs; while
# the match waits for START its frame depends on nothing else (the mallets and
# the puck stand at their serve places whatever the cursor does), and the
# cursor is parked on the rail at client pixel (4, 4) in both anyway. The Wine
# half runs on $DISPLAY in $WINEPREFIX (tools/wine-env.sh); the native program
# gets a display of its own, large enough for scale 3. Exits with 77 when the
# native program was not built. The pictures stay in $VELMORA_SHOTS
# (./cross-frame), with a picture of the differences when they differ.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
EXE=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
NATIVE=${2:-}
SHOTS=${VELMORA_SHOTS:-$PWD/cross-frame}
if [ -z "$NATIVE" ] || [ ! -x "$NATIVE" ]; then
  echo "skipped: no native program to compare with (${NATIVE:-none given}); build it in the native build first"
  exit 77
fi
mkdir -p "$SHOTS"
rm -f "$SHOTS"/*.png

PARK_X=4 PARK_Y=4
# The Japanese menu, whatever the machine's locale.
export VELMORA_WINE_LANG=${VELMORA_WINE_LANG:-ja_JP.UTF-8}
MENU_TITLE="ゲームメニュー"

# A button of the Windows program's menu at dialog units (X, Y), clicked until
# the menu closes: its first click may only give it the mouse. The pointer
# leaves the button between tries, as a move with --sync to where the pointer
# already is waits a long while.
wine_menu_button() { # menu-window unit-x unit-y
  for _ in 1 2 3; do
    menu_click "$@"
    wait_until 2 menu_gone "$MENU_TITLE" && return 0
    xdotool mousemove 0 0
  done
  return 1
}

# wine_frame_shows: the client area, taken as wine.png, shows a match waiting
# for its START, and is the same as when looked at the time before.
wine_frame_shows() {
  screen_settled "$SHOTS/wine.png" "600x440+$CX+$CY" &&
    shows_named "$SHOTS/wine.png" "$BANNER_X" "$BANNER_Y" "$FRAME_ROUND_1"
}

# The Windows program: the menu's START, the cursor parked, the client area
# taken, then Escape and EXIT.
wine_first_frame() {
  . "$HERE/../wine/lib.sh"
  local main menu rc
  start_velmora "$EXE"
  main=$(wait_window "$VELMORA_TITLE" 60) || fail "Wine: no main window"
  wait_until 10 has_size "$main" 600x440 || fail "Wine: client area is $(client_size "$main") (not 96 DPI?)"
  menu=$(reach_menu_titled "$MENU_TITLE") || fail "Wine: no menu"
  wine_menu_button "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "Wine: START did not close the menu"
  client_origin "$main"
  xdotool mousemove --sync $((CX + PARK_X)) $((CY + PARK_Y))
  rm -f "$SHOTS/wine.png"
  wait_until 10 wine_frame_shows || fail "Wine: no ROUND 1 banner: not the first frame of a match"
  menu=$(back_to_menu "$MENU_TITLE") || fail "Wine: Escape did not bring back the menu"
  wine_menu_button "$menu" "$MENU_EXIT_UX" "$MENU_EXIT_UY" || fail "Wine: EXIT did not close the menu"
  rc=$(wait_exit 15) || fail "Wine: EXIT did not end the program"
  [ "$rc" = 0 ] || fail "Wine: exit code $rc"
}

# native_scale S: Ctrl+S until the native window ($main) is at scale S (a key
# pressed as the window first shows may come before the program reads keys),
# then its picture settled at that size; sets WX, WY, WW, WH.
SCALE_TRIES=0
scaled_or_key() {
  window_geometry "$main"
  [ "${WW}x$WH" = "$((600 * $1))x$((440 * $1))" ] && return 0
  [ $((SCALE_TRIES++ % 10)) = 0 ] && xdotool key "ctrl+$1"
  return 1
}
native_scale() {
  SCALE_TRIES=0
  wait_until 10 scaled_or_key "$1" || fail "native: window is ${WW}x$WH after Ctrl+$1"
  wait_settled 10 "$SHOTS/native-settling.png" "${WW}x$WH+$WX+$WY" || fail "native: the picture did not settle at scale $1"
  rm -f "$SHOTS/native-settling.png"
}

# The native program: the splashes clicked away and the menu's START clicked
# at scale 1, then the frame taken at scales 1, 2 and 3.
native_first_frames() {
  # The Wine helpers for their picture checks; the native helpers of the same
  # names (start_velmora, wait_window, fail, ...) then take the Wine ones' place.
  . "$HERE/../wine/lib.sh"
  . "$HERE/../native/lib.sh"
  export SDL_AUDIODRIVER=dummy
  local main s
  start_display 1920 1400
  start_velmora "$NATIVE"
  main=$(wait_window 60) || fail "native: no window"
  native_scale 1
  # Each click takes a splash away; on the menu it lands on START (the control
  # at 240, 105, 75 x 15 dialog units of 6 x 12 base units: menu client 360,
  # 158, 113 x 23, below the menu's caption). A match has begun once its ROUND 1
  # banner shows.
  started_or_click() {
    shot_client "$SHOTS/native-now.png"
    shows_named "$SHOTS/native-now.png" "$BANNER_X" "$BANNER_Y" "$FRAME_ROUND_1" && return 0
    # Without --sync: the pointer is already there from the last try.
    # shellcheck disable=SC2046
    xdotool mousemove $(client_point $((MENU_LEFT + 416)) $((MENU_TOP + 169))) click 1
    return 1
  }
  wait_until 30 started_or_click || fail "native: the menu's START did not begin a match"
  rm -f "$SHOTS/native-now.png"
  for s in 1 2 3; do
    native_scale "$s"
    # shellcheck disable=SC2046
    xdotool mousemove --sync $(client_point "$PARK_X" "$PARK_Y" "$s")
    wait_settled 10 "$SHOTS/native-$s-full.png" "${WW}x$WH+$WX+$WY" || fail "native: the picture did not settle at scale $s"
    convert "$SHOTS/native-$s-full.png" -sample 600x440 "$SHOTS/native-$s.png"
  done
  rm -f "$SHOTS/native-1-full.png"
}

(wine_first_frame) || exit 1
echo "ok: the first frame under Wine at 96 DPI"
(native_first_frames) || exit 1
echo "ok: the first frame of the native program at scales 1, 2 and 3"

status=0
for s in 1 2 3; do
  n=$(compare -metric AE "$SHOTS/wine.png" "$SHOTS/native-$s.png" "$SHOTS/differences-$s.png" 2>&1)
  if [ "$n" = 0 ]; then
    rm -f "$SHOTS/differences-$s.png"
    echo "ok: scale $s equals the Windows program's frame"
  else
    echo "FAIL: at scale $s, $n pixels differ from the Windows program's frame" \
      "(pictures in $SHOTS: wine.png, native-$s.png, differences-$s.png)"
    status=1
  fi
done
[ "$status" = 0 ] && echo "PASS: the native program's first frame is the Windows program's at scales 1, 2 and 3"
exit $status
