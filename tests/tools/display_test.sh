#!/usr/bin/env bash
# velmora_display against an Xvfb whose first starts fail as a server that
# loses the race for a display number does: it exits without writing one, or
# writes one and exits. The helper must start it again and hand out only a
# display that answers, and give up (DISPLAY untouched) when none ever does.
set -u
. "$(dirname "$0")/../../tools/display.sh"
REAL=$(command -v Xvfb) || { echo "no Xvfb: skipped"; exit 77; }
command -v xdpyinfo >/dev/null || { echo "no xdpyinfo: skipped"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/bin"
# The stand-in counts its starts; the first $FAILS of them fail as $MODE says.
cat >"$WORK/bin/Xvfb" <<SHIM
#!/usr/bin/env bash
n=\$(cat "$WORK/starts" 2>/dev/null || echo 0)
echo \$((n + 1)) >"$WORK/starts"
if [ "\$n" -lt "\$FAILS" ]; then
  [ "\$MODE" = number ] && echo 999 >&3
  exit 1
fi
exec "$REAL" "\$@"
SHIM
chmod +x "$WORK/bin/Xvfb"

status=0
# mode, failed starts, whether a display comes up, starts expected
while read -r mode fails comes starts; do
  rm -f "$WORK/starts"
  unset VELMORA_XVFB_PID
  result=$(
    export PATH="$WORK/bin:$PATH" MODE=$mode FAILS=$fails DISPLAY=before
    if velmora_display 320x240x24 2>/dev/null; then
      xdpyinfo >/dev/null 2>&1 && echo "up $DISPLAY" || echo "dead $DISPLAY"
      kill "$VELMORA_XVFB_PID"
    else
      echo "none $DISPLAY"
    fi
  )
  made=$(cat "$WORK/starts")
  case "$comes:$result" in
    yes:up\ :[0-9]*|no:none\ before) ;;
    *) echo "FAIL: $fails start(s) failing ($mode): got '$result'"; status=1 ;;
  esac
  [ "$made" = "$starts" ] || { echo "FAIL: $fails start(s) failing ($mode): $made starts, not $starts"; status=1; }
done <<'CASES'
silent 0 yes 1
silent 1 yes 2
number 1 yes 2
number 3 yes 4
silent 10 no 10
CASES
[ "$status" = 0 ] && echo "ok: a display came up after every lost race, and none was made up"
exit $status
