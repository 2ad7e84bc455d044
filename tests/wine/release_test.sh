#!/usr/bin/env bash
# The release packages, as a player gets them: the ZIP unpacked into a folder
# whose path has spaces and Japanese characters, and the installer run
# silently, twice (the second run repairs), for the other kind of user (it
# replaces the first), then its uninstaller, once refused while the game
# runs. A folder given with /D= is the folder, for either kind of user; in
# the installer's pages the question whether to replace another installation
# comes before the installing page. The registered quiet uninstall ends with
# the refusal's exit code, and with everything removed when it ends with 0.
# .vrp files open in the installed game, for the scope it is installed in.
# Both packages carry the version; the texts have Windows line endings, and
# the read-me names what the game writes and its keys. From both
# places the program plays to the first frame of a match, with the first
# round's rink picture, and EXIT ends it with exit code 0. Unpacked under a
# path too long for the program's directory, it plays the same without the
# round pictures. The ZIP's copy runs
# with Wine in German, so it must show the English menu; the installed one in
# Japanese, with the Japanese menu.
#
#   release_test.sh BUILD_DIR VERSION INSTALLER_PROBE
#
# Needs DISPLAY and WINEPREFIX (tools/wine-env.sh). Screenshots stay in
# $VELMORA_SHOTS (./release-wine).
set -u
. "$(dirname "$0")/lib.sh"
BUILD=$1
VERSION=$2
PROBE=$3
NAME=Velmora-$VERSION-win64
SHOTS=${VELMORA_SHOTS:-$PWD/release-wine}
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
trap 'rm -rf "$WORK"' EXIT
FILES="velmora.exe data1.dat data2.dat data3.dat data4.dat data5.dat Velmora.html README.txt LICENSE.txt"

(cd "$BUILD" && cpack -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack failed"; }
[ -f "$WORK/pkg/$NAME.zip" ] || fail "no $NAME.zip"
[ -f "$WORK/pkg/$NAME.exe" ] || fail "no $NAME.exe"

# The installer's version information, read as the program's is.
out=$(VELMORA_INSTALLER=$(winepath -w "$WORK/pkg/$NAME.exe") wine "$BUILD/bin/test_version.exe" \
  --gtest_filter=Version.InstallerCarriesTheSameVersion 2>&1 | tr -d '\r')
echo "$out" | grep -q '^\[  PASSED  \] 1 test' || { echo "$out"; fail "the installer's version information"; }
echo "ok: the installer's version information names $VERSION"

# The rink area (18, 5, 300 x 400) against a round picture; the puck and the
# two mallets cover at most 3 x 32 x 32 of its pixels.
shows_round() {  # shot round-file
  local n
  convert "bmp:$2" -alpha off "$WORK/round.png" || return 1
  convert "$1" -crop "${RINK_W}x$RINK_H+$((CX + RINK_X))+$((CY + RINK_Y))" +repage -alpha off "$WORK/rink.png"
  n=$(compare -metric AE "$WORK/rink.png" "$WORK/round.png" null: 2>&1)
  [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -le 3072 ]
}

# shot_round_banner SHOT: takes the screen as SHOT, true when it shows the
# ROUND 1 banner: a match has begun.
shot_round_banner() { import -window root "$1" && shows_named "$1" $((CX + BANNER_X)) $((CY + BANNER_Y)) "$FRAME_ROUND_1"; }

# Starts the program with Wine in a language, clicks the splashes away, checks
# the menu's title, START, checks the first frame of the match (with the first
# round's rink picture, or without it for "no-round"), Escape back to the
# menu, EXIT; the exit code must be 0.
play_first_frame() {  # exe shot-name locale menu-title [no-round]
  local main menu rc
  VELMORA_WINE_LANG=$3 start_velmora "$1"
  main=$(wait_window "$VELMORA_TITLE" 60) || fail "$2: no main window"
  menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "$2: no menu"
  [ "$(window_name "$menu")" = "$4" ] || fail "$2: in $3 the menu is '$(window_name "$menu")'"
  client_origin "$main"
  menu_button_titled "$MENU_TITLE_PART" "$menu" "$MENU_START_UX" "$MENU_START_UY" || fail "$2: START did not close the menu"
  wait_until 10 shot_round_banner "$SHOTS/$2.png" || fail "$2: no ROUND 1 banner"
  if [ "${5:-}" = no-round ]; then
    ! shows_round "$SHOTS/$2.png" "$(dirname "$1")/data1.dat" || fail "$2: the round picture was read from a cut directory"
    local n
    n=$(differs_from_screen "$SHOTS/$2.png" "$RINK_X" "$RINK_Y" "$RINK_W" "$RINK_H")
    [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -le 3072 ] || fail "$2: the rink is not the main screen's own ($n pixels differ)"
  else
    shows_round "$SHOTS/$2.png" "$(dirname "$1")/data1.dat" || fail "$2: the rink is not the first round's picture"
  fi
  xdotool mousemove --sync $((CX + 300)) $((CY + 200)) key Escape
  menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "$2: Escape did not bring back the menu"
  menu_button_titled "$MENU_TITLE_PART" "$menu" "$MENU_EXIT_UX" "$MENU_EXIT_UY" || fail "$2: EXIT did not close the menu"
  rc=$(wait_exit 15) || fail "$2: the program did not end"
  [ "$rc" = 0 ] || fail "$2: exit code $rc"
  local rink="with round 1's rink"
  [ "${5:-}" = no-round ] && rink="without a round picture"
  echo "ok: $2: menu '$4' in $3, the first frame of a match $rink, EXIT ends with 0"
}

# ---- the ZIP ----------------------------------------------------------------------
DEST="$WORK/My Games ヴェルモラ 試し"
mkdir -p "$DEST"
(cd "$DEST" && unzip -q "$WORK/pkg/$NAME.zip") || fail "cannot unpack the ZIP"
[ "$(ls "$DEST")" = "$NAME" ] || fail "the ZIP's top level is not the one folder $NAME: $(ls "$DEST")"
[ "$(cd "$DEST/$NAME" && ls | sort)" = "$(tr ' ' '\n' <<<"$FILES" | sort)" ] ||
  fail "the ZIP holds $(cd "$DEST/$NAME" && ls | tr '\n' ' ')"
echo "ok: the ZIP holds one folder with $FILES"
# Every line ends in CR LF, none in a bare LF.
for f in README.txt LICENSE.txt; do
  t="$DEST/$NAME/$f"
  [ -s "$t" ] && [ "$(grep -c $'\r$' "$t")" = "$(wc -l <"$t")" ] && [ "$(tail -c 2 "$t" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "$f in the ZIP has lines without CR LF"
  ! grep -q $'\r\r' "$t" || fail "$f in the ZIP has a doubled CR"
done
echo "ok: README.txt and LICENSE.txt end their lines in CR LF"
# The read-me tells where the game writes (the scale in the registry, the last
# match), fullscreen's keys and the replays.
for said in 'HKEY_CURRENT_USER\Software\Tundrel\Velmora' '%LOCALAPPDATA%\Velmora\last-match.vrp' F11 \
  Alt+Enter 'velmora.exe --replay FILE' 'velmora.exe --record FILE' .vrp; do
  grep -qF -- "$said" "$DEST/$NAME/README.txt" || fail "the read-me does not say $said"
done
! grep -q 'writes nothing' "$DEST/$NAME/README.txt" || fail "the read-me says the game writes nothing"
echo "ok: the read-me names the registry key, the last match's file, F11, Alt+Enter and the replays"
play_first_frame "$DEST/$NAME/velmora.exe" zip de_DE.UTF-8 "Velmora Game Menu"

# A folder whose path is longer than the program keeps for its directory (the
# longest Windows path in UTF-8, 260 characters of 3 bytes): the round pictures
# and the help are skipped, and the game plays on without them.
LONG="$WORK/long"
FORTY=$(printf 'ヴ%.0s' $(seq 1 40))
for _ in 1 2 3 4 5 6 7; do LONG="$LONG/$FORTY"; done
mkdir -p "$LONG"
(cd "$LONG" && unzip -q "$WORK/pkg/$NAME.zip") || fail "cannot unpack the ZIP into a long path"
play_first_frame "$LONG/$NAME/velmora.exe" long-path C.UTF-8 "Velmora Game Menu" no-round

# ---- the installer ----------------------------------------------------------------
C=$WINEPREFIX/drive_c
INSTALLED="$C/Program Files/Velmora"
SHORTCUTS="$C/ProgramData/Microsoft/Windows/Start Menu/Programs"
KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
USER_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
USER_DIR=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")/Programs/Velmora
USER_SHORTCUTS="$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs"
# A folder of one's own, given with /D=.
GIVEN='C:\Games\Velmora'
GIVEN_DIR=$(winepath -u "$GIVEN")

# For everyone: without a choice the installer would take the mode of an
# installation it finds.
install_silently() {
  wine "$WORK/pkg/$NAME.exe" /S /AllUsers </dev/null >/dev/null 2>&1 || fail "the installer failed"
}
reg_value_in() { wine reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n {$1 = ""; $2 = ""; sub(/^ +/, ""); print}'; }
reg_value() { reg_value_in "$KEY" "$1"; }
# reg_default KEY: the key's default value, empty when the key has none.
reg_default() { wine reg query "$1" /ve /reg:64 2>/dev/null | tr -d '\r' | awk '$2 ~ /^REG_/ {$1 = ""; $2 = ""; sub(/^ +/, ""); print}'; }
# The replay type of an installation in DIR (Windows path) for ROOT (HKLM or
# HKCU): the extension names it, its icon is the game's, and it opens in it.
has_replay_type() {  # root dir
  [ "$(reg_default "$1\Software\Classes\.vrp")" = Velmora.Replay ] &&
    [ "$(reg_default "$1\Software\Classes\Velmora.Replay")" = "Velmora replay" ] &&
    [ "$(reg_default "$1\Software\Classes\Velmora.Replay\DefaultIcon")" = "\"$2\\velmora.exe\",0" ] &&
    [ "$(reg_default "$1\Software\Classes\Velmora.Replay\shell\open\command")" = "\"$2\\velmora.exe\" --replay \"%1\"" ]
}
no_replay_type() {  # root
  ! wine reg query "$1\Software\Classes\Velmora.Replay" /reg:64 >/dev/null 2>&1 &&
    [ -z "$(reg_default "$1\Software\Classes\.vrp")" ]
}
# quiet_uninstall KEY: runs the quiet uninstall command that the Uninstall key
# KEY registers, as a caller does, and prints its exit code. Through a batch
# file: Wine would quote the command's unquoted last argument.
quiet_uninstall() {
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$(reg_value_in "$1" QuietUninstallString)" >"$WORK/quiet.cmd"
  wine cmd /c "$(winepath -w "$WORK/quiet.cmd")" </dev/null >/dev/null 2>&1
  echo $?
}

# A run that stopped part way leaves its installations in the prefix: what
# is checked below must be this run's.
rm -rf "$INSTALLED" "$USER_DIR" "$GIVEN_DIR" "$SHORTCUTS/Velmora.lnk" "$USER_SHORTCUTS/Velmora.lnk"
for key in "$KEY" "$USER_KEY" {HKLM,HKCU}"\\Software\\Classes\\"{.vrp,Velmora.Replay}; do
  wine reg delete "$key" /f /reg:64 >/dev/null 2>&1
done
install_silently
for f in $FILES Uninstall.exe; do [ -f "$INSTALLED/$f" ] || fail "the installer did not install $f"; done
[ -f "$SHORTCUTS/Velmora.lnk" ] || fail "no Start-menu shortcut"
[ "$(reg_value DisplayName)" = Velmora ] || fail "Uninstall key DisplayName is '$(reg_value DisplayName)'"
[ "$(reg_value DisplayVersion)" = "$VERSION" ] || fail "DisplayVersion is '$(reg_value DisplayVersion)'"
[ "$(reg_value Publisher)" = Tundrel ] || fail "Publisher is '$(reg_value Publisher)'"
reg_value DisplayIcon | grep -q 'velmora.exe' || fail "DisplayIcon is '$(reg_value DisplayIcon)'"
# Apps & features shows the size in KiB: the installed files' own, within
# the rounding of each file up to a whole KiB.
bytes=0
for f in $FILES; do bytes=$((bytes + $(stat -c %s "$INSTALLED/$f"))); done
size=$(reg_value EstimatedSize)
[[ "$size" =~ ^0x[0-9a-f]+$ ]] && [ $((size)) -ge $((bytes / 1024)) ] && [ $((size)) -le $((bytes / 1024 + 10)) ] ||
  fail "EstimatedSize is '$size' for $bytes bytes"
echo "ok: installed for all users with a Start-menu shortcut and an Uninstall key of $((size)) KiB"
has_replay_type HKLM "$(winepath -w "$INSTALLED")" || fail "no replay type for all users"
echo "ok: .vrp files are Velmora replays for all users, with the game's icon, opened by the game"

# A second run puts back what is missing and adds nothing beside the first.
rm "$INSTALLED/data3.dat"
install_silently
[ -f "$INSTALLED/data3.dat" ] || fail "the second run did not repair data3.dat"
# named_like DIR: how many names in DIR have velmora in them, in any case.
named_like() { find "$1" -mindepth 1 -maxdepth 1 -iname '*velmora*' | wc -l; }
[ "$(named_like "$C/Program Files")" = 1 ] || fail "a second program folder: $(ls "$C/Program Files")"
[ "$(named_like "$SHORTCUTS")" = 1 ] || fail "a second shortcut: $(ls "$SHORTCUTS")"
echo "ok: the second run repaired the installation and duplicated nothing"

# For the current user only, the installation for everyone is replaced: one
# entry, one shortcut, one folder. And back.
wine "$WORK/pkg/$NAME.exe" /S /CurrentUser </dev/null >/dev/null 2>&1 || fail "the installer for the current user failed"
[ -f "$USER_DIR/velmora.exe" ] || fail "nothing installed in $USER_DIR"
[ -n "$(reg_value_in "$USER_KEY" DisplayName)" ] || fail "no Uninstall key for the current user"
[ -z "$(reg_value DisplayName)" ] || fail "the installation for everyone kept its Uninstall key"
[ ! -e "$INSTALLED" ] || fail "the installation for everyone kept $(ls -A "$INSTALLED" | tr '\n' ' ')"
[ ! -e "$SHORTCUTS/Velmora.lnk" ] || fail "the shortcut for everyone stayed"
[ -f "$USER_SHORTCUTS/Velmora.lnk" ] || fail "no shortcut for the current user"
echo "ok: installed for the current user in place of the installation for everyone"
no_replay_type HKLM || fail "the replay type for all users stayed"

# Silently for the current user into a folder of one's own: that folder, and
# the installation in the default folder is replaced.
wine "$WORK/pkg/$NAME.exe" /S /CurrentUser "/D=$GIVEN" </dev/null >/dev/null 2>&1 || fail "the installer with /D= failed"
[ -f "$GIVEN_DIR/velmora.exe" ] || fail "/D=$GIVEN ignored: nothing installed there"
[ "$(reg_value_in "$USER_KEY" InstallLocation)" = "$GIVEN" ] ||
  fail "InstallLocation is '$(reg_value_in "$USER_KEY" InstallLocation)'"
[ ! -e "$USER_DIR" ] || fail "the installation in the default folder stayed"
has_replay_type HKCU "$GIVEN" || fail "no replay type for the current user"
echo "ok: installed for the current user into $GIVEN, given with /D=, with .vrp files opened by it"

install_silently
[ -z "$(reg_value_in "$USER_KEY" DisplayName)" ] || fail "the installation for the current user kept its Uninstall key"
[ ! -e "$GIVEN_DIR" ] || fail "the installation for the current user kept $(ls -A "$GIVEN_DIR" | tr '\n' ' ')"
[ ! -e "$USER_SHORTCUTS/Velmora.lnk" ] || fail "the shortcut for the current user stayed"
no_replay_type HKCU || fail "the replay type for the current user stayed"
[ -f "$INSTALLED/velmora.exe" ] && [ -n "$(reg_value DisplayName)" ] && [ -f "$SHORTCUTS/Velmora.lnk" ] &&
  has_replay_type HKLM "$(winepath -w "$INSTALLED")" || fail "the installation for everyone did not come back whole"
echo "ok: and for everyone again in place of the one for the current user"

# In the installer's pages, for the current user beside the installation for
# everyone: the question comes on leaving the folder page, with no progress
# bar yet; Cancel ends the installer and leaves everything as it was.
VELMORA_WINE_LANG=en_US.UTF-8 start_in "$WORK/pkg" "$NAME.exe" /CurrentUser
asked=""
for _ in 1 2 3 4 5 6; do
  wine "$PROBE" question </dev/null >/dev/null 2>&1
  [ $? = 10 ] && { asked=1; break; }
  running || fail "the installer ended before it asked"
  wine "$PROBE" next </dev/null >/dev/null 2>&1 || fail "the installer's pages did not move on"
done
[ -n "$asked" ] || fail "the installer never asked whether to replace the installation for everyone"
wine "$PROBE" progress </dev/null >/dev/null 2>&1
[ $? = 11 ] || fail "the installer asked whether to replace the installation on its installing page"
wine "$PROBE" cancel </dev/null >/dev/null 2>&1 || fail "cannot answer the installer's question"
rc=$(wait_exit 15) || fail "the installer did not end after Cancel"
[ ! -e "$USER_DIR" ] && [ -z "$(reg_value_in "$USER_KEY" DisplayName)" ] || fail "Cancel still installed for the current user"
for f in $FILES Uninstall.exe; do [ -f "$INSTALLED/$f" ] || fail "Cancel removed $f for everyone"; done
echo "ok: the installer asked before its installing page, and Cancel changed nothing"

# While the game runs the registered quiet uninstall refuses and leaves
# everything, and its exit code says so.
VELMORA_WINE_LANG=C.UTF-8 start_velmora "$INSTALLED/velmora.exe"
wait_main_window >/dev/null || fail "the installed game did not start"
rc=$(quiet_uninstall "$KEY")
[ "$rc" = 2 ] || fail "the quiet uninstall ended with $rc while the game ran"
for f in $FILES Uninstall.exe; do [ -f "$INSTALLED/$f" ] || fail "the refused uninstaller removed $f"; done
[ -f "$SHORTCUTS/Velmora.lnk" ] && [ -n "$(reg_value DisplayName)" ] || fail "the refused uninstaller removed the entry"
menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "no menu in the installed game"
exit_by_menu "$MENU_TITLE_PART" "$menu" "the installed game"
echo "ok: with the game running the uninstaller refused with exit code 2 and left everything"

play_first_frame "$INSTALLED/velmora.exe" installed ja_JP.UTF-8 "「ヴェルモラ」 ゲームメニュー"

# A replay opened by the shell (as a double-click does) plays in the game:
# straight into the match, with no click, then Escape and EXIT.
cp "$(dirname "$0")/../play/replays/wine-match.vrp" "$WORK/match.vrp"
VELMORA_WINE_LANG=C.UTF-8 start_in "$WORK" cmd /c start /wait "$(winepath -w "$WORK/match.vrp")"
main=$(wait_window "$VELMORA_TITLE" 60) || fail "starting a .vrp started no game"
client_origin "$main"
shows_match() {
  import -window root "$SHOTS/opened-replay.png" &&
    shows_named "$SHOTS/opened-replay.png" $((CX + BANNER_X)) $((CY + BANNER_Y)) "$FRAME_ROUND_1"
}
wait_until 30 shows_match || fail "the game started from a .vrp shows no match"
menu=$(escape_to_menu "$MENU_TITLE_PART") || fail "Escape did not end the replay"
exit_by_menu "$MENU_TITLE_PART" "$menu" "the game started from a .vrp"
echo "ok: a .vrp started by the shell played in the installed game"

# The registered quiet uninstall has removed the game before it ends with 0;
# the uninstaller's own file, which it holds while it runs, and the folder go
# once it has ended.
rc=$(quiet_uninstall "$KEY")
[ "$rc" = 0 ] || fail "the quiet uninstall ended with $rc"
for f in $FILES; do [ ! -e "$INSTALLED/$f" ] || fail "the quiet uninstall ended with $f still there"; done
[ ! -e "$SHORTCUTS/Velmora.lnk" ] || fail "the uninstaller left the shortcut"
[ -z "$(reg_value DisplayName)" ] || fail "the uninstaller left the Uninstall key"
no_replay_type HKLM || fail "the uninstaller left the replay type"
gone() { [ ! -e "$1" ]; }
wait_until 30 gone "$INSTALLED"
[ ! -e "$INSTALLED" ] || fail "the uninstaller left $(ls -A "$INSTALLED" | tr '\n' ' ')"
echo "ok: the quiet uninstall ended with 0 once it had removed the files, the shortcut, the Uninstall key and the replay type; then the folder went"
echo "PASS: ZIP and installer"
