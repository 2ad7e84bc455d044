# The one library of the scripts that drive the real programs on a virtual
# display: the native program (SDL2) and the Windows program under Wine.
# Sourced through tests/native/lib.sh or tests/wine/lib.sh, which choose the
# kind of program (velmora_target native|wine); the few helpers whose way
# differs between the two (starting the program, its windows, the menu's EXIT)
# follow that choice under one name.
#
# Every wait here is a condition polled until a deadline (wait_until,
# wait_output), never a fixed time: several runs share one machine.
# shellcheck shell=bash
# The names set here are for the scripts that source the library.
# shellcheck disable=SC2034

VELMORA_TITLE="Tundrel 「 ヴェルモラ 」"
VELMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELMORA_PICTURES=$VELMORA_ROOT/res/pictures

# ---- the game's geometry, in pixels of its 600 x 440 picture ------------------
PICTURE_W=600 PICTURE_H=440
# The rink inside its rail.
RINK_X=18 RINK_Y=5 RINK_W=300 RINK_H=400
# START/PAUSE under the rink: its label (START in the main screen picture,
# PAUSE a frame of the sprite sheet) and where a click presses it.
LABEL_X=105 LABEL_Y=411 LABEL_W=128 LABEL_H=24
START_X=170 START_Y=423
# HELP in the side panel.
HELP_X=520 HELP_Y=301
# The ROUND banner and the result banner, where they show.
BANNER_X=320 BANNER_Y=173
RESULT_X=50 RESULT_Y=173
# The opponent's portrait in the side panel.
PORTRAIT_X=332 PORTRAIT_Y=5
# Frames of the sprite sheet, as FX FY W H.
FRAME_MALLET="32 0 31 31"
FRAME_PAUSE="0 32 128 24"
FRAME_ROUND_1="0 128 264 64"
FRAME_WON="264 256 240 64"
FRAME_LOST="264 192 240 64"
FRAME_PORTRAIT_0="256 0 64 64"
FRAME_PORTRAIT_4="320 64 64 64"
# The player's mallet sprite shows at the pointer less MALLET_REACH or one more.
MALLET_REACH=16
# The game menu, in its dialog units: its client area, and the centres of
# its buttons; the first portrait's top-left corner.
MENU_UNITS_W=319 MENU_UNITS_H=151
MENU_START_UX=277 MENU_START_UY=112
MENU_EXIT_UX=277 MENU_EXIT_UY=132
MENU_SOUND_OFF_UX=199 MENU_SOUND_OFF_UY=126
MENU_STRONGEST_UX=215 MENU_STRONGEST_UY=80
MENU_ONE_POINT_UX=275 MENU_ONE_POINT_UY=40
MENU_PORTRAIT_UX=15 MENU_PORTRAIT_UY=25

# ---- waiting ------------------------------------------------------------------
# The one polling interval of every wait.
VELMORA_POLL=0.1

# now_us: the wall clock in microseconds (whatever the locale's decimal sign).
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# wait_until SECONDS COMMAND...: true as soon as COMMAND is; when it has not
# been by the deadline, COMMAND's last exit code. COMMAND runs at least once.
wait_until() {
  local deadline=$(($(now_us) + $1 * 1000000)) status
  shift
  while :; do
    "$@" && return 0
    status=$?
    [ "$(now_us)" -lt "$deadline" ] || return $status
    sleep "$VELMORA_POLL"
  done
}

# wait_output SECONDS COMMAND...: prints COMMAND's output as soon as it
# succeeds with some; false when it has not by the deadline.
wait_output() {
  local deadline=$(($(now_us) + $1 * 1000000)) out
  shift
  while :; do
    out=$("$@") && [ -n "$out" ] && { echo "$out"; return 0; }
    [ "$(now_us)" -lt "$deadline" ] || return 1
    sleep "$VELMORA_POLL"
  done
}

# ---- failing ------------------------------------------------------------------
# fail MESSAGE: the message, the native program's output when there is one,
# and under Wine the prefix's programs ended (gone before the next script
# starts its own); exit code 1.
fail() {
  echo "FAIL: $*"
  [ -f "${VELMORA_RC:-}.log" ] && cat "$VELMORA_RC.log"
  if [ "${VELMORA_TARGET:-}" = wine ]; then
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
  fi
  exit 1
}

# ---- pictures -----------------------------------------------------------------
# pixels_differ A B: how many pixels differ between two pictures of the same size.
pixels_differ() { compare -metric AE "$1" "$2" null: 2>&1; }
differing_pixels() { pixels_differ "$@"; }

# sprite_frame FX FY W H SCALE OUT: the sprite sheet's rectangle (FX, FY, W, H)
# enlarged SCALE times by whole pixels (nearest neighbour), saved as OUT.
sprite_frame() {
  convert "$VELMORA_PICTURES/sprites.bmp" -crop "${3}x${4}+${1}+${2}" +repage -alpha off -sample "$(($5 * 100))%" "$6"
}

# main_picture X Y W H SCALE OUT: the main screen picture's rectangle enlarged
# SCALE times by whole pixels, saved as OUT.
main_picture() {
  convert "$VELMORA_PICTURES/main.bmp" -crop "${3}x${4}+${1}+${2}" +repage -alpha off -sample "$(($5 * 100))%" "$6"
}

# shows_picture SHOT X Y PICTURE: true when the screenshot shows PICTURE at
# (X, Y), comparing only its opaque pixels (the key colour is where the
# background shows through).
shows_picture() {
  local shot=$1 x=$2 y=$3 frame=$4 tmp w h n
  tmp=$(mktemp -d)
  w=$(identify -format %w "$frame") h=$(identify -format %h "$frame")
  convert "$frame" -fill black +opaque "#FF00FF" -fill white -opaque "#FF00FF" "$tmp/mask.png"
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -alpha off "$tmp/shot.png"
  convert "$tmp/shot.png" \( -size "${w}x${h}" xc:"#FF00FF" \) "$tmp/mask.png" -composite "$tmp/masked.png"
  n=$(pixels_differ "$tmp/masked.png" "$frame")
  rm -rf "$tmp"
  [ "$n" = 0 ]
}

# shows_made SHOT X Y MAKER ARGS...: shows_picture for the picture that
# `MAKER ARGS... OUT` makes.
shows_made() {
  local shot=$1 x=$2 y=$3 tmp ok=1
  shift 3
  tmp=$(mktemp -d)
  "$@" "$tmp/picture.png"
  shows_picture "$shot" "$x" "$y" "$tmp/picture.png" && ok=0
  rm -rf "$tmp"
  return $ok
}

# shows_frame SHOT X Y FX FY W H: true when the screenshot shows the sprite
# sheet's rectangle (FX, FY, W, H) at (X, Y), by its opaque pixels.
shows_frame() { shows_made "$1" "$2" "$3" sprite_frame "$4" "$5" "$6" "$7" 1; }

# shows_named SHOT X Y FRAME: shows_frame for one of the FRAME_ names above.
shows_named() {
  local fx fy w h
  read -r fx fy w h <<<"$4"
  shows_frame "$1" "$2" "$3" "$fx" "$fy" "$w" "$h"
}

# differs_from_screen SHOT X Y W H: pixels of the screenshot's rectangle that
# differ from the main screen picture's same rectangle (client coordinates
# X, Y inside a window whose client area starts at screen $CX, $CY).
differs_from_screen() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 tmp n
  tmp=$(mktemp -d)
  convert "$VELMORA_PICTURES/main.bmp" -crop "${w}x${h}+${x}+${y}" +repage -alpha off "$tmp/a.png"
  convert "$shot" -crop "${w}x${h}+$((CX + x))+$((CY + y))" +repage -alpha off "$tmp/b.png"
  n=$(pixels_differ "$tmp/a.png" "$tmp/b.png")
  rm -rf "$tmp"
  echo "$n"
}

# rally_stopped [DIR]: true while the START label shows under the rink, that
# is while the rally is stopped ($CX, $CY the main window's client origin);
# DIR, when given, keeps the pictures it compares.
rally_stopped() {
  local dir=${1:-} n
  [ -n "$dir" ] || dir=$(mktemp -d)
  import -window root -crop "${LABEL_W}x${LABEL_H}+$((CX + LABEL_X))+$((CY + LABEL_Y))" +repage "$dir/label.png" 2>/dev/null
  convert "$VELMORA_PICTURES/main.bmp" -crop "${LABEL_W}x${LABEL_H}+${LABEL_X}+${LABEL_Y}" +repage "$dir/start.png"
  n=$(pixels_differ "$dir/label.png" "$dir/start.png")
  [ -n "${1:-}" ] || rm -rf "$dir"
  [ "$n" = 0 ]
}

# screen_settled SHOT [GEOMETRY]: takes the screen (or its WxH+X+Y) as SHOT;
# true when it is the same as the picture the call before took, one poll
# apart: polled, it waits until nothing moves on the screen any more.
screen_settled() {
  local last=$1.last.png same=no
  [ -f "$1" ] && mv -f "$1" "$last"
  if [ -n "${2:-}" ]; then
    import -window root -crop "$2" +repage "$1" 2>/dev/null || return 1
  else
    import -window root "$1" 2>/dev/null || return 1
  fi
  [ -f "$last" ] && [ "$(pixels_differ "$1" "$last")" = 0 ] && same=yes
  [ "$same" = yes ] || return 1
  rm -f "$last"
}

# wait_settled SECONDS SHOT [GEOMETRY]: screen_settled polled until the deadline.
wait_settled() {
  rm -f "$2" "$2.last.png"
  wait_until "$1" screen_settled "$2" "${3:-}"
}

# ---- windows and the pointer --------------------------------------------------
# geometry WINDOW: sets X, Y to a window's client area on the screen and W, H to its size.
geometry() {
  local info
  info=$(xwininfo -id "$1") || return 1
  X=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
  W=$(echo "$info" | awk '/Width:/ {print $2}')
  H=$(echo "$info" | awk '/Height:/ {print $2}')
}

# window_geometry WINDOW: sets WX, WY, WW, WH to the window's place and size
# on the screen, and CX, CY to its client area's place (the same: the
# scripts' windows have no frame of the X server's).
window_geometry() {
  local X Y W H
  geometry "$1"
  WX=$X WY=$Y WW=$W WH=$H CX=$X CY=$Y
}

# client_origin WINDOW: sets CX, CY to the screen position of a window's client area.
client_origin() {
  local X Y W H
  geometry "$1"
  CX=$X CY=$Y
}

client_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }

# has_size WINDOW WxH: true while the window is that size.
has_size() { [ "$(client_size "$1")" = "$2" ]; }

# pointer_to X Y: moves the pointer and waits until it is there. xdotool's
# wait is for the pointer to move, which it never does when it is already
# there: then it would only give up after many seconds.
pointer_to() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = "$1" ] && [ "$Y" = "$2" ] && return 0
  xdotool mousemove --sync "$1" "$2"
}

# ---- choosing the program -----------------------------------------------------
# velmora_target native|wine: which program the helpers below drive.
velmora_target() {
  VELMORA_TARGET=$1
  case $1 in
    native)
      # The program keeps the player's display choices in the XDG
      # configuration folder and the last match's replay in the XDG data
      # folder: every script starts with empty ones of its own and leaves the
      # player's home alone.
      if [ -z "${VELMORA_CONFIG:-}" ]; then
        VELMORA_CONFIG=$(mktemp -d)
        export XDG_CONFIG_HOME=$VELMORA_CONFIG/config
        export XDG_DATA_HOME=$VELMORA_CONFIG/data
        mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
      fi
      ;;
    wine)
      # Every start from here finds a server that stays up between the
      # programs: one that ends with the last program (as one started after
      # `wineserver -k` does) can be on its way out just as the next program
      # connects to it.
      if [ -n "${WINEPREFIX:-}" ]; then wineserver -p >/dev/null 2>&1 || true; fi
      ;;
    *) echo "velmora_target: no program kind '$1'" >&2; return 1 ;;
  esac
}

# start_velmora PROGRAM ...: native_start or wine_start.
start_velmora() { "${VELMORA_TARGET}_start" "$@"; }
# wait_window ...: native_main_window [SECONDS], or under Wine
# wine_wait_window NAME [SECONDS].
wait_window() {
  if [ "$VELMORA_TARGET" = native ]; then native_main_window "$@"; else wine_wait_window "$@"; fi
}
# exit_by_menu ...: native_exit_by_menu [WHAT] [SCALE], or under Wine
# wine_exit_by_menu TITLE MENU [WHAT].
exit_by_menu() { "${VELMORA_TARGET}_exit_by_menu" "$@"; }

# wait_exit [SECONDS]: waits for the program to end and prints its exit code.
exit_code() { [ -s "$VELMORA_RC" ] && cat "$VELMORA_RC"; }
wait_exit() { wait_output "${1:-10}" exit_code; }

running() { [ ! -s "$VELMORA_RC" ]; }

# ---- the native program -------------------------------------------------------
# shellcheck source=tools/display.sh
. "$VELMORA_ROOT/tools/display.sh"

# start_display WIDTH HEIGHT: a display of its own (see velmora_display),
# ended by stop_display or when the script exits.
start_display() {
  velmora_display "$1x$2x24" || fail "no virtual display"
  trap 'stop_display; [ -z "${VELMORA_CONFIG:-}" ] || rm -rf "$VELMORA_CONFIG"' EXIT
}

stop_display() {
  [ -n "${VELMORA_PID:-}" ] && kill "$VELMORA_PID" 2>/dev/null
  [ -n "${VELMORA_XVFB_PID:-}" ] && kill "$VELMORA_XVFB_PID" 2>/dev/null
  VELMORA_XVFB_PID=""
}

# wm_up: true once a window manager has taken the display.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# start_openbox: openbox on the display (ended with it), once it has taken it.
# An openbox that ended before it took the display is started once more, and
# what it said is shown when it still did not come up.
start_openbox() {
  local log pid
  log=$(mktemp)
  for _ in 1 2; do
    openbox >"$log" 2>&1 &
    pid=$!
    wait_until 30 wm_up_or_ended "$pid"
    if wm_up; then
      rm -f "$log"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null && break
  done
  echo "openbox on $DISPLAY said:"
  cat "$log"
  rm -f "$log"
  fail "openbox did not start"
}

wm_up_or_ended() { wm_up || ! kill -0 "$1" 2>/dev/null; }

# native_start PROGRAM [LOCALE]: starts it, with LANG=LOCALE as the only
# locale variable when one is given; its exit code goes to the file $VELMORA_RC.
native_start() {
  VELMORA_RC=$(mktemp)
  rm -f "$VELMORA_RC"
  local locale=()
  [ -n "${2:-}" ] && locale=(-u LC_ALL -u LC_MESSAGES "LANG=$2")
  (env "${locale[@]}" "$1" </dev/null >"$VELMORA_RC.log" 2>&1; echo $? >"$VELMORA_RC") &
  VELMORA_PID=$!
}

# The search is a regular expression in the C locale: match the ASCII part.
native_window_now() { xdotool search --onlyvisible --name "^Tundrel" 2>/dev/null | head -n 1; }
# native_main_window [SECONDS]: prints the program's X window once it shows.
native_main_window() { wait_output "${1:-60}" native_window_now; }

# native_recorded_rally PROGRAM RECORD SHOTS: the program started with
# --record RECORD, its window found (main, WX, WY), and a match begun from the
# menu with START pressed, once the mallet follows the pointer to client
# (200, 300); SHOTS keeps the screenshots.
native_recorded_rally() {
  VELMORA_RC=$(mktemp)
  rm -f "$VELMORA_RC"
  ("$1" --record "$2" </dev/null >"$VELMORA_RC.log" 2>&1; echo $? >"$VELMORA_RC") &
  VELMORA_PID=$!
  main=$(native_main_window 60) || fail "no window"
  window_geometry "$main"
  xdotool windowfocus "$main" 2>/dev/null
  reach_menu "$3" || fail "no menu"
  click_menu "$MENU_START_UX" "$MENU_START_UY"
  wait_until 10 rally_stopped "$3" || fail "START did not start a match"
  click_client "$START_X" "$START_Y" # START/PAUSE: the mallet follows the cursor
  pointer_to $((WX + 200)) $((WY + 300))
  wait_until 10 shot_mallet_near "$3/following.png" 200 300 || fail "the mallet does not follow the pointer"
}

# client_point X Y [SCALE]: the screen point at the centre of the screen
# pixels that show client pixel (X, Y).
client_point() { echo $((WX + $1 * ${3:-1} + ${3:-1} / 2)) $((WY + $2 * ${3:-1} + ${3:-1} / 2)); }
# click_client X Y [SCALE]: a left click on client pixel (X, Y).
click_client() {
  # shellcheck disable=SC2046
  xdotool mousemove --sync $(client_point "$@") click 1
}

# The game menu lies whole inside the window, its frame at the window's
# top-left corner: its client area begins below its border and caption.
MENU_LEFT=3
MENU_TOP=26
# Dialog units of the menu to its client pixels (base units 6 x 12: 8 point).
du_x() { echo $((($1 * 6 + 2) / 4)); }
du_y() { echo $((($1 * 12 + 4) / 8)); }
# menu_x X, menu_y Y: the window's client pixel of a menu point in dialog units.
menu_x() { echo $((MENU_LEFT + $(du_x "$1"))); }
menu_y() { echo $((MENU_TOP + $(du_y "$1"))); }
# click_control X Y W H [SCALE]: a click at the centre of a menu control given in dialog units.
click_control() {
  click_client $(($(menu_x "$1") + $(du_x "$3") / 2)) $(($(menu_y "$2") + $(du_y "$4") / 2)) "${5:-1}"
}
# click_menu UX UY [SCALE]: a click on the menu's point in dialog units.
click_menu() { click_client "$(menu_x "$1")" "$(menu_y "$2")" "${3:-1}"; }

# shot_client FILE [SCALE]: the window's picture, brought back to 600 x 440 by
# taking one screen pixel of every SCALE x SCALE block.
shot_client() {
  local scale=${2:-1}
  import -window root -crop "$((PICTURE_W * scale))x$((PICTURE_H * scale))+$WX+$WY" +repage "$1.full.png"
  if [ "$scale" = 1 ]; then
    mv "$1.full.png" "$1"
  else
    convert "$1.full.png" -filter point -sample "${PICTURE_W}x$PICTURE_H" "$1"
    rm -f "$1.full.png"
  fi
}

# shot_shows SHOT FRAME X Y: takes the client's picture as SHOT, true when it
# shows the sprite sheet's FRAME (a FRAME_ name's value) at client (X, Y).
shot_shows() { shot_client "$1" && shows_named "$1" "$3" "$4" "$2"; }

# menu_shows DIR: the menu's first portrait is on the screen (pictures in DIR).
menu_shows() {
  shot_client "$1/menu.png"
  shows_named "$1/menu.png" "$(menu_x "$MENU_PORTRAIT_UX")" "$(menu_y "$MENU_PORTRAIT_UY")" "$FRAME_PORTRAIT_0"
}

# menu_or_click DIR: true when the menu shows; else a click on the splash,
# below where the menu opens, that takes it away. The pointer moves each time,
# as a move to where it is would never end.
MENU_CLICKS=0
menu_or_click() {
  menu_shows "$1" && return 0
  MENU_CLICKS=$((MENU_CLICKS + 1))
  click_client $((300 + MENU_CLICKS % 2)) 330
  return 1
}

# reach_menu DIR: clicks the splashes away until the menu shows.
reach_menu() { wait_until 60 menu_or_click "$1"; }

# wait_menu DIR [SECONDS]: true once the menu shows.
wait_menu() { wait_until "${2:-30}" menu_shows "$1"; }

# native_exit_by_menu [WHAT] [SCALE]: EXIT on the menu, then fails (naming
# WHAT) unless the program ends with exit code 0.
native_exit_by_menu() {
  local rc what=${1:+ ($1)}
  click_menu "$MENU_EXIT_UX" "$MENU_EXIT_UY" "${2:-1}"
  rc=$(wait_exit 15) || fail "EXIT did not end the program$what"
  [ "$rc" = 0 ] || fail "exit code $rc$what"
}

# escape_and_exit DIR [WHAT]: Escape from play to the menu (its screenshots
# in DIR), then exit_by_menu.
escape_and_exit() {
  xdotool key Escape
  wait_menu "$1" || fail "Escape did not bring back the menu${2:+ ($2)}"
  native_exit_by_menu "${2:-}"
}

# mallet_at SHOT X Y: the player's mallet sprite at client (X, Y) of a
# 600 x 440 shot, its key-coloured pixels left out.
mallet_at() { shows_named "$1" "$2" "$3" "$FRAME_MALLET"; }

# mallet_near SHOT X Y: the mallet came to the pointer at client pixel (X, Y),
# give or take its approach's last pixel.
mallet_near() {
  local dx dy
  for dx in $(($2 - MALLET_REACH - 1)) $(($2 - MALLET_REACH)); do
    for dy in $(($3 - MALLET_REACH - 1)) $(($3 - MALLET_REACH)); do
      mallet_at "$1" "$dx" "$dy" && return 0
    done
  done
  return 1
}

# shot_mallet_near SHOT X Y [SCALE]: takes the client's picture as SHOT, true
# when the mallet is at the pointer at client pixel (X, Y) in it.
shot_mallet_near() { shot_client "$1" "${4:-1}" && mallet_near "$1" "$2" "$3"; }

# shot_differs SHOT OTHER, shot_same SHOT OTHER: takes the client's picture
# as SHOT, true when it differs from the picture OTHER, or when it is the same.
shot_differs() { shot_client "$1" && [ "$(pixels_differ "$1" "$2")" != 0 ]; }
shot_same() { shot_client "$1" && [ "$(pixels_differ "$1" "$2")" = 0 ]; }

# mallet_moves DIR NAME: the pointer goes to two places in the player's half,
# a picture at the first; true when a picture at the second differs from it
# within a few seconds, so frames ran.
mallet_moves() {
  xdotool mousemove $((WX + 100)) $((WY + 350))
  wait_until 10 shot_mallet_near "$1/$2-a.png" 100 350
  xdotool mousemove $((WX + 240)) $((WY + 330))
  wait_until 10 shot_differs "$1/$2-b.png" "$1/$2-a.png"
}

# mallet_stays DIR NAME: the same moves, and true when the picture stays as it
# was at the first. Nothing shows that a frame did not run, nor that the
# program has taken the loss of the focus or the minimising that stops them:
# each picture is taken a second after the move before it, the time frames
# would have taken to move the mallet.
mallet_stays() {
  xdotool mousemove $((WX + 100)) $((WY + 350))
  sleep 1 # nothing to wait for, as above
  shot_client "$1/$2-a.png"
  xdotool mousemove $((WX + 240)) $((WY + 330))
  sleep 1 # nothing to wait for, as above
  shot_client "$1/$2-b.png"
  [ "$(pixels_differ "$1/$2-a.png" "$1/$2-b.png")" = 0 ]
}

# ---- the Windows program under Wine -------------------------------------------
# Needs DISPLAY and WINEPREFIX (tools/wine-env.sh sets both).

# start_in DIR WINE-ARGS...: starts `wine WINE-ARGS...` in DIR; its exit code
# goes to $VELMORA_RC. $VELMORA_WINE_LANG, when set, is the locale Wine runs
# the program in (its UI language); only Wine gets it.
start_in() {
  VELMORA_RC=$(mktemp)
  rm -f "$VELMORA_RC"
  local dir=$1 lang=${VELMORA_WINE_LANG:-${LANG:-C}}
  shift
  (cd "$dir" && LANG=$lang LC_ALL=$lang wine "$@" </dev/null >/dev/null 2>&1
    echo $? >"$VELMORA_RC") &
}

# wine_start EXE: starts the program in its own folder.
wine_start() { start_in "$(dirname "$1")" "$(basename "$1")"; }

# find_window REGEX: the first top-level X window whose name matches the
# extended regular expression. xwininfo reads the UTF-8 name, which Wine sets
# in every locale (the Latin-1 name may hold question marks instead), and
# prints it only in a UTF-8 locale of its own.
find_window() {
  LC_ALL=C.UTF-8 xwininfo -root -children 2>/dev/null | grep -E -- "^ *0x[0-9a-f]+ \"[^\"]*($1)[^\"]*\":" | awk '{print $1}' | head -n 1
}

# window_name ID: the window's UTF-8 name.
window_name() { LC_ALL=C.UTF-8 xwininfo -id "$1" 2>/dev/null | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p'; }

# viewable WINDOW: true while the X window is mapped and shows.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# system_menu: prints the geometry (WxH+X+Y) of the popup menu the program
# shows, once it is there. The window's other unnamed X windows are 1 x 1.
system_menu_now() {
  xwininfo -root -children | grep -F '(has no name): ("velmora.exe"' |
    grep -oE ' [0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ ' | tr -d ' ' | grep -v '^1x1+' | head -n 1
}
system_menu() { wait_output 10 system_menu_now; }
no_system_menu() { [ -z "$(system_menu_now)" ]; }

# literal TEXT: an extended regular expression that matches TEXT itself.
# shellcheck disable=SC2016 # a sed expression, not the shell's
literal() { printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g'; }

# wait_matching PATTERN [SECONDS]: prints the first X window whose name
# matches the extended regular expression PATTERN.
wait_matching() { wait_output "${2:-20}" find_window "$1"; }

# wine_wait_window NAME [SECONDS]: prints the first X window whose name contains NAME.
wine_wait_window() { wait_matching "$(literal "$1")" "${2:-20}"; }

# wait_main_window [SECONDS]: prints the program's main window once it shows.
# Gives up at once when what start_in started has ended without one, and says
# so with its exit code.
main_window_or_end() {
  local w
  w=$(find_window "$(literal "$VELMORA_TITLE")")
  [ -n "$w" ] && { echo "$w"; return 0; }
  [ -s "$VELMORA_RC" ] && echo ended
}
wait_main_window() {
  local w
  w=$(wait_output "${1:-60}" main_window_or_end) || return 1
  if [ "$w" = ended ]; then
    echo "ended with exit code $(cat "$VELMORA_RC") before its window showed" >&2
    return 1
  fi
  echo "$w"
}

# mallet_comes_to X Y [SECONDS]: moves the pointer to screen (X, Y); true
# once the player's mallet shows there (its sprite at the pointer less 16 or
# 17), false when it has not come within SECONDS (10 unless given).
mallet_shows_at() {
  local shot=$1 dx dy
  import -window root "$shot"
  for dx in "$MALLET_REACH" $((MALLET_REACH + 1)); do
    for dy in "$MALLET_REACH" $((MALLET_REACH + 1)); do
      shows_named "$shot" $(($2 - dx)) $(($3 - dy)) "$FRAME_MALLET" && return 0
    done
  done
  return 1
}
mallet_comes_to() {
  local shot ok=1
  pointer_to "$1" "$2"
  shot=$(mktemp --suffix=.png)
  wait_until "${3:-10}" mallet_shows_at "$shot" "$1" "$2" && ok=0
  rm -f "$shot"
  return $ok
}

# ---- the menu under Wine, driven with the mouse ---------------------------------
# The menu's title in Japanese or in English, as Wine's language chooses.
MENU_TITLE_PART="ゲームメニュー|Game Menu"

# Wine takes a click only once the pointer has been over the window a moment.
pointer_click() {
  pointer_to "$1" "$2"
  sleep 0.3 # Wine's own time: nothing of it shows outside
  xdotool click 1
}

# menu_click MENU UX UY: a click on the menu's point in dialog units (its
# client area is 319 x 151 units).
menu_click() {
  local X Y W H
  geometry "$1"
  pointer_click $((X + $2 * W / MENU_UNITS_W)) $((Y + $3 * H / MENU_UNITS_H))
}

# menu_painted TITLE: prints the window of the menu titled TITLE once it
# shows and has drawn its controls: it shows a moment before it draws them,
# and a dialog's face is one colour until they are drawn. Drawn means two
# pictures of it one poll apart are the same, of more than a few colours.
menu_painted() {
  local menu X Y W H shot n last same=no
  # The picture of the last poll, kept by the script's own process id: the
  # waits poll in subshells.
  last=${TMPDIR:-/tmp}/velmora-menu-$$.png
  menu=$(find_window "$1")
  [ -n "$menu" ] && viewable "$menu" && geometry "$menu" || return 1
  shot=$(mktemp --suffix=.png)
  import -window root -crop "${W}x$H+$X+$Y" +repage "$shot" 2>/dev/null
  n=$(convert "$shot" -format '%k' info: 2>/dev/null)
  [ -f "$last" ] && [ "$(pixels_differ "$shot" "$last")" = 0 ] && same=yes
  mv -f "$shot" "$last"
  [ "$same" = yes ] && [ "${n:-0}" -gt 16 ] || return 1
  rm -f "$last"
  echo "$menu"
}

# reach_menu_titled TITLE [X Y]: clicks the splash pictures away (at screen
# X, Y, by default 512, 384) until the menu (title matching TITLE) shows;
# prints its window.
menu_or_click_at() {
  menu_painted "$1" && return 0
  [ -n "$(find_window "$1")" ] || xdotool mousemove "$2" "$3" click 1 2>/dev/null
  return 1
}
reach_menu_titled() { wait_output 60 menu_or_click_at "$1" "${2:-512}" "${3:-384}"; }

# menu_gone TITLE: true once no window is titled TITLE.
menu_gone() { [ -z "$(find_window "$1")" ]; }

# Under Wine without a window manager the menu may take its first click only
# as the one that gives it the mouse, so a button that closes the menu is
# clicked again while the menu is still there.
menu_button_titled() { # title menu-window unit-x unit-y
  local title=$1
  shift
  for _ in 1 2 3; do
    menu_click "$@"
    wait_until 2 menu_gone "$title" && return 0
  done
  return 1
}

# escape_to_menu PATTERN: Escape during play; prints the menu's window (its
# title matching PATTERN) once it is back and has painted.
escape_to_menu() {
  xdotool key Escape
  wait_output 30 menu_painted "$1"
}

# back_to_menu TITLE: the same for the menu titled TITLE.
back_to_menu() { escape_to_menu "$(literal "$1")"; }

# wine_exit_by_menu TITLE MENU [WHAT]: EXIT on the menu, then fails (naming
# WHAT) unless the program ends with exit code 0.
wine_exit_by_menu() {
  local rc what=${3:+$3: }
  menu_button_titled "$1" "$2" "$MENU_EXIT_UX" "$MENU_EXIT_UY"
  rc=$(wait_exit 15) || fail "${what}EXIT did not end the program"
  [ "$rc" = 0 ] || fail "${what}exit code $rc"
}

# use_html_opener EXE: makes EXE (tests/wine/html_opener.cpp) the prefix's
# program for opening .html files and prints the file where it records the
# page it was given. Without it the prefix opens no page at all.
use_html_opener() {
  local exe
  exe=$(winepath -w "$1") || return 1
  wine reg add 'HKCR\.html' /ve /d VelmoraTestPage /f >/dev/null 2>&1 &&
    wine reg add 'HKCR\VelmoraTestPage\shell\open\command' /ve /d "\"$exe\" \"%1\"" /f >/dev/null 2>&1 || return 1
  echo "$(dirname "$1")/html-opened.txt"
}
