#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it with
# the checked-in .clang-format, and names the files. Another clang-format than
# the one tools/install-deps.sh installs may format differently: name it with
# CLANG_FORMAT.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
# The tracked files; outside a Git checkout, the project's folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find bench fuzz src tests tools -name '*.cpp' -o -name '*.h' | sort)
fi
if [ "${#files[@]}" -eq 0 ]; then
  echo "no C++ files tracked" >&2
  exit 1
fi
"$format" --version
if ! "$format" --dry-run -Werror "${files[@]}"; then
  echo "not formatted; run: $format -i FILE" >&2
  exit 1
fi
echo "${#files[@]} files formatted"
