#!/usr/bin/env bash
# The native program's Debian package, made by CPack from the build folder:
# the program in /usr/games with its manual page, copyright file and
# changelog, and lintian finds no error in it (nor any of the tags it once
# had: an empty long description, no changelog, no copyright file, a game
# section with no game in it, no manual page).
set -u
BUILD=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
command -v lintian >/dev/null || fail "no lintian (tools/install-deps.sh installs it)"
(cd "$BUILD" && cpack -G DEB -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack failed"; }
deb=$(ls "$WORK"/pkg/velmora_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package made"
dpkg-deb -c "$deb" | awk '{print $6}' >"$WORK/files"
for f in ./usr/games/velmora ./usr/share/man/man6/velmora.6.gz ./usr/share/doc/velmora/copyright \
  ./usr/share/doc/velmora/changelog.gz ./usr/share/velmora/data1.dat ./usr/share/applications/velmora.desktop; do
  grep -qx "$f" "$WORK/files" || fail "the package has no $f"
done
grep -q "^./usr/bin/" "$WORK/files" && fail "the package has files in /usr/bin"
echo "ok: the package holds the program in /usr/games, its manual page, copyright file and changelog"

lintian --info "$deb" >"$WORK/lintian.log" 2>&1
cat "$WORK/lintian.log"
grep -q "^E: " "$WORK/lintian.log" && fail "lintian found errors"
for tag in extended-description-is-empty no-changelog no-copyright-file package-section-games-but-contains-no-game \
  no-manual-page; do
  grep -q " $tag" "$WORK/lintian.log" && fail "lintian: $tag"
done
echo "PASS: the Debian package is complete and lintian finds no error"
