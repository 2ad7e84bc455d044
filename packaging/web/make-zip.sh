#!/usr/bin/env bash
# The web build's site folder as the release's ZIP: one folder named with the
# version, Velmora-<version>-web/, holding the site's files as they were built
# (whatever they are), its read-me (how to host it) and the licence.
#   packaging/web/make-zip.sh SITE_DIR VERSION OUTPUT_DIR
#   -> OUTPUT_DIR/Velmora-<version>-web.zip
set -euo pipefail
site=$(cd "${1:?usage: make-zip.sh SITE_DIR VERSION OUTPUT_DIR}" && pwd)
version=${2:?usage: make-zip.sh SITE_DIR VERSION OUTPUT_DIR}
out=$(mkdir -p "${3:?usage: make-zip.sh SITE_DIR VERSION OUTPUT_DIR}" && cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
name=Velmora-$version-web
[ -f "$site/index.html" ] || { echo "make-zip.sh: $site has no index.html" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/$name"
cp -r "$site/." "$work/$name/"
for f in README.txt LICENSE.txt; do
  [ ! -e "$work/$name/$f" ] || { echo "make-zip.sh: the site has a $f of its own" >&2; exit 1; }
done
cp "$here/README.txt" "$work/$name/README.txt"
cp "$here/../../LICENSE" "$work/$name/LICENSE.txt"
# Written beside the old ZIP and moved over it: a failed run keeps the old one.
trap 'rm -rf "$work" "$out/$name.zip.new"' EXIT
(cd "$work" && cmake -E tar cf "$out/$name.zip.new" --format=zip "$name")
mv -f "$out/$name.zip.new" "$out/$name.zip"
echo "$out/$name.zip"
