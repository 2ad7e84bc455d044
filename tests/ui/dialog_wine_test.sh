#!/bin/bash
# The real program under Wine on a virtual display: the two splash pictures,
# each in its own colours and sized to its picture; a click that ends only the
# first; the game menu over the main screen with its controls where template
# 106 puts them; a strength chosen with the mouse and START starting a match
# at it; Escape back to the menu and EXIT ending the program.
#
#   dialog_wine_test.sh path/to/velmora.exe [ja|en]
#
# The second argument sets Wine's language: Japanese (the default) shows the
# Japanese menu, English the English one, with the same layout.
# Needs DISPLAY and WINEPREFIX as tools/wine-env.sh sets them (exit 77 skips
# the test without a display). Screenshots are kept in $VELMORA_SHOTS, by
# default ./ui-wine, for looking at.
set -u

EXE=$1
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../wine/lib.sh"
PICTURES=$VELMORA_PICTURES
SHOTS=${VELMORA_SHOTS:-$PWD/ui-wine}
# Only Wine gets the locale, so the X tools here keep reading UTF-8 titles.
case ${2:-ja} in
  ja) WINE_LANG=ja_JP.UTF-8 MENU_TITLE="「ヴェルモラ」 ゲームメニュー" ;;
  en) WINE_LANG=en_US.UTF-8 MENU_TITLE="Velmora Game Menu" ;;
  *) echo "unknown language $2"; exit 2 ;;
esac
SHOTS=$SHOTS/${2:-ja}
APP_PID=

xdpyinfo >/dev/null 2>&1 || { echo "no display: skipped"; exit 77; }
mkdir -p "$SHOTS"

finish() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill "$APP_PID" 2>/dev/null; fi
}
trap finish EXIT

# Unlike the Wine scripts' own, keeps a screenshot and leaves wineserver running.
fail() {
  echo "FAIL: $*"
  import -window root "$SHOTS/failure.png" 2>/dev/null
  exit 1
}

now_ms() { echo $(($(now_us) / 1000)); }

# The program's top-level X windows, one line each: id, then the rest of xwininfo's line.
app_windows() { xwininfo -root -children 2>/dev/null | grep -F "(\"$(basename "$EXE")\""; }

# Waits up to $2 seconds for a window line matching the extended regex $1; prints its id.
app_window_now() { app_windows | grep -E -- "$1" | awk '{print $1}' | head -n 1; }
wait_app_window() { wait_output "$2" app_window_now "$1"; }

# Waits up to $2 seconds for window $1 to be gone.
app_window_gone() { ! app_windows | grep -q -- "^ *$1 "; }
wait_gone() { wait_until "$2" app_window_gone "$1"; }

# Number of pixels that differ between a region of one picture and one of another:
#   differ picture-a WxH+X+Y picture-b WxH+X+Y
differ() {
  local count
  convert "$1" -crop "$2" +repage -alpha off "$SHOTS/a.png" || fail "cannot cut $2 from $1"
  convert "$3" -crop "$4" +repage -alpha off "$SHOTS/b.png" || fail "cannot cut $4 from $3"
  count=$(pixels_differ "$SHOTS/a.png" "$SHOTS/b.png")
  [[ "$count" =~ ^[0-9]+$ ]] || fail "cannot compare $2 of $1 with $4 of $3: $count"
  echo "$count"
}

# MulDiv as the dialog manager rounds it: value * base / divisor, halves away from zero.
muldiv() { echo $((($1 * $2 * 2 + $3) / ($3 * 2))); }
ux() { muldiv "$1" "$BX" 4; }
uy() { muldiv "$1" "$BY" 8; }

click() { xdotool mousemove --sync "$1" "$2" click 1; }
ended() { ! kill -0 "$1" 2>/dev/null; }

# ---- the splash screens -------------------------------------------------------
(cd "$(dirname "$EXE")" && LANG=$WINE_LANG LC_ALL=$WINE_LANG exec wine "$(basename "$EXE")") </dev/null >/dev/null 2>&1 &
APP_PID=$!

# A splash is a window without a title, the size of its 376 x 300 picture; its
# thin border leaves the picture's top-left 374 x 298 pixels inside it.
# The splash shows a moment before it has drawn its picture: it is looked at
# until it shows it, and checked after.
splash_drawn() { # id picture name
  geometry "$1"
  import -window root "$SHOTS/$3.png"
  [ "$(differ "$SHOTS/$3.png" "374x298+$((X + 1))+$((Y + 1))" "$2" "374x298+0+0")" = 0 ]
}
check_splash() { # id picture name
  wait_until 10 splash_drawn "$@"
  geometry "$1"
  [ "$W" = 376 ] && [ "$H" = 300 ] || fail "$3 splash is ${W}x$H, not the picture's 376x300"
  local d
  d=$(differ "$SHOTS/$3.png" "374x298+$((X + 1))+$((Y + 1))" "$2" "374x298+0+0")
  [ "$d" = 0 ] || fail "$3 splash: $d pixels differ from $(basename "$2")"
  echo "ok: $3 splash shown in its own colours at ${W}x$H"
}

LOGO=$(wait_app_window '\(has no name\).* 376x300\+' 60) || fail "no logo splash within 60 s"
check_splash "$LOGO" "$PICTURES/logo.bmp" logo
geometry "$LOGO"
click $((X + W / 2)) $((Y + H / 2))
wait_gone "$LOGO" 10 || fail "a click did not end the logo splash"

TITLE=$(wait_app_window '\(has no name\).* 376x300\+' 10) || fail "no title splash after the logo"
TITLE_SHOWN=$(now_ms)
check_splash "$TITLE" "$PICTURES/title.bmp" title

# ---- the game menu ------------------------------------------------------------
MENU=$(wait_app_window "\"$MENU_TITLE\"" 20) || fail "no game menu after the splashes"
MENU_SHOWN=$(now_ms)
# The click ended only the logo: the title ran its own 4 seconds (less the polling).
[ $((MENU_SHOWN - TITLE_SHOWN)) -ge 3500 ] || fail "the title splash lasted only $((MENU_SHOWN - TITLE_SHOWN)) ms"
echo "ok: the title splash lasted $((MENU_SHOWN - TITLE_SHOWN)) ms after the logo was clicked"
wait_output 30 menu_painted "$(literal "$MENU_TITLE")" >/dev/null || fail "the game menu did not draw its controls"
MAIN=$(app_windows | grep -F -v "$MENU_TITLE" | grep -E ' 600x440\+' | awk '{print $1}' | head -n 1)
[ -n "$MAIN" ] || fail "no 600x440 main window"
import -window root "$SHOTS/menu.png"

# The menu's client area is 319 x 151 dialog units; its size gives the base units.
geometry "$MENU"
DX=$X DY=$Y
BX=$(((W * 4 * 2 + 319) / (319 * 2)))
BY=$(((H * 8 * 2 + 151) / (151 * 2)))
[ "$(ux 319)" = "$W" ] && [ "$(uy 151)" = "$H" ] || fail "menu is ${W}x$H, not 319 x 151 units of ${BX}x$BY"
echo "ok: menu is ${W}x$H, 319 x 151 units of ${BX} x $BY pixels"
geometry "$MAIN"
[ "$DX" = "$X" ] && [ "$DY" = "$Y" ] || fail "menu's client area is at $DX,$DY, not over the main window's at $X,$Y"

# Portrait k is frame 6 + k of the sprite sheet, 64 x 64 at its control's top-left.
PORTRAIT_UNITS=(15 59 105 150 195)
FRAME_AT=("+256+0" "+320+0" "+384+0" "+256+64" "+320+64")
for k in 0 1 2 3 4; do
  d=$(differ "$SHOTS/menu.png" "64x64+$((DX + $(ux "${PORTRAIT_UNITS[$k]}")))+$((DY + $(uy 25)))" \
    "$PICTURES/sprites.bmp" "64x64${FRAME_AT[$k]}")
  [ "$d" = 0 ] || fail "portrait $k: $d pixels differ from frame $((6 + k)) at its control"
done
echo "ok: the five portraits are frames 6 to 10 at their controls"

# The strength row: 最弱 弱 普通 強い 最強 at x 15, 60, 105, 150, 195, y 75, 40 x 10 units.
# A click on 最強 moves the mark from 普通 (the default) and leaves 最弱 alone.
STRENGTH_UNITS=(15 60 105 150 195)
radio_region() { echo "$(uy 10)x$(uy 10)+$((DX + $(ux "${STRENGTH_UNITS[$1]}")))+$((DY + $(uy 75)))"; }
click $((DX + $(ux 195) + $(ux 20))) $((DY + $(uy 80)))
# The mark has moved once both buttons have been drawn again.
strongest_marked() {
  local k
  import -window root "$SHOTS/menu-strongest.png"
  for k in 2 4; do
    [ "$(differ "$SHOTS/menu.png" "$(radio_region $k)" "$SHOTS/menu-strongest.png" "$(radio_region $k)")" != 0 ] || return 1
  done
}
wait_until 10 strongest_marked
for k in 0 2 4; do
  d=$(differ "$SHOTS/menu.png" "$(radio_region $k)" "$SHOTS/menu-strongest.png" "$(radio_region $k)")
  if [ "$k" = 0 ]; then
    [ "$d" = 0 ] || fail "strength $k changed when the strongest was chosen"
  else
    [ "$d" != 0 ] || fail "strength $k's mark did not move"
  fi
done
echo "ok: the mark moved from 普通 to 最強"

# START at 240, 105, 75 x 15 units.
click $((DX + $(ux 277))) $((DY + $(uy 112)))
wait_gone "$MENU" 10 || fail "START did not close the menu"
geometry "$MAIN"
match_portrait_drawn() {
  import -window root "$SHOTS/match.png"
  [ "$(differ "$SHOTS/match.png" "64x64+$((X + PORTRAIT_X))+$((Y + PORTRAIT_Y))" "$PICTURES/sprites.bmp" "64x64+320+64")" = 0 ]
}
wait_until 10 match_portrait_drawn
# The side panel shows the opponent's portrait: the strongest is frame 10.
d=$(differ "$SHOTS/match.png" "64x64+$((X + PORTRAIT_X))+$((Y + PORTRAIT_Y))" "$PICTURES/sprites.bmp" "64x64+320+64")
[ "$d" = 0 ] || fail "the match's portrait differs from the strongest opponent's in $d pixels"
echo "ok: START began a match against the strongest opponent"

# ---- back to the menu and out -------------------------------------------------
xdotool mousemove --sync $((X + 300)) $((Y + 200)) key Escape
MENU=$(wait_app_window "\"$MENU_TITLE\"" 10) || fail "Escape during play did not bring back the menu"
wait_output 30 menu_painted "$(literal "$MENU_TITLE")" >/dev/null || fail "the game menu did not draw its controls again"
geometry "$MENU"
click $((X + $(ux 277))) $((Y + $(uy 132)))
wait_until 15 ended "$APP_PID" || fail "EXIT did not end the program"
APP_PID=
echo "ok: EXIT ended the program"
