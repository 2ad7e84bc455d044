#!/usr/bin/env bash
# The test program's full-disk case on a real full disk: a 4 KB tmpfs as its
# data folder, mounted in a mount namespace of its own (as root, or else in a
# user namespace; where neither is allowed the test is skipped).
#   full_disk_test.sh TEST-PROGRAM
set -u
program=$1
disk=$(mktemp -d)
trap 'rmdir "$disk"' EXIT
# shellcheck disable=SC2016
mount='mount -t tmpfs -o size=4k,mode=0700 velmora-full "$1"'
namespace=""
for try in -m -rm; do
  if unshare "$try" sh -c "$mount" sh "$disk" 2>/dev/null; then
    namespace=$try
    break
  fi
done
[ -n "$namespace" ] || { echo "SKIP: no mount namespace here for a small tmpfs"; exit 77; }
# shellcheck disable=SC2016
unshare "$namespace" sh -c "$mount"' && cd "$(dirname "$2")" &&
  XDG_DATA_HOME=$1 VELMORA_SMALL_DISK=$1 "$2" --gtest_filter=Replay.AFullDisk*' sh "$disk" "$program"
