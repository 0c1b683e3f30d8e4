#!/usr/bin/env bash
# Builds the browser version into build-web/site: index.html, lumora.js, lumora.wasm and
# lumora.data (the assets of a desktop build, which makes them). Run scripts/web/setup.sh first.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cache=${LUMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumora-web}
jobs=${LUMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
native=${LUMORA_NATIVE_BUILD:-$top/build}
out=$top/build-web
export EM_CACHE=$cache/em-cache EM_FROZEN_CACHE= NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Voices, pictures and fonts are made by the desktop build's tools.
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$native" --target assets tracing_sprites -j "$jobs"

if [ ! -f "$out/CMakeCache.txt" ]; then
  cmake --preset web -S "$top" -DLUMORA_WEB_PREFIX="$cache/prefix" \
    -DCMAKE_FIND_ROOT_PATH="$cache/prefix" -DLUMORA_WEB_ASSETS="$native/assets"
else
  cmake "$out" -DLUMORA_WEB_ASSETS="$native/assets" >/dev/null
fi
# The assets are packed when the program is linked: link again when any of them changed.
if [ -f "$out/lumora.data" ] && [ -n "$(find "$native/assets" -newer "$out/lumora.data" -print -quit)" ]; then
  rm -f "$out/lumora.js"
fi
cmake --build "$out" --target lumora -j "$jobs"

site=$out/site
mkdir -p "$site"
cp "$out/lumora.js" "$out/lumora.wasm" "$out/lumora.data" "$top/web/index.html" "$site/"
cp "$native/assets/fonts/Andika-Bold.ttf" "$site/andika-bold.ttf"
[ -f "$site/settings.json" ] || cp "$top/web/settings.json" "$site/"
echo "lumora-web: the page is in $site"
