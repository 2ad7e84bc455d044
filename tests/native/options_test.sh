#!/usr/bin/env bash
# The options that only print need no display: --help and --version write to
# the standard output and end with 0; a wrong option writes what is wrong and
# the usage to the error stream and ends with 2.
#   options_test.sh PROGRAM
set -u
. "$(dirname "$0")/lib.sh"
PROGRAM=$1
trap 'rm -rf "$VELMORA_CONFIG"' EXIT
OUT=$VELMORA_CONFIG

# run ARGUMENTS...: the exit code; what the program wrote is in $OUT/out and $OUT/err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$PROGRAM" "$@" </dev/null >"$OUT/out" 2>"$OUT/err"
  echo $?
}

check() {  # check WHAT EXPECTED-CODE GOT-CODE STREAM-WITH-TEXT FIRST-LINE
  local empty=err
  [ "$4" = err ] && empty=out
  [ "$3" = "$2" ] || fail "$1 ended with $3, not $2: $(cat "$OUT/err")"
  [ "$(head -n 1 "$OUT/$4")" = "$5" ] || fail "$1 wrote '$(head -n 1 "$OUT/$4")' first, not '$5'"
  [ -s "$OUT/$empty" ] && fail "$1 also wrote to std$empty: $(cat "$OUT/$empty")"
  echo "ok: $1"
}

check --help 0 "$(run --help)" out "Usage: velmora [OPTION]... [FILE]"
check --version 0 "$(run --version)" out "Velmora $(sed -nE 's/^project\(Velmora VERSION ([0-9.]+).*/\1/p' \
  "$(dirname "$0")/../../CMakeLists.txt")"
check --bogus 2 "$(run --bogus)" err "velmora: unknown option --bogus"
grep -q '^Usage: velmora' "$OUT/err" || fail "no usage after the error"
check "--replay without a file" 2 "$(run --replay)" err "velmora: the option --replay needs a file"
echo "PASS: the options that only print"
