#!/usr/bin/env bash
# The native program's Debian package, made by CPack from the build folder:
# the program in /usr/games with its manual page, copyright file and
# changelog, the replay type and the AppStream metadata (valid), for the
# architecture it was built for, with its dependencies; the program is one of
# that architecture whose libraries all resolve (an arm64 one's under
# qemu-user, with Debian's arm64 loader); and lintian finds no error in it (nor
# any of the tags it once had: an empty long description, no changelog, no
# copyright file, a game section with no game in it, no manual page).
#   package_test.sh BUILD_DIR [ARCHITECTURE]     (the machine's by default)
set -u
BUILD=$1
ARCH=${2:-$(dpkg --print-architecture)}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
command -v lintian >/dev/null || fail "no lintian (tools/install-deps.sh installs it)"
(cd "$BUILD" && cpack -G DEB -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack failed"; }
deb=$(ls "$WORK"/pkg/velmora_*_"$ARCH".deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package for $ARCH made: $(ls "$WORK/pkg")"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$ARCH" ] || fail "the package is for $(dpkg-deb -f "$deb" Architecture)"
for d in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libpng16-16 libc6; do
  dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -q "^ *$d\b" || fail "the package does not depend on $d"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$WORK/files"
for f in ./usr/games/velmora ./usr/share/man/man6/velmora.6.gz ./usr/share/doc/velmora/copyright \
  ./usr/share/doc/velmora/changelog.gz ./usr/share/velmora/data1.dat ./usr/share/applications/velmora.desktop \
  ./usr/share/mime/packages/velmora-replay.xml ./usr/share/metainfo/invalid.tundrel.Velmora.metainfo.xml; do
  grep -qx "$f" "$WORK/files" || fail "the package has no $f"
done
grep -q "^./usr/bin/" "$WORK/files" && fail "the package has files in /usr/bin"
echo "ok: the $ARCH package holds the program in /usr/games, its manual page, copyright file, changelog, replay type and metadata"

dpkg-deb -x "$deb" "$WORK/root"
program=$WORK/root/usr/games/velmora
case $ARCH in
  arm64) kind='ARM aarch64' machine=AArch64 loader=(qemu-aarch64 /lib/ld-linux-aarch64.so.1 --list) ;;
  amd64) kind='x86-64' machine='Advanced Micro Devices X86-64' loader=(/lib64/ld-linux-x86-64.so.2 --list) ;;
  *) fail "no check for the architecture $ARCH" ;;
esac
file -b "$program" | grep -qF "$kind" || fail "file says the program is: $(file -b "$program")"
[ "$(readelf -h "$program" | sed -nE 's/^ *Machine: *//p')" = "$machine" ] ||
  fail "readelf says the machine is $(readelf -h "$program" | sed -nE 's/^ *Machine: *//p')"
libraries=$("${loader[@]}" "$program" 2>&1) || fail "the loader cannot load the program: $libraries"
! echo "$libraries" | grep -q 'not found' || fail "unresolved: $(echo "$libraries" | grep 'not found')"
echo "ok: the program is $machine, and its $(echo "$libraries" | grep -c '=>') libraries resolve"
appstreamcli validate --no-net "$WORK/root/usr/share/metainfo/invalid.tundrel.Velmora.metainfo.xml" ||
  fail "appstreamcli finds the package's metadata invalid"

lintian --info "$deb" >"$WORK/lintian.log" 2>&1
cat "$WORK/lintian.log"
grep -q "^E: " "$WORK/lintian.log" && fail "lintian found errors"
for tag in extended-description-is-empty no-changelog no-copyright-file package-section-games-but-contains-no-game \
  no-manual-page; do
  grep -q " $tag" "$WORK/lintian.log" && fail "lintian: $tag"
done
echo "PASS: the Debian package is complete and lintian finds no error"
