#!/usr/bin/env bash
# tests/deb/run.sh: builds the Debian package (scripts/deb.sh), unpacks it into a temporary
# root and plays the unpacked /usr/games/lumora from another folder: its version, a flag tap
# that is heard, a screenshot that finds every picture; then the desktop entry and the
# AppStream file of the package are validated. LUMORA_DEB_SKIP_BUILD=1 takes build-deb/ as it is.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=${LUMORA_DEB_OUT:-$top/build-deb}
[ "${LUMORA_DEB_SKIP_BUILD:-0}" = 1 ] || "$top/scripts/deb.sh" "$out"

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
deb="$out/lumora_${version}_$(dpkg --print-architecture).deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"
# The package links its fonts to the font packages it depends on; this root has none, so
# give it the installed ones at the same places.
for link in "$root"/usr/share/lumora/fonts/*.ttf; do
  target=$(readlink -m "$link" | sed "s|^$root||")
  mkdir -p "$root$(dirname "$target")"
  cp "$target" "$root$target"
done

fail=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }
game="$root/usr/games/lumora"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export SDL_AUDIODRIVER=dummy

check "--version names $version" '"$game" --version | grep -q "$version"'

printf 'wait 5.2\ntap-object FirstFlag2Button\nwait 2\n' > flag.txt
"$game" --headless --script flag.txt > headless.jsonl 2> headless.err || true
check "the data folder is the installed one" \
  'grep -q "\"Assets from the installed data folder ($root/usr/games/../share/lumora)\"\|\"Assets from the installed data folder ($root/usr/share/lumora)\"" headless.jsonl'
check "the flag tap is heard" 'grep -q "\"clip\":\"button\"" headless.jsonl'
check "the music plays" 'grep -q "\"clip\":\"music0\"" headless.jsonl'
check "nothing is warned about" '! grep -q "\"level\":\"warning\"" headless.jsonl'

"$game" --screenshot menu.png --script flag.txt > drawn.jsonl 2> drawn.err || true
check "the screenshot is drawn" '[ -s menu.png ]'
check "every picture and clip is found" '! grep -q "\"level\":\"warning\"" drawn.jsonl'

check "the desktop entry validates" \
  'desktop-file-validate "$root/usr/share/applications/org.lumora.Lumora.desktop"'
check "the AppStream file validates" \
  'appstreamcli validate --no-net "$root/usr/share/metainfo/org.lumora.Lumora.metainfo.xml" >/dev/null'
check "the manual page is where man looks" '[ -f "$root/usr/share/man/man6/lumora.6.gz" ]'

if [ $fail -ne 0 ]; then
  echo "--- headless run"; cat "$elsewhere/headless.jsonl" "$elsewhere/headless.err" | head -40
  exit 1
fi
echo "The package installs and plays."
