#!/usr/bin/env bash
# bench/startup.sh [BUILD_DIR] [RUNS]
# Start-up time of the game: from the moment the process is launched to its first presented
# frame, as the median of RUNS launches (15 by default), in two set-ups:
#   window      the default video driver with a real window (under Xvfb when there is no
#               display; the X server is started once, before any measurement);
#   window-less SDL's dummy video driver with its software renderer (what screenshots use).
# lumora prints the wall-clock time of its first presented frame when LUMORA_STARTUP_STAMP is
# set; the launch time is taken here just before the process is started.
# Extra arguments for lumora can be given in LUMORA_ARGS (for instance "--scene Menu").
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-15}
exe="$build/lumora"
[ -x "$exe" ] || { echo "no $exe: build first (scripts/build.sh $build)" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ] && [ -z "${LUMORA_STARTUP_INNER:-}" ] && command -v xvfb-run >/dev/null; then
  LUMORA_STARTUP_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$runs"
fi

script=$(mktemp)
trap 'rm -f "$script"' EXIT
echo "frames 1" >"$script"

# One launch; prints the milliseconds from launch to the first presented frame.
launch() {
  local start stamp
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  stamp=$(env LUMORA_STARTUP_STAMP=1 "$@" "$exe" ${LUMORA_ARGS:-} --script "$script" 2>&1 \
            >/dev/null | sed -n 's/.*first frame presented at \([0-9][0-9]*\).*/\1/p')
  [ -n "$stamp" ] || { echo "lumora presented no frame" >&2; return 1; }
  awk -v a="$stamp" -v b="$start" 'BEGIN { printf "%.1f\n", (a - b) / 1e6 }'
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

measure() {
  local label=$1
  shift
  launch "$@" >/dev/null  # warm the file cache
  local all=()
  for _ in $(seq "$runs"); do all+=("$(launch "$@")"); done
  printf '%-12s median %6s ms   (min %s, max %s, %s runs)\n' "$label" \
    "$(printf '%s\n' "${all[@]}" | median)" \
    "$(printf '%s\n' "${all[@]}" | sort -n | head -1)" \
    "$(printf '%s\n' "${all[@]}" | sort -n | tail -1)" "$runs"
}

echo "lumora start-up: launch to first presented frame (${DISPLAY:+display $DISPLAY})"
if [ -n "${DISPLAY:-}" ]; then measure window; fi
measure window-less SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
