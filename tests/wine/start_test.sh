#!/usr/bin/env bash
# The real program started as players start it: by its bare name from a
# command prompt (cmd /c velmora.exe), and with a path argument in a folder
# with a space (a file to record the match in: a bare file would be played as
# a replay). Either way the program finds its own folder: START shows round 1's
# picture in the rink. Screenshots stay in $VELMORA_SHOTS (./start-wine).
set -u
. "$(dirname "$0")/lib.sh"
DIR=$(cd "$(dirname "$1")" && pwd)
SHOTS=${VELMORA_SHOTS:-$PWD/start-wine}
mkdir -p "$SHOTS"

# The rink's top-left corner, clear of every sprite, as round 1's file draws it
# (the file is laid out as a BMP, so ImageMagick reads it as one).
shows_round_one() {  # screenshot
  local tmp n
  tmp=$(mktemp -d)
  convert "BMP:$DIR/data1.dat" -crop 40x20+0+0 +repage -alpha off "$tmp/a.png"
  convert "$1" -crop "40x20+$((CX + RINK_X))+$((CY + RINK_Y))" +repage -alpha off "$tmp/b.png"
  n=$(compare -metric AE "$tmp/a.png" "$tmp/b.png" null: 2>&1)
  rm -rf "$tmp"
  [ "$n" = 0 ]
}
shot_round_one() { import -window root "$1" && shows_round_one "$1"; }

play_round_one() {  # name wine-args...
  local name=$1 main menu rc
  shift
  start_in "$DIR" "$@"
  main=$(wait_main_window 60) || fail "$name: no main window"
  menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "$name: no menu"
  client_origin "$main"
  menu_button_titled "$MENU_TITLE_PART" "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "$name: START did not close the menu"
  wait_until 10 shot_round_one "$SHOTS/$name.png" || fail "$name: the rink does not show round 1's picture"
  pointer_click $((CX + 300)) $((CY + 200)) # the side panel's blank middle: the window takes the keys
  menu=$(escape_to_menu "$MENU_TITLE_PART") || fail "$name: Escape did not bring back the menu"
  menu_button_titled "$MENU_TITLE_PART" "$menu" "$MENU_EXIT_UX" "$MENU_EXIT_UY" || fail "$name: EXIT did not close the menu"
  rc=$(wait_exit 15) || fail "$name: EXIT did not end the program"
  [ "$rc" = 0 ] || fail "$name: exit code $rc"
  echo "ok: $name: round 1's picture in the rink, EXIT ends with 0"
}

play_round_one bare-name cmd /c velmora.exe
RECORD_DIR=$(mktemp -d)
trap 'rm -rf "$RECORD_DIR"' EXIT
mkdir "$RECORD_DIR/dropped folder"
play_round_one file-argument velmora.exe --record "Z:${RECORD_DIR//\//\\}\\dropped folder\\match.vrp"
echo "PASS: started by its bare name and with a file argument, the program found its own folder"
