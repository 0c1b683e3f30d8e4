#!/usr/bin/env bash
# Builds the game's libraries for the browser, static, from Debian's source packages, into a
# cache outside the repository: ${LUMORA_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/lumora-web}.
# Each library is built once (a stamp file per library); later runs re-use it.
set -euo pipefail
cache=${LUMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumora-web}
jobs=${LUMORA_JOBS:-2}
src=$cache/src
prefix=$cache/prefix
stamps=$cache/stamps
logs=$cache/logs
mkdir -p "$src" "$prefix" "$stamps" "$logs"

# Debian's emscripten cache is read-only: work on a copy.
if [ ! -d "$cache/em-cache" ]; then
  cp -r /usr/share/emscripten/cache "$cache/em-cache.tmp"
  mv "$cache/em-cache.tmp" "$cache/em-cache"
fi
export EM_CACHE=$cache/em-cache EM_FROZEN_CACHE=
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Source packages: the main suite's versions (the security suite's sources are not served).
declare -A version=(
  [zlib]=1:1.2.13.dfsg-1 [sqlite3]= [nlohmann-json3]= [freetype]= [harfbuzz]=
  [libsdl2]= [libsdl2-ttf]= [libsdl2-image]= [libsdl2-mixer]=
)

fetch() {  # fetch PACKAGE -> prints the unpacked folder
  local pkg=$1 wanted=$1
  [ -n "${version[$pkg]:-}" ] && wanted="$pkg=${version[$pkg]}"
  if [ ! -f "$src/$pkg.dir" ]; then
    (cd "$src" && rm -rf "$pkg.get" && mkdir "$pkg.get" && cd "$pkg.get" &&
      apt-get source -q "$wanted" >"$logs/$pkg-source.log" 2>&1) || {
      echo "lumora-web: apt-get source $wanted failed (see $logs/$pkg-source.log)" >&2
      exit 1
    }
    local dir
    dir=$(find "$src/$pkg.get" -mindepth 1 -maxdepth 1 -type d | head -1)
    echo "$dir" >"$src/$pkg.dir"
  fi
  cat "$src/$pkg.dir"
}

cmake_lib() {  # cmake_lib NAME SOURCE_DIR [cmake options...]
  local name=$1 dir=$2
  shift 2
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$cache/build/$name" -j "$jobs"
  cmake --install "$cache/build/$name"
}

step() {  # step NAME FUNCTION: runs once, logs to $logs/NAME.log
  local name=$1 fn=$2
  [ -f "$stamps/$name" ] && return 0
  local t0=$SECONDS
  echo "lumora-web: building $name ..."
  if ! "$fn" >"$logs/$name.log" 2>&1; then
    echo "lumora-web: $name failed; the end of $logs/$name.log:" >&2
    tail -30 "$logs/$name.log" >&2
    exit 1
  fi
  echo "$((SECONDS - t0))" >"$stamps/$name"
  echo "lumora-web: $name built in $((SECONDS - t0)) s"
}

build_zlib() {
  local d
  d=$(fetch zlib)
  cd "$d"
  emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" libz.a
  emmake make install
}

build_sqlite3() {
  local d
  d=$(fetch sqlite3)
  rm -rf "$cache/build/sqlite3" && mkdir -p "$cache/build/sqlite3" && cd "$cache/build/sqlite3"
  # The amalgamation is generated with the host's tools (tclsh), then compiled by emcc.
  "$d/configure" --disable-tcl --disable-readline >/dev/null
  make sqlite3.c
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL
  emar rcs libsqlite3.a sqlite3.o
  mkdir -p "$prefix/lib" "$prefix/include"
  cp libsqlite3.a "$prefix/lib/"
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
}

build_json() {
  cmake_lib json "$(fetch nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_freetype() {
  cmake_lib freetype "$(fetch freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
  cmake_lib harfbuzz "$(fetch harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_BUILD_TESTS=OFF
}

build_sdl2() {
  cmake_lib sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF
}

build_sdl2_ttf() {
  cmake_lib sdl2_ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
}

build_sdl2_image() {
  cmake_lib sdl2_image "$(fetch libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_INSTALL=ON
  # Its installed config asks for libpng and libjpeg even though stb_image reads PNG.
  local cfg
  for cfg in "$prefix"/lib/cmake/SDL2_image/SDL2_imageConfig.cmake; do
    [ -f "$cfg" ] && sed -i -E 's/^( *)(find_dependency\((PNG|JPEG)[^)]*\))/\1# \2/' "$cfg"
  done
  true
}

build_sdl2_mixer() {
  cmake_lib sdl2_mixer "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_INSTALL=ON
}

only=${1:-all}
case $only in
  all)
    step zlib build_zlib
    step sqlite3 build_sqlite3
    step json build_json
    step freetype build_freetype
    step harfbuzz build_harfbuzz
    step sdl2 build_sdl2
    step sdl2_ttf build_sdl2_ttf
    step sdl2_image build_sdl2_image
    step sdl2_mixer build_sdl2_mixer
    ;;
  *) step "$only" "build_$only" ;;
esac
echo "lumora-web: libraries ready in $prefix"
