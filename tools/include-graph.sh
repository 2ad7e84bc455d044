#!/usr/bin/env bash
# Prints the include graph between the folders of src/ as "from -> to (count)"
# lines, one per pair of different folders. With --check it also fails when a
# subsystem includes the application layer: game/, gfx/, ui/, sound/, tasks/
# and platform/ must never include app/. With --host it prints instead the
# graph between the files of the host stand-in, "from -> to" one line per
# include, the paths relative to src/platform/host.
set -euo pipefail
cd "$(dirname "$0")/../src"

if [ "${1:-}" = "--host" ]; then
  cd platform/host
  find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort | while read -r from; do
    dir=$(dirname "$from")
    { grep -oE '^#include "[^"]+"' "$from" || true; } | sed -E 's/^#include "(.*)"/\1/' | while read -r inc; do
      case "$inc" in
      platform/host/*) to=${inc#platform/host/} ;;
      *) to=$(realpath -m --relative-to=. "$dir/$inc") ;;
      esac
      if [ -f "$to" ]; then echo "$from -> $to"; fi
    done
  done
  exit 0
fi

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
