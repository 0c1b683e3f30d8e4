#!/usr/bin/env bash
# scripts/build.sh DIR [cmake options...]: configures (once) and builds into DIR.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
jobs=${LUMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  # Ninja (scripts/packages.txt) schedules the same steps for less of its own work than make.
  gen=()
  if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
  cmake -S "$top" -B "$dir" "${gen[@]}" "$@"
else
  cmake "$dir" "$@" >/dev/null
fi
cmake --build "$dir" -j "$jobs"
