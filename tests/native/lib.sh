# Helpers for driving the native program on a virtual display from a test script.

VELMORA_TITLE="Tundrel 「 ヴェルモラ 」"

# shellcheck source=tools/display.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/display.sh"

# The program keeps the player's display choices in the XDG configuration
# folder and the last match's replay in the XDG data folder: every script
# starts with empty ones of its own and leaves the player's home alone.
VELMORA_CONFIG=$(mktemp -d)
export XDG_CONFIG_HOME=$VELMORA_CONFIG/config
export XDG_DATA_HOME=$VELMORA_CONFIG/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# start_display WIDTH HEIGHT: a display of its own (see velmora_display),
# ended by stop_display or when the script exits.
start_display() {
  velmora_display "$1x$2x24" || fail "no virtual display"
  trap 'stop_display; rm -rf "$VELMORA_CONFIG"' EXIT
}

stop_display() {
  [ -n "${VELMORA_PID:-}" ] && kill "$VELMORA_PID" 2>/dev/null
  [ -n "${VELMORA_XVFB_PID:-}" ] && kill "$VELMORA_XVFB_PID" 2>/dev/null
  VELMORA_XVFB_PID=""
}

# start_velmora PROGRAM [LOCALE]: starts it, with LANG=LOCALE as the only
# locale variable when one is given; its exit code goes to the file $VELMORA_RC.
start_velmora() {
  VELMORA_RC=$(mktemp)
  rm -f "$VELMORA_RC"
  local locale=()
  [ -n "${2:-}" ] && locale=(-u LC_ALL -u LC_MESSAGES "LANG=$2")
  (env "${locale[@]}" "$1" </dev/null >"$VELMORA_RC.log" 2>&1; echo $? >"$VELMORA_RC") &
  VELMORA_PID=$!
}

# wait_window [SECONDS]: prints the program's X window once it shows.
wait_window() {
  local tries=$(( ${1:-20} * 10 )) w=""
  for _ in $(seq 1 "$tries"); do
    # The search is a regular expression in the C locale: match the ASCII part.
    w=$(xdotool search --onlyvisible --name "^Tundrel" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_exit [SECONDS]: waits for the program to end and prints its exit code.
wait_exit() {
  local tries=$(( ${1:-10} * 10 ))
  for _ in $(seq 1 "$tries"); do
    [ -s "$VELMORA_RC" ] && { cat "$VELMORA_RC"; return 0; }
    sleep 0.1
  done
  return 1
}

fail() {
  echo "FAIL: $*"
  [ -f "${VELMORA_RC:-}.log" ] && cat "$VELMORA_RC.log"
  exit 1
}

# Sets WX, WY, WW, WH to the window's place and size on the screen.
window_geometry() {
  local info
  info=$(xwininfo -id "$1")
  WX=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
  WY=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
  WW=$(echo "$info" | awk '/Width:/ {print $2}')
  WH=$(echo "$info" | awk '/Height:/ {print $2}')
}

# click_client X Y [SCALE]: a left click on client pixel (X, Y), at the
# centre of the screen pixels that show it.
client_point() { echo $((WX + $1 * ${3:-1} + ${3:-1} / 2)) $((WY + $2 * ${3:-1} + ${3:-1} / 2)); }
click_client() {
  # shellcheck disable=SC2046
  xdotool mousemove --sync $(client_point "$@")
  sleep 0.1
  xdotool click 1
}

# The game menu lies whole inside the window, its frame at the window's
# top-left corner: its client area begins below its border and caption.
MENU_LEFT=3
MENU_TOP=26
# Dialog units of the menu to its client pixels (base units 6 x 12: 8 point).
du_x() { echo $(( ($1 * 6 + 2) / 4 )); }
du_y() { echo $(( ($1 * 12 + 4) / 8 )); }
# menu_x X, menu_y Y: the window's client pixel of a menu point in dialog units.
menu_x() { echo $(( MENU_LEFT + $(du_x "$1") )); }
menu_y() { echo $(( MENU_TOP + $(du_y "$1") )); }
# click_control X Y W H [SCALE]: a click at the centre of a menu control given in dialog units.
click_control() {
  click_client $(( $(menu_x "$1") + $(du_x "$3") / 2 )) $(( $(menu_y "$2") + $(du_y "$4") / 2 )) "${5:-1}"
}

# shot_client FILE [SCALE]: the window's picture, brought back to 600 x 440 by
# taking one screen pixel of every SCALE x SCALE block.
shot_client() {
  local scale=${2:-1}
  import -window root -crop "$((600 * scale))x$((440 * scale))+$WX+$WY" +repage "$1.full.png"
  if [ "$scale" = 1 ]; then
    mv "$1.full.png" "$1"
  else
    convert "$1.full.png" -filter point -sample 600x440 "$1"
    rm -f "$1.full.png"
  fi
}

# same_picture A B: number of pixels that differ.
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1; }

# menu_shows DIR: the menu's first portrait is on the screen (pictures in DIR).
menu_shows() {
  local pictures
  pictures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../res/pictures" && pwd)
  shot_client "$1/menu.png"
  convert "$pictures/sprites.bmp" -crop 64x64+256+0 +repage -alpha off "$1/portrait.png"
  convert "$1/menu.png" -crop "64x64+$(menu_x 15)+$(menu_y 25)" +repage "$1/menu-portrait.png"
  [ "$(differing_pixels "$1/portrait.png" "$1/menu-portrait.png")" = 0 ]
}

# reach_menu DIR: clicks on the splashes, below where the menu opens, until
# the menu shows. The pointer moves each time, as a move to where it is would
# never end.
reach_menu() {
  local i
  for i in $(seq 1 40); do
    menu_shows "$1" && return 0
    click_client $((300 + i % 2)) 330
    sleep 0.3
  done
  return 1
}

# exit_by_menu [WHAT] [SCALE]: EXIT on the menu, then fails (naming WHAT)
# unless the program ends with exit code 0.
exit_by_menu() {
  local rc what=${1:+ ($1)}
  click_control 240 125 75 15 "${2:-1}"
  rc=$(wait_exit 15) || fail "EXIT did not end the program$what"
  [ "$rc" = 0 ] || fail "exit code $rc$what"
}

# escape_and_exit DIR [WHAT]: Escape from play to the menu (its screenshots
# in DIR), then exit_by_menu.
escape_and_exit() {
  xdotool key Escape
  for _ in $(seq 1 30); do menu_shows "$1" && break; sleep 0.3; done
  exit_by_menu "${2:-}"
}

# mallet_moves DIR NAME: the pointer goes to two places in the player's half,
# a picture after each; true when the two differ, so frames ran.
mallet_moves() {
  xdotool mousemove $((WX + 100)) $((WY + 350))
  sleep 0.6
  shot_client "$1/$2-a.png"
  xdotool mousemove $((WX + 240)) $((WY + 330))
  sleep 0.6
  shot_client "$1/$2-b.png"
  [ "$(differing_pixels "$1/$2-a.png" "$1/$2-b.png")" != 0 ]
}

# mallet_at SHOT X Y: the player's mallet sprite at client (X, Y) of a
# 600 x 440 shot, its key-coloured pixels left out.
mallet_at() {
  local tmp n pictures
  pictures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../res/pictures" && pwd)
  tmp=$(mktemp -d)
  convert "$pictures/sprites.bmp" -crop 31x31+32+0 +repage -alpha off "$tmp/frame.png"
  convert "$tmp/frame.png" -fill black +opaque "#FF00FF" -fill white -opaque "#FF00FF" "$tmp/mask.png"
  convert "$1" -crop "31x31+$2+$3" +repage -alpha off "$tmp/shot.png"
  convert "$tmp/shot.png" \( -size 31x31 xc:"#FF00FF" \) "$tmp/mask.png" -composite "$tmp/masked.png"
  n=$(differing_pixels "$tmp/masked.png" "$tmp/frame.png")
  rm -rf "$tmp"
  [ "$n" = 0 ]
}

# mallet_near SHOT X Y: the mallet came to the pointer at client pixel (X, Y),
# give or take its approach's last pixel.
mallet_near() {
  local dx dy
  for dx in $(($2 - 17)) $(($2 - 16)); do for dy in $(($3 - 17)) $(($3 - 16)); do
    mallet_at "$1" "$dx" "$dy" && return 0
  done; done
  return 1
}
