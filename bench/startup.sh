#!/usr/bin/env bash
# bench/startup.sh [BUILD_DIR] [RUNS] [SCREENS...]
# Start-up time of the game: from the moment the process is launched to its first presented
# frame, as the median of RUNS launches (15 by default), and the peak resident memory of a
# launch that stays two seconds, for each screen (SCREENS, by scene name, or "all" for every
# scene the game has; default: Logo, Menu and the hub) and each way of drawing:
#   gl          a real window drawn with OpenGL (under Xvfb when there is no display: Mesa's
#               software rasteriser; the X server is started once, before any measurement);
#   software    a real window drawn by SDL's software renderer into the window's surface;
#   window-less SDL's dummy video driver with its software renderer (what screenshots use).
# The renderer is chosen with --renderer where the game has it, else with SDL_RENDER_DRIVER.
# lumora prints the wall-clock time of its first presented frame when LUMORA_STARTUP_STAMP is
# set; the launch time is taken here just before the process is started.
# LUMORA_EXE measures another build (an older one, to compare: LUMORA_EXE_B adds a second
# column with that program, measured in the same run, launches interleaved).
# Pictures the game keeps in its cache folder between runs are there from the warming launch
# on; LUMORA_STARTUP_COLD=1 gives every launch an empty cache folder instead.
# Extra arguments for lumora can be given in LUMORA_ARGS.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-15}
shift $(($# > 2 ? 2 : $#))
screens=("$@")
[ ${#screens[@]} -gt 0 ] || screens=(Logo Menu PilihPermainan)
exe=${LUMORA_EXE:-$build/lumora}
exeB=${LUMORA_EXE_B:-}
[ -x "$exe" ] || { echo "no $exe: build first (scripts/build.sh $build)" >&2; exit 1; }
if [ "${screens[*]}" = all ]; then
  # The game names its scenes when asked for one it does not have.
  read -ra screens <<<"$("$exe" --headless --scene '?' 2>&1 | sed -n 's/.*the scenes are: //p' |
    tr ' ' '\n' | grep -v '^RenderTest$' | tr '\n' ' ')"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${LUMORA_STARTUP_INNER:-}" ] && command -v xvfb-run >/dev/null; then
  LUMORA_STARTUP_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$runs" "${screens[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "frames 1" >"$work/first"
echo "wait 2" >"$work/stay"

# How a program picks its renderer: its own option when it has one.
renderer_args() {  # exe renderer
  if "$1" --help 2>&1 | grep -q -- '--renderer'; then echo "--renderer $2"; fi
}

# One launch; prints the milliseconds from launch to the first presented frame.
launch() {  # exe screen setup
  local program=$1 screen=$2 setup=$3 start stamp args=() envs=()
  case $setup in
    gl) envs=(SDL_RENDER_DRIVER=opengl); read -ra args <<<"$(renderer_args "$program" gl)" ;;
    software) envs=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0); read -ra args <<<"$(renderer_args "$program" software)" ;;
    window-less) envs=(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy) ;;
  esac
  [ -z "${LUMORA_STARTUP_COLD:-}" ] || { rm -rf "$work/cache"; envs+=(XDG_CACHE_HOME="$work/cache"); }
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  stamp=$(env LUMORA_STARTUP_STAMP=1 "${envs[@]}" "$program" ${LUMORA_ARGS:-} "${args[@]}" \
            --scene "$screen" --prefs "$work/prefs.sqlite3" --script "$work/first" 2>&1 \
            >/dev/null | sed -n 's/.*first frame presented at \([0-9][0-9]*\).*/\1/p')
  [ -n "$stamp" ] || { echo "lumora presented no frame" >&2; return 1; }
  awk -v a="$stamp" -v b="$start" 'BEGIN { printf "%.1f\n", (a - b) / 1e6 }'
}

# Peak resident memory in MiB of a launch that stays two seconds on the screen.
peak() {  # exe screen setup
  local program=$1 screen=$2 setup=$3 args=() envs=()
  case $setup in
    gl) envs=(SDL_RENDER_DRIVER=opengl); read -ra args <<<"$(renderer_args "$program" gl)" ;;
    software) envs=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0); read -ra args <<<"$(renderer_args "$program" software)" ;;
    window-less) envs=(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy) ;;
  esac
  # shellcheck disable=SC2086
  env "${envs[@]}" /usr/bin/time -f '%M' -o "$work/rss" "$program" ${LUMORA_ARGS:-} "${args[@]}" \
    --scene "$screen" --prefs "$work/prefs.sqlite3" --script "$work/stay" >/dev/null 2>&1 || true
  awk '{ printf "%.1f\n", $1 / 1024 }' "$work/rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

measure() {  # screen setup
  local screen=$1 setup=$2 a=() b=()
  launch "$exe" "$screen" "$setup" >/dev/null  # warm the file cache
  [ -z "$exeB" ] || launch "$exeB" "$screen" "$setup" >/dev/null
  for _ in $(seq "$runs"); do
    a+=("$(launch "$exe" "$screen" "$setup")")
    [ -z "$exeB" ] || b+=("$(launch "$exeB" "$screen" "$setup")")
  done
  local ma mb=""
  ma=$(printf '%s\n' "${a[@]}" | median)
  printf '%-16s %-12s median %7s ms (min %s, max %s)   peak RSS %6s MiB' "$screen" "$setup" "$ma" \
    "$(printf '%s\n' "${a[@]}" | sort -n | head -1)" "$(printf '%s\n' "${a[@]}" | sort -n | tail -1)" \
    "$(peak "$exe" "$screen" "$setup")"
  if [ -n "$exeB" ]; then
    mb=$(printf '%s\n' "${b[@]}" | median)
    printf '   | B: median %7s ms, peak RSS %6s MiB, A/B %s' "$mb" "$(peak "$exeB" "$screen" "$setup")" \
      "$(awk -v x="$ma" -v y="$mb" 'BEGIN { printf "%.2f", x / y }')"
  fi
  echo
}

echo "lumora start-up: launch to first presented frame, $runs runs (${DISPLAY:+display $DISPLAY})"
[ -z "$exeB" ] || echo "A: $exe   B: $exeB"
for screen in "${screens[@]}"; do
  if [ -n "${DISPLAY:-}" ]; then
    measure "$screen" gl
    measure "$screen" software
  fi
  measure "$screen" window-less
done
