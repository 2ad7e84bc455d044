#!/usr/bin/env bash
# Runs every test: the native build under AddressSanitizer and
# UndefinedBehaviorSanitizer, the web build in headless Chromium, the Windows
# build under Wine, and a short run of every fuzz target. Installs missing
# packages first.
#   tools/test.sh            everything
#   FUZZ_SECONDS=60 tools/test.sh   longer fuzz runs
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-10}
passed=0
failed=0

# Counts the tests of one CTest run from its summary line.
run_ctest() {
  local dir=$1 log
  log=$(mktemp)
  local status=0
  ctest --test-dir "$dir" --output-on-failure -j "$2" 2>&1 | tee "$log" || status=1
  local line total bad
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
    bad=$(echo "$line" | sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/')
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  else
    failed=$((failed + 1))
  fi
  rm -f "$log"
  return $status
}

status=0

echo "== native build (sanitizers)"
cmake -S . -B build/native -G Ninja -DVELMORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build/native
run_ctest build/native "$jobs" || status=1

echo "== web build in headless Chromium"
# The dialogs' texts and the reference frames come from the native build.
[ -d tests/web/node_modules/puppeteer-core ] || (cd tests/web && npm ci --no-audit --no-fund)
cmake -S . -B build/web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_NATIVE_BUILD="$PWD/build/native" >/dev/null
ninja -C build/web
run_ctest build/web 1 || status=1

echo "== Windows build under Wine"
# Its first frame of a match is compared with the native program's.
cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_NATIVE_EXECUTABLE="$PWD/build/native/bin/velmora" >/dev/null
ninja -C build/win
[ -x build/native/bin/velmora ] ||
  echo "note: no native program in build/native: the comparison of the first frames is skipped"
# shellcheck source=tools/wine-env.sh
. tools/wine-env.sh "$PWD/build/wine-prefix"
run_ctest build/win 1 || status=1
velmora_wine_stop

echo "== native build for arm64 under qemu-user: the physics, the replays, the program and its package"
# Against Debian's arm64 packages, with the font backend: the whole program.
# Its package needs only the program and its data built.
cmake -S . -B build/arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FONT_BACKEND=ttf -DVELMORA_NATIVE_PROGRAM=ON \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
ninja -C build/arm64 test_game test_play velmora velmora_packaging
arm64_checks=(
  "cd build/arm64/bin && XDG_DATA_HOME=\"$PWD/build/arm64/test-data\" qemu-aarch64 ./test_game"
  "cd build/arm64/bin && XDG_DATA_HOME=\"$PWD/build/arm64/test-data\" qemu-aarch64 ./test_play '--gtest_filter=Replay.*'"
  # The first frame of a match against the test build's, and the recorded match.
  "VELMORA_SHOTS=build/arm64/shots bash tests/native/arm64_test.sh build/arm64/bin/velmora build/native/bin/first-match.png tests/play/replays/wine-match.vrp tests/play/replays/wine-match.trace"
  "bash tests/native/package_test.sh build/arm64 arm64"
)
for run in "${arm64_checks[@]}"; do
  if (eval "$run"); then
    passed=$((passed + 1))
  else
    echo "arm64: $run FAILED"
    failed=$((failed + 1))
    status=1
  fi
done

echo "== fuzz targets, ${fuzz_seconds} s each"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DVELMORA_BUILD_FUZZ=ON -DVELMORA_SANITIZE=ON \
  -DVELMORA_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build/fuzz
for target in build/fuzz/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  # libFuzzer adds what it finds to its corpus folder: give it a scratch copy.
  corpus=("build/fuzz/corpus/$name")
  rm -rf "${corpus[0]}"
  mkdir -p "${corpus[0]}"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "${corpus[0]}/"
  if "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "${corpus[@]}" >"build/fuzz/$name.log" 2>&1; then
    echo "$name: $(grep -E 'stat::number_of_executed_units' "build/fuzz/$name.log" | awk '{print $2}') runs, clean"
    passed=$((passed + 1))
  else
    echo "$name: FAILED (build/fuzz/$name.log)"
    tail -n 40 "build/fuzz/$name.log"
    failed=$((failed + 1))
    status=1
  fi
done

echo "tests: $passed passed, $failed failed"
exit $status
