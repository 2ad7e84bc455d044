# shellcheck shell=bash
# Source this file for velmora_display, which starts a virtual display of its
# own for the scripts that drive the programs.

# velmora_display SCREEN: starts Xvfb with one screen of SCREEN (WxHxDEPTH)
# and, once the server answers, exports DISPLAY and sets VELMORA_XVFB_PID.
# Xvfb chooses a free number itself and writes it to a pipe (-displayfd), but
# two servers starting at the same moment can both go for one number: the one
# that loses exits and writes nothing. So the number only counts when it came,
# the server is still running and it answers; otherwise it is started again.
# Returns 1 when no server came up after ten tries.
velmora_display() {
  local dir n pid
  dir=$(mktemp -d)
  mkfifo "$dir/number"
  for _ in $(seq 1 10); do
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$dir/number" >/dev/null 2>&1 &
    pid=$!
    n=""
    # The number comes once the server listens; the pipe ends empty when it
    # exits first.
    read -r -t 60 n <"$dir/number" || n=""
    if [ -n "$n" ] && kill -0 "$pid" 2>/dev/null && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      rm -rf "$dir"
      export DISPLAY=":$n"
      # shellcheck disable=SC2034 # for the scripts that source this file
      VELMORA_XVFB_PID=$pid
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Not at the same moment as the server it raced with.
    sleep "0.$((RANDOM % 9 + 1))"
  done
  rm -rf "$dir"
  echo "no virtual display came up (Xvfb -screen 0 $1)" >&2
  return 1
}
