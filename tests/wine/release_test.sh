#!/usr/bin/env bash
# The release packages, as a player gets them: the ZIP unpacked into a folder
# whose path has spaces and Japanese characters, and the installer run
# silently, twice (the second run repairs), for the other kind of user (it
# replaces the first), then its uninstaller, once refused while the game
# runs. Both packages carry the version; the texts have Windows line
# endings. From both
# places the program plays to the first frame of a match, with the first
# round's rink picture, and EXIT ends it with exit code 0. Unpacked under a
# path too long for the program's directory, it plays the same without the
# round pictures. The ZIP's copy runs
# with Wine in German, so it must show the English menu; the installed one in
# Japanese, with the Japanese menu.
#
#   release_test.sh BUILD_DIR VERSION
#
# Needs DISPLAY and WINEPREFIX (tools/wine-env.sh). Screenshots stay in
# $VELMORA_SHOTS (./release-wine).
set -u
. "$(dirname "$0")/lib.sh"
BUILD=$1
VERSION=$2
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
  convert "$1" -crop "300x400+$((CX + 18))+$((CY + 5))" +repage -alpha off "$WORK/rink.png"
  n=$(compare -metric AE "$WORK/rink.png" "$WORK/round.png" null: 2>&1)
  [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -le 3072 ]
}

# Starts the program with Wine in a language, clicks the splashes away, checks
# the menu's title, START, checks the first frame of the match (with the first
# round's rink picture, or without it for "no-round"), Escape back to the
# menu, EXIT; the exit code must be 0.
play_first_frame() {  # exe shot-name locale menu-title [no-round]
  local main menu rc
  VELMORA_WINE_LANG=$3 start_velmora "$1"
  main=$(wait_window "$VELMORA_TITLE" 30) || fail "$2: no main window"
  menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "$2: no menu"
  [ "$(window_name "$menu")" = "$4" ] || fail "$2: in $3 the menu is '$(window_name "$menu")'"
  client_origin "$main"
  menu_button_titled "$MENU_TITLE_PART" "$menu" 277 112 || fail "$2: START did not close the menu"
  sleep 0.5
  import -window root "$SHOTS/$2.png"
  shows_frame "$SHOTS/$2.png" $((CX + 320)) $((CY + 173)) 0 128 264 64 || fail "$2: no ROUND 1 banner"
  if [ "${5:-}" = no-round ]; then
    ! shows_round "$SHOTS/$2.png" "$(dirname "$1")/data1.dat" || fail "$2: the round picture was read from a cut directory"
    local n
    n=$(differs_from_screen "$SHOTS/$2.png" 18 5 300 400)
    [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -le 3072 ] || fail "$2: the rink is not the main screen's own ($n pixels differ)"
  else
    shows_round "$SHOTS/$2.png" "$(dirname "$1")/data1.dat" || fail "$2: the rink is not the first round's picture"
  fi
  xdotool mousemove --sync $((CX + 300)) $((CY + 200)) key Escape
  menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "$2: Escape did not bring back the menu"
  menu_button_titled "$MENU_TITLE_PART" "$menu" 277 132 || fail "$2: EXIT did not close the menu"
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
[ "$(cd "$DEST/$NAME" && ls | sort)" = "$(echo $FILES | tr ' ' '\n' | sort)" ] ||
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

# For everyone: without a choice the installer would take the mode of an
# installation it finds.
install_silently() {
  wine "$WORK/pkg/$NAME.exe" /S /AllUsers </dev/null >/dev/null 2>&1 || fail "the installer failed"
}
reg_value_in() { wine reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n {$1 = ""; $2 = ""; sub(/^ +/, ""); print}'; }
reg_value() { reg_value_in "$KEY" "$1"; }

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

# A second run puts back what is missing and adds nothing beside the first.
rm "$INSTALLED/data3.dat"
install_silently
[ -f "$INSTALLED/data3.dat" ] || fail "the second run did not repair data3.dat"
[ "$(ls "$C/Program Files" | grep -c -i velmora)" = 1 ] || fail "a second program folder: $(ls "$C/Program Files")"
[ "$(ls "$SHORTCUTS" | grep -c -i velmora)" = 1 ] || fail "a second shortcut: $(ls "$SHORTCUTS")"
echo "ok: the second run repaired the installation and duplicated nothing"

# For the current user only, the installation for everyone is replaced: one
# entry, one shortcut, one folder. And back.
USER_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
USER_DIR=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")/Programs/Velmora
USER_SHORTCUTS="$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs"
wine "$WORK/pkg/$NAME.exe" /S /CurrentUser </dev/null >/dev/null 2>&1 || fail "the installer for the current user failed"
[ -f "$USER_DIR/velmora.exe" ] || fail "nothing installed in $USER_DIR"
[ -n "$(reg_value_in "$USER_KEY" DisplayName)" ] || fail "no Uninstall key for the current user"
[ -z "$(reg_value DisplayName)" ] || fail "the installation for everyone kept its Uninstall key"
[ ! -e "$INSTALLED" ] || fail "the installation for everyone kept $(ls -A "$INSTALLED" | tr '\n' ' ')"
[ ! -e "$SHORTCUTS/Velmora.lnk" ] || fail "the shortcut for everyone stayed"
[ -f "$USER_SHORTCUTS/Velmora.lnk" ] || fail "no shortcut for the current user"
echo "ok: installed for the current user in place of the installation for everyone"
install_silently
[ -z "$(reg_value_in "$USER_KEY" DisplayName)" ] || fail "the installation for the current user kept its Uninstall key"
[ ! -e "$USER_DIR" ] || fail "the installation for the current user kept $(ls -A "$USER_DIR" | tr '\n' ' ')"
[ ! -e "$USER_SHORTCUTS/Velmora.lnk" ] || fail "the shortcut for the current user stayed"
[ -f "$INSTALLED/velmora.exe" ] && [ -n "$(reg_value DisplayName)" ] && [ -f "$SHORTCUTS/Velmora.lnk" ] ||
  fail "the installation for everyone did not come back whole"
echo "ok: and for everyone again in place of the one for the current user"

# While the game runs the uninstaller refuses, silently with /S, and leaves
# everything (run in place, _?=, so that its exit code is the one that tells).
VELMORA_WINE_LANG=C.UTF-8 start_velmora "$INSTALLED/velmora.exe"
wait_main_window >/dev/null || fail "the installed game did not start"
# _?= takes the rest of the line, spaces and all, unquoted: Wine would quote
# it as an argument, so a batch file starts it (and waits for it).
printf '@"%s\\Uninstall.exe" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$(winepath -w "$INSTALLED")" \
  "$(winepath -w "$INSTALLED")" >"$WORK/uninstall.cmd"
wine cmd /c "$(winepath -w "$WORK/uninstall.cmd")" </dev/null >/dev/null 2>&1
rc=$?
[ "$rc" = 2 ] || fail "the uninstaller ended with $rc while the game ran"
for f in $FILES Uninstall.exe; do [ -f "$INSTALLED/$f" ] || fail "the refused uninstaller removed $f"; done
[ -f "$SHORTCUTS/Velmora.lnk" ] && [ -n "$(reg_value DisplayName)" ] || fail "the refused uninstaller removed the entry"
menu=$(reach_menu_titled "$MENU_TITLE_PART") || fail "no menu in the installed game"
exit_by_menu "$MENU_TITLE_PART" "$menu" "the installed game"
echo "ok: with the game running the uninstaller refused with exit code 2 and left everything"

play_first_frame "$INSTALLED/velmora.exe" installed ja_JP.UTF-8 "「ヴェルモラ」 ゲームメニュー"

# The uninstaller runs from a copy of itself and returns at once: wait until
# it has removed all three, since it takes the folder before the shortcut.
uninstalled() { [ ! -e "$INSTALLED" ] && [ ! -e "$SHORTCUTS/Velmora.lnk" ] && [ -z "$(reg_value DisplayName)" ]; }
wine "$INSTALLED/Uninstall.exe" /S </dev/null >/dev/null 2>&1
for _ in $(seq 1 50); do uninstalled && break; sleep 0.2; done
[ ! -e "$INSTALLED" ] || fail "the uninstaller left $(ls -A "$INSTALLED" | tr '\n' ' ')"
[ ! -e "$SHORTCUTS/Velmora.lnk" ] || fail "the uninstaller left the shortcut"
[ -z "$(reg_value DisplayName)" ] || fail "the uninstaller left the Uninstall key"
echo "ok: the uninstaller removed the files, the shortcut and the Uninstall key"
echo "PASS: ZIP and installer"
