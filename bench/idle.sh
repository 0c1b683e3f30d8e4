#!/usr/bin/env bash
# bench/idle.sh [BUILD_DIR] [SCREEN|all] [SECONDS] [RENDERER]
# What a still screen costs: starts the game in a real window (under Xvfb when there is no
# display), waits until the screen has settled, then prints the CPU the game used over
# SECONDS (10 by default) as a share of one core, and the number of frames it presented.
# SCREEN is one of
#   menu     the language menu every launch starts on (the default);
#   consent  the consent dialog a new user sees after choosing a language (a click on the
#            first flag, sent with xdotool);
#   logo     the logo, measured from 0.5 s to 4.5 s after launch (it moves on at 5 s);
#   any other scene name, started on and measured after 3 s (LUMORA_IDLE_SETTLE seconds when
#            set: the albums breathe for 9 s; MenulisHuruf, a tracing round
#            whose clock and hint hand keep moving, shows the rate of a moving screen).
# all      every scene of the game (and the consent dialog when xdotool is there), each with
#          both renderers, one line each.
# RENDERER is passed as --renderer (gl, software or auto); empty: the game chooses (and an older
# build that has no --renderer can be measured).
# LUMORA_EXE runs another build of the game (an older one, to compare); it counts presented
# frames only when it reports them (LUMORA_FRAME_STATS).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
screen=${2:-menu}
seconds=${3:-10}
renderer=${4:-}
exe=${LUMORA_EXE:-$build/lumora}
[ -x "$exe" ] || { echo "no $exe: build first (scripts/build.sh $build)" >&2; exit 1; }

if [ "$screen" = all ]; then
  # The scene names, as the game lists them for a scene it does not have.
  scenes=$("$exe" --headless --scene '?' 2>&1 | sed -n 's/.*the scenes are://p' || true)
  extra=
  command -v xdotool >/dev/null && extra=consent
  for s in $scenes $extra; do
    for r in gl software; do
      printf '%-9s ' "$r"
      "$0" "$build" "$s" "$seconds" "$r" || echo "$s: failed"
    done
  done
  exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${LUMORA_IDLE_INNER:-}" ] && command -v xvfb-run >/dev/null; then
  LUMORA_IDLE_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$screen" "$seconds" "$renderer"
fi
[ -n "${DISPLAY:-}" ] || { echo "no display and no xvfb-run" >&2; exit 1; }
if [ "$screen" = consent ] && ! command -v xdotool >/dev/null; then
  echo "the consent screen needs xdotool to click the flag" >&2
  exit 1
fi

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  if [ -n "${LUMORA_IDLE_KEEP:-}" ]; then echo "logs in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

case "$screen" in
  menu | consent) scene=Menu settle=6 ;;
  logo) scene=Logo settle=0.5 seconds=4 ;;
  *) scene=$screen settle=${LUMORA_IDLE_SETTLE:-3} ;;
esac
# A new user: no stored preferences, so the consent dialog shows once a language is chosen.
args=()
[ -n "$renderer" ] && args=(--renderer "$renderer")
LUMORA_FRAME_STATS=1 "$exe" --scene "$scene" --prefs "$work/prefs.sqlite3" --size 1280x720 "${args[@]}" \
  >"$work/out.log" 2>"$work/err.log" &
pid=$!

if [ "$screen" = consent ]; then
  sleep 3
  window=$(xdotool search --sync --name '^Lumora$' | head -1)
  # The Indonesian flag's card, in window pixels from the top left.
  xdotool mousemove --window "$window" 390 465 click 1
  settle=5
fi
sleep "$settle"

ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(date +%s%N)
c0=$(ticks)
sleep "$seconds"
t1=$(date +%s%N)
c1=$(ticks)
anon=$(awk '/^RssAnon:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
kill -0 "$pid" 2>/dev/null || { echo "the game ended early:" >&2; cat "$work/err.log" >&2; exit 1; }

frames=$(awk -v a="$t0" -v b="$t1" '/frame presented at/ { if ($NF >= a && $NF <= b) n++ }
                                     END { print n + 0 }' "$work/err.log")
reported=$(grep -c 'frame presented at' "$work/err.log" || true)
awk -v c="$((c1 - c0))" -v hz="$hz" -v ns="$((t1 - t0))" -v f="$frames" -v r="$reported" \
    -v s="$screen" -v anon="${anon:-0}" 'BEGIN {
  secs = ns / 1e9
  printf "%-14s cpu %6.2f %% of a core over %.1f s   ", s, 100 * c / hz / secs, secs
  if (r > 0) printf "frames presented %d (%.1f a second)", f, f / secs
  else printf "frames presented: not reported by this build"
  printf "   anonymous memory %.1f MiB\n", anon / 1024
}'
