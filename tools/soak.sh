#!/usr/bin/env bash
# A long soak: plays MATCHES whole matches with random settings and random
# play, in the native build under AddressSanitizer and UndefinedBehaviorSanitizer,
# split over JOBS programs running side by side (all processors by default), each
# with a random sequence of its own. Prints each program's figures (with the
# memory it held and its peak after the first tenth of its matches, at most
# 1,000, and at the end; a program fails when the memory held grew) and the totals.
#   tools/soak.sh 10000          10,000 matches on every processor
#   tools/soak.sh 10000 8        ... on 8 of them
set -euo pipefail
cd "$(dirname "$0")/.."

matches=${1:?usage: tools/soak.sh MATCHES [JOBS]}
jobs=${2:-$(nproc)}
(( matches > 0 && jobs > 0 )) || { echo "MATCHES and JOBS must be positive" >&2; exit 2; }
(( jobs > matches )) && jobs=$matches

build=build/native
cmake -S . -B "$build" -G Ninja -DVELMORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" test_soak velmora_data >/dev/null

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
start=$(date +%s)
pids=()
for ((i = 0; i < jobs; i++)); do
  # The matches shared out as evenly as they go.
  share=$(( matches / jobs + (i < matches % jobs ? 1 : 0) ))
  # Every match keeps its replay as the last one: in a folder of the run's,
  # not over the user's own last match.
  (cd "$build/bin" && XDG_DATA_HOME=$logs/data-$i VELMORA_SOAK_MATCHES=$share VELMORA_SOAK_SEED=$((20261218 + i)) \
    ./test_soak --gtest_brief=1 >"$logs/$i.log" 2>&1) &
  pids+=($!)
done

status=0
for ((i = 0; i < jobs; i++)); do
  if ! wait "${pids[$i]}"; then
    echo "program $i FAILED:"
    tail -n 30 "$logs/$i.log"
    status=1
  fi
done
seconds=$(( $(date +%s) - start ))

grep -h '^soak:' "$logs"/*.log || true
grep -h '^soak: matches' "$logs"/*.log | awk -v jobs="$jobs" -v seconds="$seconds" '
  { m += $3; f += $5; g += $7; if ($9 > t) t = $9; if ($11 > s) s = $11; d += $13; o += $15; o0 += substr($16, 2) }
  END {
    printf "total: %d matches, %d frames, %d goals in %d programs, %d s\n", m, f, g, jobs, seconds
    printf "most tasks %d, most sprites %d; at the end %d device contexts and %d GDI objects held (%d at the start)\n", t, s, d, o, o0
  }'
[ "$(cat "$logs"/*.log | grep -c '^soak: matches')" = "$jobs" ] || status=1
exit $status
