#!/usr/bin/env bash
# Contact sheets of every screen: scripts/look_sheets.sh [BUILD_DIR] [OUTDIR] [WxH ...]
set -euo pipefail
build=${1:-build}
out=${2:-$build/look}
shift $(( $# > 2 ? 2 : $# ))
cmake --build "$build" --target lumora_look -j "${LUMORA_JOBS:-4}"
"$build/tools/look/lumora_look" "$out" "$@"
