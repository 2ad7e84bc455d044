# shellcheck shell=bash
# Source this file to get a display and a Wine prefix for running the Windows
# build: starts Xvfb on a free display unless DISPLAY is already usable, makes
# the prefix on first use and keeps one wineserver alive for later starts.
#   . tools/wine-env.sh [prefix-dir]     then: wine build/win/bin/velmora.exe
#   velmora_wine_stop                    ends the server and the display started here

VELMORA_WINEPREFIX_DIR=${1:-${WINEPREFIX:-$PWD/build/wine-prefix}}
export WINEPREFIX=$VELMORA_WINEPREFIX_DIR
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  # shellcheck source=tools/display.sh
  . "$(dirname "${BASH_SOURCE[0]}")/display.sh"
  velmora_display 1024x768x24 || return 1
fi

# The prefix's background services start here, with no terminal or pipe of
# the caller's to hold open.
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1

# The dialog templates ask for Japanese faces that Wine does not have; without
# stand-ins its fallback font shows their texts as boxes. The IPA fonts take
# their place, once per prefix.
if [ ! -e "$WINEPREFIX/velmora-fonts.reg" ]; then
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"ＭＳ Ｐ明朝"="IPAPMincho"' '"ＭＳ Ｐゴシック"="IPAPGothic"' |
    iconv -f UTF-8 -t UTF-16 >"$WINEPREFIX/velmora-fonts.reg.new" &&
    wine regedit /S "$WINEPREFIX/velmora-fonts.reg.new" </dev/null >/dev/null 2>&1 &&
    mv "$WINEPREFIX/velmora-fonts.reg.new" "$WINEPREFIX/velmora-fonts.reg"
fi

velmora_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${VELMORA_XVFB_PID:-}" ]; then
    kill "$VELMORA_XVFB_PID" 2>/dev/null || true
    unset VELMORA_XVFB_PID
  fi
}
