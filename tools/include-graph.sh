#!/usr/bin/env bash
# Prints the include graph between the folders of src/ as "from -> to (count)"
# lines, one per pair of different folders. With --check it also fails on an
# include that does not point down the layers of HACKING.md's table: a folder
# may include only the folders of the rows below its own, never one of its
# own row (sideways) or above (upward), and every folder of src/ must have its
# row. With --host it prints instead the graph between the files of the host
# stand-in, "from -> to" one line per include, the paths relative to
# src/platform/host.
#   tools/include-graph.sh [--check] [TREE]   TREE holds src/ and HACKING.md (the repository)
set -euo pipefail
mode=${1:-}
tree=${2:-$(dirname "$0")/..}
cd "$tree/src"

if [ "$mode" = "--host" ]; then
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
[ "$mode" = "--check" ] && check=1

edges=$(for from in */; do
  from=${from%/}
  grep -rhoE '^#include "[a-z_]+/' "$from" --include='*.cpp' --include='*.h' |
    sed -E 's/^#include "([a-z_]+)\//\1/' | grep -vx "$from" | sort | uniq -c |
    awk -v from="$from" '{ printf "%s -> %s (%d)\n", from, $2, $1 }'
done)
echo "$edges"
[ "$check" = 1 ] || exit 0

# The rank of each folder: the row of the layers' table that first names it
# as `src/NAME/...`, counted from the top.
ranks=$(awk '
  /^## / { inside = ($0 == "## The layers") }
  inside && /^\| / {
    row++
    split($0, cells, "|")
    rest = cells[3]
    while (match(rest, /`src\/[a-z_]+/)) {
      name = substr(rest, RSTART + 5, RLENGTH - 5)
      if (!(name in seen)) { seen[name] = 1; print name, row }
      rest = substr(rest, RSTART + RLENGTH)
    }
  }' ../HACKING.md)
rank_of() { echo "$ranks" | awk -v n="$1" '$1 == n { print $2 }'; }

bad=""
for folder in */; do
  folder=${folder%/}
  [ -n "$(rank_of "$folder")" ] || bad="$bad
src/$folder/ has no row in the layers of HACKING.md"
done
while read -r from _ to _; do
  # A folder's own subfolder, as platform's host/, is no folder of src/.
  if [ -z "$from" ] || [ ! -d "$to" ]; then continue; fi
  rf=$(rank_of "$from")
  rt=$(rank_of "$to")
  if [ -z "$rf" ] || [ -z "$rt" ]; then continue; fi
  if [ "$rt" -eq "$rf" ]; then
    bad="$bad
$from -> $to: sideways, within one layer"
  elif [ "$rt" -lt "$rf" ]; then
    bad="$bad
$from -> $to: upward"
  fi
done <<<"$edges"
if [ -n "$bad" ]; then
  echo "includes against the layers of HACKING.md:$bad" >&2
  exit 1
fi
