#!/usr/bin/env bash
# Makes the AppStream metadata's screenshots from the game's own frames: the
# first frame of a match and the English menu as the native test build shows
# them (the test native_reference writes them), at the window's scale 2.
#   packaging/linux/make-screenshots.sh [NATIVE_BUILD_DIR]    (build/native)
set -euo pipefail
cd "$(dirname "$0")/../.."
frames=${1:-build/native}/bin
ctest --test-dir "${1:-build/native}" -R '^native_reference$' >/dev/null
for pair in first-match:match menu-en:menu; do
  convert "$frames/${pair%%:*}.png" -filter point -sample 200% -strip -define png:compression-level=9 \
    "packaging/linux/screenshots/${pair#*:}.png"
done
identify packaging/linux/screenshots/*.png
