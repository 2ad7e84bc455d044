# Helpers for driving velmora.exe under Wine from a test script.
# Needs DISPLAY and WINEPREFIX (tools/wine-env.sh sets both).

VELMORA_TITLE="Tundrel 「 ヴェルモラ 」"

# start_velmora EXE: starts the program in its own folder; its exit code goes to $VELMORA_RC.
start_velmora() {
  VELMORA_RC=$(mktemp)
  rm -f "$VELMORA_RC"
  local exe=$1
  (cd "$(dirname "$exe")" && wine "$(basename "$exe")" </dev/null >/dev/null 2>&1; echo $? >"$VELMORA_RC") &
}

# wait_window NAME [SECONDS]: prints the first X window whose name matches.
wait_window() {
  local name=$1 tries=$(( ${2:-20} * 5 )) w=""
  for _ in $(seq 1 "$tries"); do
    w=$(xdotool search --name "$name" 2>/dev/null | head -n 1)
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
