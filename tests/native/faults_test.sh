#!/usr/bin/env bash
# Bad surroundings of the native program: no display, no Japanese font, no
# audio device or sound card (one line on stderr at most), no round files or
# help beside it.
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
OUT=${VELMORA_SHOTS:-$PWD/faults-native}
mkdir -p "$OUT"

# No display: a message on stderr, exit code 1.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" </dev/null >/dev/null 2>"$OUT/nodisplay.err" || status=$?
[ "$status" = 1 ] || fail "exit code $status without a display"
grep -q "cannot open a display" "$OUT/nodisplay.err" || fail "no message without a display: $(cat "$OUT/nodisplay.err")"
echo "ok: no display: $(grep velmora: "$OUT/nodisplay.err")"

start_display 1024 768

# No font: fontconfig finds none; the message names the package, and the
# program ends before any window opens.
printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir></fontconfig>\n' "$OUT/no-fonts" >"$OUT/fonts.conf"
mkdir -p "$OUT/no-fonts"
status=0
FONTCONFIG_FILE=$OUT/fonts.conf SDL_AUDIODRIVER=dummy "$PROGRAM" </dev/null >/dev/null 2>"$OUT/nofont.err" || status=$?
[ "$status" = 1 ] || fail "exit code $status without a font"
grep -q "fonts-ipafont" "$OUT/nofont.err" || fail "the message names no package: $(cat "$OUT/nofont.err")"
[ -z "$(xdotool search --name "^Tundrel" 2>/dev/null)" ] || fail "a window opened without a font"
echo "ok: no font: $(grep velmora: "$OUT/nofont.err")"

# No sound card: ALSA is asked for a card that does not exist. The libraries'
# complaints make at most one line on stderr.
SDL_AUDIODRIVER=alsa ALSA_CARD=velmora_no_such_card start_velmora "$PROGRAM"
wait_window 60 >/dev/null || fail "no window without a sound card"
kill "$(pgrep -P "$VELMORA_PID")"
wait_exit 15 >/dev/null || fail "the program did not end on SIGTERM"
[ "$(wc -l <"$VELMORA_RC.log")" -le 1 ] || fail "without a sound card stderr has $(wc -l <"$VELMORA_RC.log") lines"
echo "ok: no sound card: $(cat "$VELMORA_RC.log")"

# No audio device and no data files: the program alone in a folder, with an
# audio driver that does not exist, plays to a match and leaves with 0.
rm -rf "$OUT/alone" && mkdir -p "$OUT/alone" && cp "$PROGRAM" "$OUT/alone/velmora"
export SDL_AUDIODRIVER=nosuchdriver
start_velmora "$OUT/alone/velmora"
main=$(wait_window 60) || fail "no window without audio and data"
window_geometry "$main"
reach_menu "$OUT" || fail "no menu without audio and data"
click_menu "$MENU_START_UX" "$MENU_START_UY"
wait_until 10 rally_stopped || fail "START did not begin a match without audio and data"
click_client "$HELP_X" "$HELP_Y"   # HELP, with no help page beside the program
shot_client "$OUT/no-data.png"
escape_and_exit "$OUT" "without audio and data"
echo "PASS: no display and no font end with a message; no audio and no data files play on silently"
