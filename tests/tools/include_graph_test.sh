#!/usr/bin/env bash
# tools/include-graph.sh --check on a small tree with the repository's
# HACKING.md: each include of the table below is added alone to a tree whose
# includes all point down, and must pass or fail for the reason its row says.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

make_tree() {
  rm -rf "$WORK/tree"
  mkdir -p "$WORK/tree"
  cp "$ROOT/HACKING.md" "$WORK/tree/"
  local f
  for f in app ui game gfx sound tasks platform; do mkdir -p "$WORK/tree/src/$f"; done
  mkdir -p "$WORK/tree/src/platform/host"
  printf '#include "ui/a.h"\n#include "game/a.h"\n' >"$WORK/tree/src/app/a.cpp"
  printf '#include "game/a.h"\n#include "sound/a.h"\n' >"$WORK/tree/src/ui/a.cpp"
  printf '#include "gfx/a.h"\n#include "sound/a.h"\n#include "tasks/a.h"\n' >"$WORK/tree/src/game/a.cpp"
  printf '#include "tasks/a.h"\n#include "platform/win32.h"\n' >"$WORK/tree/src/gfx/a.cpp"
  printf '#include "platform/win32.h"\n' >"$WORK/tree/src/sound/a.cpp"
  printf '#include "platform/win32.h"\n' >"$WORK/tree/src/tasks/a.cpp"
  printf '#include "host/winapi.h"\n' >"$WORK/tree/src/platform/win32.h"
}

status=0
# file the include goes into, what it includes, and pass or the fault named
while read -r file include expected; do
  make_tree
  [ "$file" = - ] || printf '#include "%s"\n' "$include" >>"$WORK/tree/src/$file"
  if bash "$ROOT/tools/include-graph.sh" --check "$WORK/tree" >"$WORK/out" 2>&1; then
    got=pass
  elif grep -q ': upward$' "$WORK/out"; then
    got=upward
  elif grep -q ': sideways' "$WORK/out"; then
    got=sideways
  else
    got=failed
  fi
  if [ "$got" = "$expected" ]; then
    echo "ok: $file + $include: $got"
  else
    echo "FAIL: $file + $include: $got, expected $expected"
    cat "$WORK/out"
    status=1
  fi
done <<'CASES'
- - pass
app/a.cpp platform/helpers.h pass
ui/b.cpp tasks/a.h pass
sound/b.h game/settings.h upward
gfx/b.cpp sound/sound.h sideways
sound/b.cpp gfx/a.h sideways
tasks/a.cpp game/a.h upward
game/b.h ui/a.h upward
ui/b.h app/app.h upward
platform/helpers.h tasks/a.h upward
CASES

# A folder the table does not name.
make_tree
mkdir "$WORK/tree/src/net"
printf '#include "platform/win32.h"\n' >"$WORK/tree/src/net/a.cpp"
if bash "$ROOT/tools/include-graph.sh" --check "$WORK/tree" >"$WORK/out" 2>&1; then
  echo "FAIL: a folder without its row passes"
  status=1
elif grep -q 'src/net/ has no row' "$WORK/out"; then
  echo "ok: a folder without its row fails"
else
  echo "FAIL: a folder without its row fails, but not for that:"
  cat "$WORK/out"
  status=1
fi
exit $status
