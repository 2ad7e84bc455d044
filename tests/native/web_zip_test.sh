#!/usr/bin/env bash
# The web release's ZIP from a site folder of any files: one folder named
# with the version, holding every file of the site as it was, the licence and
# a read-me that says how to host it; a site with a read-me of its own is
# refused, and a failed run keeps the ZIP made before.
#   web_zip_test.sh
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
MAKE=$ROOT/packaging/web/make-zip.sh
site=$WORK/site
mkdir -p "$site/icons" "$WORK/out"
printf '<!doctype html>\n' >"$site/index.html"
printf 'export {};\n' >"$site/velmora.js"
head -c 3000 /dev/urandom >"$site/icons/icon-192.png"
"$MAKE" "$site" 9.8.7 "$WORK/out" >/dev/null || fail "make-zip.sh failed"
zip=$WORK/out/Velmora-9.8.7-web.zip
[ -f "$zip" ] || fail "no Velmora-9.8.7-web.zip: $(ls "$WORK/out")"
mkdir "$WORK/unpacked"
(cd "$WORK/unpacked" && unzip -q "$zip") || fail "cannot unpack the ZIP"
[ "$(ls "$WORK/unpacked")" = Velmora-9.8.7-web ] || fail "the ZIP's top level is $(ls "$WORK/unpacked")"
top=$WORK/unpacked/Velmora-9.8.7-web
[ "$(cd "$top" && find . -type f | sort | tr '\n' ' ')" = \
  "./LICENSE.txt ./README.txt ./icons/icon-192.png ./index.html ./velmora.js " ] ||
  fail "the ZIP holds $(cd "$top" && find . -type f | sort | tr '\n' ' ')"
for f in index.html velmora.js icons/icon-192.png; do cmp -s "$site/$f" "$top/$f" || fail "$f changed in the ZIP"; done
cmp -s "$ROOT/LICENSE" "$top/LICENSE.txt" || fail "LICENSE.txt is not the licence"
for said in 'static web host' HTTPS localhost 'service worker' 'node tools/web-serve.mjs'; do
  grep -qF "$said" "$top/README.txt" || fail "the read-me does not say $said"
done
echo "ok: one folder Velmora-9.8.7-web with the site's files as they were, the licence and a read-me on hosting"

printf 'theirs\n' >"$site/README.txt"
before=$(md5sum <"$zip")
"$MAKE" "$site" 9.8.7 "$WORK/out" >/dev/null 2>&1 && fail "a site with a README.txt of its own was packed"
[ "$(md5sum <"$zip")" = "$before" ] || fail "the refused run changed the ZIP made before"
[ "$(ls "$WORK/out")" = Velmora-9.8.7-web.zip ] || fail "the refused run left $(ls "$WORK/out")"
echo "PASS: the web ZIP"
