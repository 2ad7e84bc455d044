#!/usr/bin/env bash
# Regenerates every picture, sound and the icon of the game from their sources
# in tools/assets, then draws the contact sheet and the spectrograms to look at.
#   tools/assets/make-assets.sh [build-folder]      (default: build/assets)
# On a fresh Debian machine it first installs what it needs (root or sudo).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/assets}
here=$root/tools/assets

packages="python3 librsvg2-bin imagemagick sox fonts-bebas-neue fonts-league-spartan fonts-mplus fonts-dejavu-core"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  # shellcheck disable=SC2086
  $sudo apt-get install -y -q --no-install-recommends $missing
fi

python3 "$here/make_pictures.py" "$root"
python3 "$here/icon_pngs.py" "$root/res/velmora.ico" "$root/res/icons"
python3 "$here/web_icons.py" "$root"
python3 "$here/make_sounds.py" "$root"

# What to look at after every change: nothing here is committed.
mkdir -p "$out/spectrograms"
python3 "$here/contact_sheet.py" "$root" "$out/contact-sheet.png"
for f in "$root"/res/sounds/*.wav; do
  name=$(basename "$f" .wav)
  sox "$f" -n spectrogram -x 600 -y 257 -t "$name" -o "$out/spectrograms/$name.png"
done
echo "Look at $out/contact-sheet.png and $out/spectrograms/*.png"
