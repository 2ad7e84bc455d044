#!/usr/bin/env bash
# The native program as the desktop sees it once installed, in a scratch
# prefix: a replay is an application/x-velmora-replay by its first bytes and by
# its extension, the desktop entry opens that type (xdg-open of a replay, as a
# double-click, starts the installed program playing it), the entry is valid, and
# the AppStream metadata is valid, launches the entry and lists the
# changelog's release; its screenshots are the game's frames as the test
# build shows them now (packaging/linux/make-screenshots.sh makes them again).
#   desktop_test.sh BUILD_DIR REPLAY FRAMES_DIR
set -u
. "$(dirname "$0")/lib.sh"
BUILD=$1
REPLAY=$2
FRAMES=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK" "$VELMORA_CONFIG"' EXIT
for tool in xdg-mime mimetype update-mime-database update-desktop-database desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "no $tool (tools/install-deps.sh installs it)"
done

PREFIX=$WORK/usr
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "install failed"; }
# The prefix's data first, a home of its own, and no desktop of the machine's:
# xdg-mime asks the shared MIME database through `mimetype`.
export XDG_DATA_DIRS=$PREFIX/share:/usr/share XDG_DATA_HOME=$WORK/home/data XDG_CONFIG_HOME=$WORK/home/config
export XDG_CONFIG_DIRS=$WORK/home/etc HOME=$WORK/home
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
update-mime-database "$PREFIX/share/mime" || fail "update-mime-database failed"
update-desktop-database "$PREFIX/share/applications" || fail "update-desktop-database failed"

# A replay by its name, and by its first bytes under a name that says nothing;
# a file that only starts like one is no replay.
cp "$REPLAY" "$WORK/match.vrp"
cp "$REPLAY" "$WORK/match-from-a-friend"
printf 'VLMRPLAZ and some text\n' >"$WORK/not-a-replay"
for c in "match.vrp application/x-velmora-replay" "match-from-a-friend application/x-velmora-replay" \
  "not-a-replay text/plain"; do
  # shellcheck disable=SC2086 # the case's two words
  set -- $c
  type=$(xdg-mime query filetype "$WORK/$1" 2>&1)
  [ "$type" = "$2" ] || fail "xdg-mime calls $1 '$type', not $2"
done
echo "ok: xdg-mime calls a replay application/x-velmora-replay by its extension and by its first bytes"

entry=$(xdg-mime query default application/x-velmora-replay 2>&1)
[ "$entry" = velmora.desktop ] || fail "the default for replays is '$entry', not velmora.desktop"
desktop-file-validate "$PREFIX/share/applications/velmora.desktop" || fail "the desktop entry is not valid"
# The file goes to the program as its bare argument.
grep -qx 'Exec=velmora %f' "$PREFIX/share/applications/velmora.desktop" || fail "the entry does not hand the program the file"
echo "ok: replays open with velmora.desktop, a valid entry that hands the program the file"

# Opened as a file manager opens it: the installed program starts and plays
# the replay with no click (its rally runs: PAUSE shows under the rink).
start_display 1024 768
trap 'kill -KILL "${OPENED_PID:-}" 2>/dev/null; stop_display; rm -rf "$WORK" "$VELMORA_CONFIG"' EXIT
PATH=$PREFIX/games:$PATH SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xdg-open "$WORK/match.vrp" \
  </dev/null >"$WORK/open.log" 2>&1 &
main=$(wait_window 30) || fail "xdg-open started no program: $(cat "$WORK/open.log")"
OPENED_PID=$(xdotool getwindowpid "$main")
window_geometry "$main"
wait_until 20 shot_shows "$WORK/opened.png" "$FRAME_PAUSE" "$LABEL_X" "$LABEL_Y" ||
  fail "the program xdg-open started does not play the replay"
kill -KILL "$OPENED_PID"
stop_display
echo "ok: xdg-open of a replay starts the installed program, which plays it"

metainfo=$(ls "$PREFIX"/share/metainfo/*.metainfo.xml 2>/dev/null)
[ -n "$metainfo" ] || fail "no AppStream metadata in share/metainfo"
appstreamcli validate --no-net "$metainfo" >"$WORK/validate.log" 2>&1
status=$?
cat "$WORK/validate.log"
[ "$status" = 0 ] || fail "appstreamcli finds the metadata invalid"
grep -q '<launchable type="desktop-id">velmora.desktop</launchable>' "$metainfo" || fail "the metadata launches no velmora.desktop"
version=$(sed -nE '1s/^velmora \(([^)]+)\).*/\1/p' "$BUILD/packaging/changelog")
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"" "$metainfo" ||
  fail "the metadata has no release $version with its date"
SCREENSHOTS=$(dirname "$0")/../../packaging/linux/screenshots
for pair in first-match:match menu-en:menu; do
  shot=$SCREENSHOTS/${pair#*:}.png
  convert "$FRAMES/${pair%%:*}.png" -filter point -sample 200% "$WORK/frame.png"
  n=$(compare -metric AE "$WORK/frame.png" "$shot" null: 2>&1)
  [ "$n" = 0 ] || fail "the screenshot ${pair#*:}.png is not the game's ${pair%%:*} frame ($n pixels differ): run packaging/linux/make-screenshots.sh"
  size=$(identify -format '%wx%h' "$shot")
  grep -q "width=\"${size%x*}\" height=\"${size#*x}\">[^<]*/${pair#*:}.png<" "$metainfo" ||
    fail "the metadata does not give ${pair#*:}.png its size $size"
done
echo "ok: the metadata's screenshots are the game's first frame of a match and its menu, at their sizes"
echo "PASS: replays are a type of their own that Velmora opens, and the AppStream metadata is valid"
