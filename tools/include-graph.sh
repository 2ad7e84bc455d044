#!/usr/bin/env bash
# Prints the include graph between the folders of src/ as "from -> to (count)"
# lines, one per pair of different folders. With --check it also fails when a
# subsystem includes the application layer: game/, gfx/, ui/, sound/, tasks/
# and platform/ must never include app/.
set -euo pipefail
cd "$(dirname "$0")/../src"

check=0
[ "${1:-}" = "--check" ] && check=1

edges=$(for from in */; do
  from=${from%/}
  grep -rhoE '^#include "[a-z_]+/' "$from" --include='*.cpp' --include='*.h' |
    sed -E 's/^#include "([a-z_]+)\//\1/' | grep -vx "$from" | sort | uniq -c |
    awk -v from="$from" '{ printf "%s -> %s (%d)\n", from, $2, $1 }'
done)
echo "$edges"

if [ "$check" = 1 ]; then
  upward=$(echo "$edges" | grep -E '^(game|gfx|ui|sound|tasks|platform) -> app ' || true)
  if [ -n "$upward" ]; then
    echo "includes that point up to app/:" >&2
    echo "$upward" >&2
    exit 1
  fi
fi
