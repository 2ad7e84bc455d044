#!/usr/bin/env bash
# Fails when shellcheck finds anything in a tracked shell script (a *.sh file,
# or a file that starts with a shell's #! line), with the checked-in
# .shellcheckrc, and names what it found. Another shellcheck than the one
# tools/install-deps.sh installs may find other things: name it with SHELLCHECK.
set -euo pipefail
cd "$(dirname "$0")/.."
shellcheck=${SHELLCHECK:-shellcheck}
# The tracked files; outside a Git checkout, the project's folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t candidates < <(git ls-files)
else
  mapfile -t candidates < <(find .ci bench cmake fuzz packaging src tests tools -type f -not -path '*/node_modules/*' | sort)
fi
files=()
for f in "${candidates[@]}"; do
  [ -f "$f" ] || continue
  case ${f##*/} in
    *.sh) files+=("$f") ;;
    *.*) ;;
    *) head -n 1 "$f" | grep -qE '^#!(/usr/bin/env |/bin/)(ba)?sh( |$)' && files+=("$f") ;;
  esac
done
if [ "${#files[@]}" -eq 0 ]; then
  echo "no shell scripts tracked" >&2
  exit 1
fi
"$shellcheck" --version | sed -n 2p
"$shellcheck" "${files[@]}"
echo "${#files[@]} shell scripts clean"
