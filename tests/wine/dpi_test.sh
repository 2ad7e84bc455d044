#!/usr/bin/env bash
# The real program on screens of 96 and 192 DPI (Wine's LogPixels setting):
# at 96 a 600 x 440 client as always; at 192 a 1200 x 880 client whose picture
# is the 96 DPI picture with every pixel a 2 x 2 square, the player's mallet
# under the cursor's client pixel / 2, and a menu twice as large with its
# portraits enlarged by whole pixels. EXIT ends both runs with exit code 0.
# A scale chosen from the system menu is stored in the registry and taken at
# the next start; a stored value that is not a scale is not.
# Then at 192 DPI on a 1024 x 768 screen, where the 2x window does not fit:
# a 600 x 440 client, and a system menu that offers 1x alone, 2x..4x grayed.
#
#   dpi_test.sh path/to/velmora.exe path/to/window_poke.exe
#
# Runs on a display and in a Wine prefix of its own (the 192 DPI setting must
# not reach the other tests, and 1200 x 880 needs a larger screen). The
# screenshots stay in $VELMORA_SHOTS (./dpi-wine) for looking at.
set -u
EXE=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
POKE=$2
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$HERE/../..
SHOTS=${VELMORA_SHOTS:-$PWD/dpi-wine}
MENU_TITLE="ゲームメニュー"
mkdir -p "$SHOTS"

# shellcheck source=tools/display.sh
. "$ROOT/tools/display.sh"
velmora_display 1600x1200x24 || { echo "no display: skipped"; exit 77; }
. "$ROOT/tools/wine-env.sh" "${WINEPREFIX:-$PWD/wine-prefix}-dpi"
. "$HERE/lib.sh"

finish() {
  wineserver -k >/dev/null 2>&1
  kill "$VELMORA_XVFB_PID" 2>/dev/null
}
trap finish EXIT

active() { wine "$POKE" active </dev/null >/dev/null 2>&1; [ $? = 10 ]; }

set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1 ||
    fail "cannot set LogPixels to $1"
}

# The splashes are clicked at (400, 300) on this larger screen.
reach_menu() { reach_menu_titled "$MENU_TITLE" 400 300; }
menu_button() { menu_button_titled "$MENU_TITLE" "$@"; }

# shot_stopped_at SHOT S: takes the screen as SHOT, true when it shows the
# START label under the rink at scale S: a match waits for its START.
shot_stopped_at() {
  import -window root "$1" &&
    shows_made "$1" $((CX + LABEL_X * $2)) $((CY + LABEL_Y * $2)) main_picture "$LABEL_X" "$LABEL_Y" "$LABEL_W" "$LABEL_H" "$2"
}
# shot_shows_picture SHOT X Y PICTURE: takes the screen as SHOT, true when it
# shows PICTURE at (X, Y).
shot_shows_picture() { import -window root "$1" && shows_picture "$@"; }

# One run: the menu, START to a stopped match, its picture; at scale 2 also a
# running rally with the mallet at the cursor; Escape and EXIT.
run_at() {  # dpi scale
  local dpi=$1 s=$2 main menu
  set_dpi "$dpi"
  start_velmora "$EXE"
  main=$(wait_window "$VELMORA_TITLE" 60) || fail "$dpi DPI: no main window"
  # The window shows at its first size a moment before it takes its client size.
  wait_until 10 has_size "$main" "$((600 * s))x$((440 * s))" ||
    fail "$dpi DPI: client area is $(client_size "$main"), not $((600 * s)) x $((440 * s))"
  echo "ok: at $dpi DPI the client area is $(client_size "$main")"
  menu=$(reach_menu) || fail "$dpi DPI: no menu"
  import -window root "$SHOTS/menu-$dpi.png"
  geometry "$menu"
  MENU_W[s]=$W
  MX=$X MY=$Y MW=$W MH=$H
  menu_button "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "$dpi DPI: START did not close the menu"
  client_origin "$main"
  # The cursor on the rail at the top left, where nothing reacts to it.
  xdotool mousemove --sync $((CX + 4 * s)) $((CY + 4 * s))
  wait_until 10 shot_stopped_at "$SHOTS/stopped-$dpi.png" "$s" || fail "$dpi DPI: START did not begin a match"
  convert "$SHOTS/stopped-$dpi.png" -crop "$((600 * s))x$((440 * s))+$CX+$CY" +repage -alpha off \
    "$SHOTS/client-$dpi.png"
  if [ "$s" = 2 ]; then
    # START/PAUSE under the rink, then the cursor at client pixel (283, 711):
    # picture pixel (141, 355), so the mallet's sprite is at (125, 339).
    pointer_click $((CX + 2 * START_X)) $((CY + 2 * START_Y))
    xdotool mousemove --sync $((CX + 283)) $((CY + 711))
    read -r fx fy fw fh <<<"$FRAME_MALLET"
    sprite_frame "$fx" "$fy" "$fw" "$fh" 2 "$SHOTS/mallet-2x.png"
    wait_until 10 shot_shows_picture "$SHOTS/running-$dpi.png" $((CX + 250)) $((CY + 678)) "$SHOTS/mallet-2x.png" ||
      fail "the mallet's sprite is not at picture (125, 339), window (250, 678)"
    echo "ok: the mallet is under the cursor's client pixel / 2"
  fi
  menu=$(back_to_menu "$MENU_TITLE") || fail "$dpi DPI: Escape did not bring back the menu"
  exit_by_menu "$MENU_TITLE" "$menu" "$dpi DPI"
}

declare -a MENU_W
run_at 96 1
# The same picture as before this program knew of DPI: the main screen's
# rectangles where no sprite is are the picture's own.
[ "$(differs_from_screen "$SHOTS/stopped-96.png" 330 120 260 40)" = 0 ] || fail "96 DPI: the side panel differs from the main screen picture"

# start_sized SIZE WHAT: starts the program and waits for its client area to
# be SIZE (WxH); the main window is left in $main.
start_sized() {
  start_velmora "$EXE"
  main=$(wait_window "$VELMORA_TITLE" 60) || fail "$2: no main window"
  wait_until 10 has_size "$main" "$1" || fail "$2: client area is $(client_size "$main"), not $1"
}
quit_by_menu() {
  local menu
  menu=$(reach_menu) || fail "$1: no menu"
  exit_by_menu "$MENU_TITLE" "$menu" "$1"
}
KEY='HKCU\Software\Tundrel\Velmora'
stored_scale() { wine reg query "$KEY" /v Scale 2>/dev/null | tr -d '\r' | awk '$1 == "Scale" {print $2 " " $3}'; }
wine reg delete "$KEY" /f </dev/null >/dev/null 2>&1
start_sized 600x440 "nothing stored"
reach_menu >/dev/null || fail "nothing stored: no menu"
wine "$POKE" scale2 || fail "cannot choose 2x"
wait_until 10 has_size "$main" 1200x880 || fail "2x from the menu gave $(client_size "$main")"
[ "$(stored_scale)" = "REG_DWORD 0x2" ] || fail "2x was stored as '$(stored_scale)'"
quit_by_menu "2x chosen"
start_sized 1200x880 "2x stored"
quit_by_menu "2x stored"
wine reg add "$KEY" /v Scale /t REG_SZ /d 2 /f </dev/null >/dev/null 2>&1 || fail "cannot store a text"
start_sized 600x440 "a text stored"
quit_by_menu "a text stored"
wine reg delete "$KEY" /f </dev/null >/dev/null 2>&1
echo "ok: 2x chosen from the menu was stored as a DWORD and taken at the next start; a text was not"

run_at 192 2

convert "$SHOTS/client-96.png" -sample 200% "$SHOTS/client-96-2x.png"
d=$(pixels_differ "$SHOTS/client-96-2x.png" "$SHOTS/client-192.png")
[ "$d" = 0 ] || fail "the 192 DPI picture differs in $d pixels from the 96 DPI one enlarged 2x"
echo "ok: the 192 DPI picture is the 96 DPI picture with every pixel a 2 x 2 square"

# The menu follows the DPI (Wine scales the template by its font), and each
# portrait fills its control with 2 x 2 pixels. Its base units come from its
# size: 319 x 151 dialog units.
ratio=$((MENU_W[2] * 100 / MENU_W[1]))
((ratio >= 180 && ratio <= 220)) || fail "the menu is ${MENU_W[2]} wide at 192 DPI, ${MENU_W[1]} at 96"
convert "$SHOTS/menu-192.png" -crop "${MW}x${MH}+$MX+$MY" +repage -alpha off "$SHOTS/menu-192-client.png"
PORTRAIT_UNITS=(15 59 105 150 195)
FRAME_X=(256 320 384 256 320)
FRAME_Y=(0 0 0 64 64)
for k in 0 1 2 3 4; do
  sprite_frame "${FRAME_X[$k]}" "${FRAME_Y[$k]}" 64 64 2 "$SHOTS/portrait-2x.png"
  px=$((PORTRAIT_UNITS[k] * MW / 319)) py=$((25 * MH / 151)) found=no
  # Wine rounds dialog units with its own font's base units: look a few pixels around.
  for dy in 0 1 -1 2 -2 3; do
    for dx in 0 1 -1 2 -2 3; do
      convert "$SHOTS/menu-192-client.png" -crop "128x128+$((px + dx))+$((py + dy))" +repage "$SHOTS/cut.png"
      [ "$(pixels_differ "$SHOTS/cut.png" "$SHOTS/portrait-2x.png")" = 0 ] && { found=yes; break 2; }
    done
  done
  [ "$found" = yes ] || fail "portrait $k is not frame $((6 + k)) enlarged 2x with whole pixels near ($px, $py)"
done
echo "ok: the menu is ${MENU_W[2]} wide at 192 DPI against ${MENU_W[1]}, its portraits 2x with whole pixels"

# menu_lines SHOT GEOMETRY: a letter for each line of text down the left of
# the popup menu: b where its text is black, g where it is grey only. Rows
# darker than the menu's separators belong to a line; lines under 4 rows are
# separators and borders.
menu_lines() {
  local w h x y
  IFS='x+' read -r w h x y <<<"$2"
  convert "$1" -crop "40x$h+$((x + 28))+$y" +repage -colorspace gray -depth 8 txt:- |
    awk -F'[,:() ]+' 'NR > 1 { if (!($2 in m) || $3 < m[$2]) m[$2] = $3; if ($2 > last) last = $2 }
      END {
        for (r = 0; r <= last + 1; r++) {
          if (r <= last && m[r] < 170) { if (!n++) d = 255; if (m[r] < d) d = m[r] }
          else { if (n >= 4) printf "%s", d < 64 ? "b" : "g"; n = 0 }
        }
        print ""
      }'
}

# The small screen: the same prefix, still at 192 DPI, on a display of its own.
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
kill "$VELMORA_XVFB_PID" 2>/dev/null
wait "$VELMORA_XVFB_PID" 2>/dev/null
velmora_display 1024x768x24 || fail "no 1024 x 768 display"
wineserver -p >/dev/null 2>&1
start_velmora "$EXE"
main=$(wait_window "$VELMORA_TITLE" 60) || fail "small screen: no main window"
wait_until 10 has_size "$main" 600x440 || fail "small screen: client area is $(client_size "$main"), not 600 x 440"
echo "ok: at 192 DPI on a 1024 x 768 screen the client area is 600x440"
# The splashes lie in the screen's top left corner, the menu too large for it.
menu=$(reach_menu_titled "$MENU_TITLE" 200 150) || fail "small screen: no menu"
menu_button "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "small screen: START did not close the menu"
client_origin "$main"
wait_until 10 rally_stopped || fail "small screen: START did not begin a match"
# A click on the rail gives the window the keyboard; nothing there reacts to it.
pointer_click $((CX + 4)) $((CY + 4))
wait_until 10 active || fail "small screen: a click on the window did not give it the keyboard"
xdotool key alt+space
geom=$(system_menu) || fail "small screen: Alt+Space did not open the system menu"
# popup_drawn: the popup has settled with its lines of text drawn.
popup_drawn() {
  screen_settled "$SHOTS/system-menu-small.png" || return 1
  lines=$(menu_lines "$SHOTS/system-menu-small.png" "$geom")
  [ "${#lines}" -ge 4 ]
}
rm -f "$SHOTS/system-menu-small.png"
wait_until 10 popup_drawn
[ "${lines: -4}" = bggg ] ||
  fail "small screen: the system menu's last four lines are ${lines: -4}, not 1x black and 2x..4x grey"
echo "ok: the system menu offers 1x, with 2x, 3x and 4x grayed"
# One Escape closes the popup, the next leaves the menu mode Alt+Space began.
xdotool key Escape
wait_until 10 no_system_menu || fail "small screen: Escape did not close the system menu"
xdotool key Escape
sleep 0.5 # leaving the menu mode shows nothing to wait for
menu=$(back_to_menu "$MENU_TITLE") || fail "small screen: Escape did not bring back the menu"
exit_by_menu "$MENU_TITLE" "$menu" "small screen"
echo "PASS: 96 DPI as always, 192 DPI at 2x, crisp, with the mallet under the cursor; 1x alone on a small screen"
