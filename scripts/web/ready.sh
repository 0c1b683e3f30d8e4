#!/usr/bin/env bash
# Exits 0 when scripts/web/setup.sh has run on this machine: emscripten and chromium are
# installed and every library is in the cache. ./test then plays the browser build too.
set -uo pipefail
cache=${LUMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumora-web}
command -v emcc >/dev/null || exit 1
[ -n "${LUMORA_CHROMIUM:-}" ] || command -v chromium >/dev/null || exit 1
for lib in zlib sqlite3 json freetype harfbuzz sdl2 sdl2_ttf sdl2_image sdl2_mixer; do
  [ -f "$cache/stamps/$lib" ] || exit 1
done
exit 0
