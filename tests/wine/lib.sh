# shellcheck shell=bash
# The Wine scripts drive velmora.exe with the one library of tests/lib.sh.
# Needs DISPLAY and WINEPREFIX (tools/wine-env.sh sets both).
# shellcheck source=tests/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
velmora_target wine
