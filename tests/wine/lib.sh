# Helpers for driving velmora.exe under Wine from a test script.
# Needs DISPLAY and WINEPREFIX (tools/wine-env.sh sets both).

VELMORA_TITLE="Tundrel 「 ヴェルモラ 」"

# start_velmora EXE: starts the program in its own folder; its exit code goes to $VELMORA_RC.
# $VELMORA_WINE_LANG, when set, is the locale Wine runs the program in (its UI
# language); only Wine gets it, so the X tools here keep reading UTF-8 titles.
start_velmora() {
  VELMORA_RC=$(mktemp)
  rm -f "$VELMORA_RC"
  local exe=$1 lang=${VELMORA_WINE_LANG:-${LANG:-C}}
  (cd "$(dirname "$exe")" && LANG=$lang LC_ALL=$lang wine "$(basename "$exe")" </dev/null >/dev/null 2>&1
    echo $? >"$VELMORA_RC") &
}

# find_window REGEX: the first top-level X window whose name matches the
# extended regular expression. xwininfo reads the UTF-8 name, which Wine sets
# in every locale (the Latin-1 name may hold question marks instead).
find_window() {
  xwininfo -root -children 2>/dev/null | grep -E -- "^ *0x[0-9a-f]+ \"[^\"]*($1)[^\"]*\":" | awk '{print $1}' | head -n 1
}

# window_name ID: the window's UTF-8 name.
window_name() { xwininfo -id "$1" 2>/dev/null | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p'; }

# wait_window NAME [SECONDS]: prints the first X window whose name contains NAME.
wait_window() {
  local name tries=$(( ${2:-20} * 5 )) w=""
  name=$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')
  for _ in $(seq 1 "$tries"); do
    w=$(find_window "$name")
    [ -n "$w" ] && { echo "$w"; return 0; }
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
  exit 1
}

# shows_frame SHOT X Y FX FY W H: true when the screenshot shows the sprite
# sheet's rectangle (FX, FY, W, H) at screen (X, Y), comparing only the frame's
# opaque pixels (the key colour is where the background shows through).
VELMORA_PICTURES=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../res/pictures" && pwd)
shows_frame() {
  local shot=$1 x=$2 y=$3 fx=$4 fy=$5 w=$6 h=$7 tmp n
  tmp=$(mktemp -d)
  convert "$VELMORA_PICTURES/sprites.bmp" -crop "${w}x${h}+${fx}+${fy}" +repage -alpha off "$tmp/frame.png"
  convert "$tmp/frame.png" -fill black +opaque "#FF00FF" -fill white -opaque "#FF00FF" "$tmp/mask.png"
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -alpha off "$tmp/shot.png"
  convert "$tmp/shot.png" \( -size "${w}x${h}" xc:"#FF00FF" \) "$tmp/mask.png" -composite "$tmp/masked.png"
  n=$(compare -metric AE "$tmp/masked.png" "$tmp/frame.png" null: 2>&1)
  rm -rf "$tmp"
  [ "$n" = 0 ]
}

# differs_from_screen SHOT X Y W H: pixels of the screenshot's rectangle that
# differ from the main screen picture's same rectangle (client coordinates
# X, Y inside a window whose client area starts at screen $CX, $CY).
differs_from_screen() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 tmp n
  tmp=$(mktemp -d)
  convert "$VELMORA_PICTURES/main.bmp" -crop "${w}x${h}+${x}+${y}" +repage -alpha off "$tmp/a.png"
  convert "$shot" -crop "${w}x${h}+$((CX + x))+$((CY + y))" +repage -alpha off "$tmp/b.png"
  n=$(compare -metric AE "$tmp/a.png" "$tmp/b.png" null: 2>&1)
  rm -rf "$tmp"
  echo "$n"
}

# Sets CX, CY to the screen position of a window's client area.
client_origin() {
  local info
  info=$(xwininfo -id "$1")
  CX=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
  CY=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
}

# ---- the menu, driven with the mouse --------------------------------------------
# The menu's title in Japanese or in English, as Wine's language chooses.
MENU_TITLE_PART="ゲームメニュー|Game Menu"

# Wine takes a click only once the pointer has been over the window a moment.
pointer_click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.3
  xdotool click 1
}

# Dialog units of the menu to screen pixels: its client area is 319 x 151 units.
menu_click() {  # menu-window unit-x unit-y
  local info mx my mw mh
  info=$(xwininfo -id "$1")
  mx=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
  my=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
  mw=$(echo "$info" | awk '/Width:/ {print $2}')
  mh=$(echo "$info" | awk '/Height:/ {print $2}')
  pointer_click $((mx + $2 * mw / 319)) $((my + $3 * mh / 151))
}

# Clicks the splash pictures away until the menu (title matching $1) shows.
reach_menu_titled() {
  local menu
  for _ in $(seq 1 60); do
    menu=$(find_window "$1")
    [ -n "$menu" ] && { sleep 1; echo "$menu"; return 0; }
    xdotool mousemove 512 384 click 1 2>/dev/null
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
