# shellcheck shell=bash
# The native program's scripts drive it with the one library of tests/lib.sh.
# shellcheck source=tests/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
velmora_target native
