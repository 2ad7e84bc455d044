#!/usr/bin/env bash
# HELP in a match hands the help page beside the program to the desktop's
# opener (xdg-open, first in PATH: here a stand-in that records what it was
# given) as a file:// URL of the page, with no descriptor of the program's
# beyond stdin, stdout and stderr. Whether the opener opens it, fails
# (exit 1) or is missing, the game goes on: the rally runs and EXIT ends the
# program with 0. A copy in a folder whose name has a space and Japanese
# letters hands over that folder's page, its name escaped.
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
BIN=$(cd "$(dirname "$PROGRAM")" && pwd)
SHOTS=${VELMORA_SHOTS:-$PWD/help-native}
mkdir -p "$SHOTS"
export SDL_AUDIODRIVER=dummy
[ -f "$BIN/Velmora.html" ] || fail "no help page beside the program in $BIN"
MOVED="$SHOTS/a folder ヴェルモラ"
rm -rf "$MOVED" && mkdir -p "$MOVED" && cp "$PROGRAM" "$BIN"/data*.dat "$BIN/Velmora.html" "$MOVED/"

# An opener that records its arguments, one line each, and every descriptor
# above stderr it was given, then exits with $2.
make_opener() {
  mkdir -p "$1"
  cat >"$1/xdg-open" <<EOF
#!/usr/bin/env python3
import os, sys
fds = []
for fd in sorted(int(n) for n in os.listdir("/proc/self/fd")):
    try:
        fds.append("%d -> %s" % (fd, os.readlink("/proc/self/fd/%d" % fd)))
    except OSError:
        pass  # the listing's own, closed again
open("$SHOTS/fds-$2.txt", "w").write("".join(f + "\\n" for f in fds if int(f.split()[0]) > 2))
open("$SHOTS/opened-$2.txt", "a").write("".join(a + "\\n" for a in sys.argv[1:]))
sys.exit($2)
EOF
  chmod +x "$1/xdg-open"
  rm -f "$SHOTS/opened-$2.txt" "$SHOTS/fds-$2.txt"
}

# The path a file:// URL names, its escapes undone.
url_path() { python3 -c 'import sys, urllib.parse as u; p = u.urlparse(sys.argv[1]); print(p.scheme + " " + u.unquote(p.path))' "$1"; }

start_display 1024 768
make_opener "$SHOTS/opens" 0
make_opener "$SHOTS/fails" 1
# No opener at all: the system's own xdg-open would start whatever browser
# is installed over the game, so that run's program finds an empty PATH.
mkdir -p "$SHOTS/none"
printf '#!/bin/sh\nPATH=%s exec %s\n' "'$SHOTS/none'" "'$PROGRAM'" >"$SHOTS/none.sh"
chmod +x "$SHOTS/none.sh"
for run in opens fails none moved:opens; do
  opener=${run#*:} record=""
  program=$PROGRAM help_page=$BIN/Velmora.html
  [ "$run" = "$opener" ] || program=$MOVED/velmora help_page=$MOVED/Velmora.html
  starts=$program
  [ "$opener" = none ] && starts=$SHOTS/none.sh
  PATH="$SHOTS/$opener:$PATH" start_velmora "$starts"
  main=$(wait_window 60) || fail "no window ($run)"
  window_geometry "$main"
  reach_menu "$SHOTS" || fail "no menu ($run)"
  click_menu "$MENU_START_UX" "$MENU_START_UY" # START: the match
  wait_until 10 rally_stopped || fail "START did not begin a match ($run)"
  click_client "$HELP_X" "$HELP_Y" # HELP
  case $opener in
    opens | fails)
      status=${opener/opens/0}
      status=${status/fails/1}
      record=$SHOTS/opened-$status.txt
      wait_until 10 test -s "$record" || fail "HELP did not call xdg-open ($run)"
      [ "$(wc -l <"$record")" = 1 ] || fail "xdg-open was given $(wc -l <"$record") arguments: $(cat "$record")"
      read -r scheme path <<<"$(url_path "$(cat "$record")")"
      [ "$scheme" = file ] || fail "not a file URL: $(cat "$record")"
      # Spaces and bytes beyond ASCII only as escapes.
      LC_ALL=C grep -qE '^[A-Za-z0-9:/%._~-]+$' "$record" || fail "unescaped characters in $(cat "$record")"
      [ "$path" -ef "$help_page" ] || fail "the URL $(cat "$record") is not the help page $help_page"
      [ -f "$SHOTS/fds-$status.txt" ] && [ ! -s "$SHOTS/fds-$status.txt" ] ||
        fail "the opener inherited $(cat "$SHOTS/fds-$status.txt") ($run)"
      ;;
  esac
  click_client "$START_X" "$START_Y" # START under the rink: the rally
  mallet_moves "$SHOTS" "after-help-${run%:*}" || fail "the game stopped after HELP ($run)"
  escape_and_exit "$SHOTS" "$run"
  [ -z "$record" ] || rm -f "$record"
  echo "ok: HELP, opener $run: the game goes on and ends with 0"
done
echo "PASS: HELP hands the help page's file URL to xdg-open, and the game goes on whatever it does"
