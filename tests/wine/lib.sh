# Helpers for driving velmora.exe under Wine from a test script.
# Needs DISPLAY and WINEPREFIX (tools/wine-env.sh sets both).

VELMORA_TITLE="Tundrel 「 ヴェルモラ 」"

# Every start from here finds a server that stays up between the programs:
# one that ends with the last program (as one started after `wineserver -k`
# does) can be on its way out just as the next program connects to it.
if [ -n "${WINEPREFIX:-}" ]; then wineserver -p >/dev/null 2>&1 || true; fi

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

# start_velmora EXE: starts the program in its own folder.
start_velmora() { start_in "$(dirname "$1")" "$(basename "$1")"; }

# find_window REGEX: the first top-level X window whose name matches the
# extended regular expression. xwininfo reads the UTF-8 name, which Wine sets
# in every locale (the Latin-1 name may hold question marks instead), and
# prints it only in a UTF-8 locale of its own.
find_window() {
  LC_ALL=C.UTF-8 xwininfo -root -children 2>/dev/null | grep -E -- "^ *0x[0-9a-f]+ \"[^\"]*($1)[^\"]*\":" | awk '{print $1}' | head -n 1
}

# window_name ID: the window's UTF-8 name.
window_name() { LC_ALL=C.UTF-8 xwininfo -id "$1" 2>/dev/null | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p'; }

# system_menu: prints the geometry (WxH+X+Y) of the popup menu the program
# shows, once it is there. The window's other unnamed X windows are 1 x 1.
system_menu() {
  local g
  for _ in $(seq 1 25); do
    g=$(xwininfo -root -children | grep -F '(has no name): ("velmora.exe"' |
      grep -oE ' [0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ ' | tr -d ' ' | grep -v '^1x1+' | head -n 1)
    [ -n "$g" ] && { echo "$g"; return 0; }
    sleep 0.2
  done
  return 1
}

# literal TEXT: an extended regular expression that matches TEXT itself.
literal() { printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g'; }

# wait_matching PATTERN [SECONDS]: prints the first X window whose name
# matches the extended regular expression PATTERN.
wait_matching() {
  local tries=$(( ${2:-20} * 5 )) w=""
  for _ in $(seq 1 "$tries"); do
    w=$(find_window "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}

# wait_window NAME [SECONDS]: prints the first X window whose name contains NAME.
wait_window() { wait_matching "$(literal "$1")" "${2:-20}"; }

# wait_main_window [SECONDS]: prints the program's main window once it shows.
# Gives up at once when what start_in started has ended without one, and says
# so with its exit code.
wait_main_window() {
  local tries=$(( ${1:-60} * 5 )) name w=""
  name=$(literal "$VELMORA_TITLE")
  for _ in $(seq 1 "$tries"); do
    w=$(find_window "$name")
    [ -n "$w" ] && { echo "$w"; return 0; }
    if [ -s "$VELMORA_RC" ]; then
      echo "ended with exit code $(cat "$VELMORA_RC") before its window showed" >&2
      return 1
    fi
    sleep 0.2
  done
  return 1
}

# wait_exit [SECONDS]: waits for the program to end and prints its exit code.
wait_exit() {
  local tries=$(( ${1:-10} * 5 ))
  for _ in $(seq 1 "$tries"); do
    [ -s "$VELMORA_RC" ] && { cat "$VELMORA_RC"; return 0; }
    sleep 0.2
  done
  return 1
}

running() { [ ! -s "$VELMORA_RC" ]; }

client_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }

fail() {
  echo "FAIL: $*"
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1  # gone before the next script starts its own
  exit 1
}

VELMORA_PICTURES=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../res/pictures" && pwd)

# pixels_differ A B: how many pixels differ between two pictures of the same size.
pixels_differ() { compare -metric AE "$1" "$2" null: 2>&1; }

# sprite_frame FX FY W H SCALE OUT: the sprite sheet's rectangle (FX, FY, W, H)
# enlarged SCALE times by whole pixels (nearest neighbour), saved as OUT.
sprite_frame() {
  convert "$VELMORA_PICTURES/sprites.bmp" -crop "${3}x${4}+${1}+${2}" +repage -alpha off -sample "$(($5 * 100))%" "$6"
}

# shows_picture SHOT X Y FRAME: true when the screenshot shows the picture FRAME
# at screen (X, Y), comparing only its opaque pixels (the key colour is where
# the background shows through).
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
# sheet's rectangle (FX, FY, W, H) at screen (X, Y), by its opaque pixels.
shows_frame() { shows_made "$1" "$2" "$3" sprite_frame "$4" "$5" "$6" "$7" 1; }

# mallet_comes_to X Y [SECONDS]: moves the pointer to screen (X, Y); true
# once the player's mallet shows there (its sprite at the pointer less 16 or
# 17), false when it has not come within SECONDS (3 unless given).
mallet_comes_to() {
  local shot dx dy tries=$(( ${3:-3} * 3 ))
  pointer_to "$1" "$2"
  shot=$(mktemp --suffix=.png)
  for _ in $(seq 1 "$tries"); do
    sleep 0.3
    import -window root "$shot"
    for dx in 16 17; do for dy in 16 17; do
      shows_frame "$shot" $(($1 - dx)) $(($2 - dy)) 32 0 31 31 && { rm -f "$shot"; return 0; }
    done; done
  done
  rm -f "$shot"
  return 1
}

# main_picture X Y W H SCALE OUT: the main screen picture's rectangle enlarged
# SCALE times by whole pixels, saved as OUT.
main_picture() {
  convert "$VELMORA_PICTURES/main.bmp" -crop "${3}x${4}+${1}+${2}" +repage -alpha off -sample "$(($5 * 100))%" "$6"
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

# geometry WINDOW: sets X, Y to a window's client area on the screen and W, H to its size.
geometry() {
  local info
  info=$(xwininfo -id "$1") || return 1
  X=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
  W=$(echo "$info" | awk '/Width:/ {print $2}')
  H=$(echo "$info" | awk '/Height:/ {print $2}')
}

# Sets CX, CY to the screen position of a window's client area.
client_origin() {
  local X Y W H
  geometry "$1"
  CX=$X CY=$Y
}

# rally_stopped DIR: true while the START label shows under the rink, that is
# while the rally is stopped (CX, CY the main window's client origin); DIR
# holds the pictures it compares.
rally_stopped() {
  import -window root -crop 128x24+$((CX + 105))+$((CY + 411)) +repage "$1/label.png" 2>/dev/null
  convert "$VELMORA_PICTURES/main.bmp" -crop 128x24+105+411 +repage "$1/start.png"
  [ "$(pixels_differ "$1/label.png" "$1/start.png")" = 0 ]
}

# ---- the menu, driven with the mouse --------------------------------------------
# The menu's title in Japanese or in English, as Wine's language chooses.
MENU_TITLE_PART="ゲームメニュー|Game Menu"

# pointer_to X Y: moves the pointer and waits until it is there. xdotool's
# wait is for the pointer to move, which it never does when it is already
# there: then it would only give up after many seconds.
pointer_to() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = "$1" ] && [ "$Y" = "$2" ] && return 0
  xdotool mousemove --sync "$1" "$2"
}

# Wine takes a click only once the pointer has been over the window a moment.
pointer_click() {
  pointer_to "$1" "$2"
  sleep 0.3
  xdotool click 1
}

# Dialog units of the menu to screen pixels: its client area is 319 x 151 units.
menu_click() {  # menu-window unit-x unit-y
  local X Y W H
  geometry "$1"
  pointer_click $((X + $2 * W / 319)) $((Y + $3 * H / 151))
}

# reach_menu_titled TITLE [X Y]: clicks the splash pictures away (at screen
# X, Y, by default 512, 384) until the menu (title matching TITLE) shows;
# prints its window.
reach_menu_titled() {
  local menu x=${2:-512} y=${3:-384}
  for _ in $(seq 1 60); do
    menu=$(find_window "$1")
    [ -n "$menu" ] && { sleep 1; echo "$menu"; return 0; }
    xdotool mousemove "$x" "$y" click 1 2>/dev/null
    sleep 0.5
  done
  return 1
}

# Under Wine without a window manager the menu may take its first click only
# as the one that gives it the mouse, so a button that closes the menu is
# clicked again while the menu is still there.
menu_button_titled() {  # title menu-window unit-x unit-y
  local title=$1
  shift
  for _ in 1 2 3; do
    menu_click "$@"
    sleep 1
    [ -n "$(find_window "$title")" ] || return 0
  done
  return 1
}

# escape_to_menu PATTERN: Escape during play; prints the menu's window (its
# title matching PATTERN) once it is back and has settled.
escape_to_menu() {
  local menu
  xdotool key Escape
  menu=$(wait_matching "$1" 10) || return 1
  sleep 1.5
  echo "$menu"
}

# back_to_menu TITLE: the same for the menu titled TITLE.
back_to_menu() { escape_to_menu "$(literal "$1")"; }

# exit_by_menu TITLE MENU [WHAT]: EXIT on the menu, then fails (naming WHAT)
# unless the program ends with exit code 0.
exit_by_menu() {
  local rc what=${3:+$3: }
  menu_button_titled "$1" "$2" 277 132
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
