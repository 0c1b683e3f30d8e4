#!/usr/bin/env bash
# Builds the browser version into build-web/site: index.html, the program, its WebAssembly and
# its data package (the assets of a desktop build, which makes them; the fonts cut down to the
# letters the game shows), a service worker that keeps one build for playing offline, the web
# app manifest and its icons, each text file also gzipped and brotli-compressed for
# scripts/web/serve.py. The music is left out of the data package: the page fetches it once the
# game has drawn. Every file of one build carries the build's name (a hash of its program, data
# and music), so a browser never pairs an old program with new data. Run scripts/web/setup.sh
# first.
#
# The first run also builds a native build/ for the assets' tools (about 2.5 minutes on 2 jobs);
# LUMORA_JOBS sets the jobs of both builds (all cores by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cache=${LUMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumora-web}
jobs=${LUMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
native=${LUMORA_NATIVE_BUILD:-$top/build}
out=$top/build-web
export EM_CACHE=$cache/em-cache EM_FROZEN_CACHE= NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Voices, pictures, fonts and icons are made by the desktop build's tools.
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$native" --target assets tracing_sprites lumora_cards lumora_asset_index -j "$jobs"

# The data package's assets: the desktop's, with each font cut down to what the game writes
# (Arabic for Amiri, Latin and the few signs the texts use for Andika), all layout features
# kept so Arabic still joins.
pack=$out/assets
mkdir -p "$pack"
cp -a -u "$native/assets/." "$pack/"
if command -v pyftsubset >/dev/null 2>&1; then
  latin='U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+2190-2199,U+2212,U+2605,U+25B6,U+25C0'
  arabic='U+0020,U+00A0,U+0600-06FF,U+200C-200F,U+FE70-FEFF'
  stamp=$out/fonts-cut.txt
  fresh=0
  [ "$(cat "$stamp" 2>/dev/null)" = "$arabic $latin" ] || fresh=1
  for f in "$native"/assets/fonts/*.ttf; do
    name=$(basename "$f")
    case "$name" in Amiri*) set="$arabic,$latin" ;; *) set="$latin" ;; esac
    # Cut again when the copy above brought the whole font back, or the letters changed.
    if [ $fresh = 1 ] || cmp -s "$f" "$pack/fonts/$name"; then
      pyftsubset "$f" --unicodes="$set" --layout-features='*' --output-file="$pack/fonts/$name.tmp"
      mv -f "$pack/fonts/$name.tmp" "$pack/fonts/$name"
    fi
  done
  echo "$arabic $latin" > "$stamp"
else
  echo "lumora-web: pyftsubset (Debian's fonttools) is missing: the fonts go whole" >&2
fi

# The pictures recompressed (optipng keeps every pixel, the colour type and the depth); again
# only for a picture the copy above brought back as the desktop made it.
if command -v optipng >/dev/null 2>&1; then
  for f in "$native"/assets/sprites/*.png "$native"/assets/art/*.png; do
    [ -f "$f" ] || continue
    rel=${f#"$native/assets/"}
    if cmp -s "$f" "$pack/$rel"; then echo "$pack/$rel"; fi
  done | xargs -r -P "$jobs" -n 4 optipng -quiet -o2 -nb -nc -strip all
else
  echo "lumora-web: optipng is missing: the pictures go as made" >&2
fi

# The music comes after the first frame: out of the package, marked in the sound index so the
# game waits for it silently. Music first, in the order the page fetches it (the menu's first).
later_clips=(music0 music1)
later=$out/later
mkdir -p "$later"
for id in "${later_clips[@]}"; do
  if [ -f "$pack/sounds/$id.ogg" ]; then mv -f "$pack/sounds/$id.ogg" "$later/$id.ogg"; fi
done
python3 - "$pack/sounds/index.json" "${later_clips[@]}" <<'PY'
import json, sys
path, ids = sys.argv[1], set(sys.argv[2:])
with open(path, encoding="utf-8") as f:
    text = f.read()
index = json.loads(text)
for clip in index["clips"]:
    if clip.get("id") in ids:
        clip["later"] = True
    else:
        clip.pop("later", None)
new = json.dumps(index, ensure_ascii=False, indent=1) + "\n"
if new != text:  # written only when it changes, so the package is not linked again for nothing
    with open(path, "w", encoding="utf-8") as f:
        f.write(new)
PY

# The picture index over the package's own files (a recompressed picture has another length).
# The package keeps no file times: the game compares the lengths only.
"$native/lumora_asset_index" --sizes-only "$pack"

if [ ! -f "$out/CMakeCache.txt" ]; then
  cmake --preset web -S "$top" -DLUMORA_WEB_PREFIX="$cache/prefix" \
    -DCMAKE_FIND_ROOT_PATH="$cache/prefix" -DLUMORA_WEB_ASSETS="$pack"
else
  cmake "$out" -DLUMORA_WEB_ASSETS="$pack" >/dev/null
fi
# The assets are packed when the program is linked: link again when any of them changed.
if [ -f "$out/lumora.data" ] && [ -n "$(find "$pack" -type f -newer "$out/lumora.data" -print -quit)" ]; then
  rm -f "$out/lumora.js"
fi
cmake --build "$out" --target lumora -j "$jobs"

site=$out/site
later_files=()
for id in "${later_clips[@]}"; do later_files+=("$later/$id.ogg"); done
build=$(cat "$out/lumora.js" "$out/lumora.wasm" "$out/lumora.data" "${later_files[@]}" |
  sha256sum | cut -c1-12)
mkdir -p "$site"
rm -f "$site"/lumora.* "$site"/*.gz "$site"/*.br
for ext in js wasm data; do cp "$out/lumora.$ext" "$site/lumora.$build.$ext"; done
# What the page fetches after the first frame, and where the game looks for it.
fetched=()
list='['
for id in "${later_clips[@]}"; do
  cp "$later/$id.ogg" "$site/lumora.$build.$id.ogg"
  fetched+=("lumora.$build.$id.ogg")
  list+="{\"url\":\"lumora.$build.$id.ogg\",\"path\":\"/assets/sounds/$id.ogg\"},"
done
list="${list%,}]"
sed -e "s/@LUMORA_BUILD@/$build/" -e "s|@LUMORA_LATER@|$list|" "$top/web/index.html" > "$site/index.html"
cp "$top/web/manifest.webmanifest" "$site/"
[ -f "$site/settings.json" ] || cp "$top/web/settings.json" "$site/"

# The page's own hint needs Andika Bold for a few words only.
if command -v pyftsubset >/dev/null 2>&1; then
  pyftsubset "$native/assets/fonts/Andika-Bold.ttf" --unicodes='U+0020-007E,U+00B7,U+2026' \
    --output-file="$site/andika-bold.ttf"
else
  cp "$native/assets/fonts/Andika-Bold.ttf" "$site/andika-bold.ttf"
fi

# The icons: the logo's sun, and for masking launchers the sun small on the sky.
logo=$top/assets/art/logo.svg
cp "$logo" "$site/icon.svg"
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
  echo '<rect width="512" height="512" fill="#8cd1f5"/>'
  echo '<g transform="translate(102.4 102.4) scale(1.2)">'
  sed -e '1d' -e '$d' "$logo"
  echo '</g></svg>'
} > "$out/icon-maskable.svg"
cards=$native/lumora_cards
for size in 32 192 512; do "$cards" svg "$logo" "$site/icon-$size.png" $size $size; done
"$cards" svg "$out/icon-maskable.svg" "$site/icon-maskable-512.png" 512 512
"$cards" svg "$out/icon-maskable.svg" "$site/icon-180.png" 180 180

# The service worker keeps exactly this build's files.
files=(./ index.html "lumora.$build.js" "lumora.$build.wasm" "lumora.$build.data" "${fetched[@]}"
  settings.json manifest.webmanifest andika-bold.ttf icon.svg icon-32.png icon-180.png
  icon-192.png icon-512.png icon-maskable-512.png)
list=$(printf '"%s",' "${files[@]}")
sed -e "s/@LUMORA_BUILD@/$build/" -e "s|@LUMORA_FILES@|[${list%,}]|" "$top/web/sw.js" > "$site/sw.js"

# Served compressed where that helps (pictures and sounds are compressed already): brotli
# where the browser takes it, gzip where it does not.
if ! command -v brotli >/dev/null 2>&1; then
  echo "lumora-web: brotli is missing: the files are served gzipped only" >&2
fi
for f in "$site"/*.js "$site"/*.wasm "$site"/*.data "$site"/*.html "$site"/*.json \
         "$site"/*.webmanifest "$site"/*.svg "$site"/*.ttf; do
  gzip -9 -n -k -f "$f"
  if command -v brotli >/dev/null 2>&1; then brotli -q 11 -w 24 -k -f "$f"; fi
done
echo "lumora-web: build $build, the page is in $site"
du -b "$site"/lumora."$build".* | sed 's/^/  /'
