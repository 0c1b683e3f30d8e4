#!/usr/bin/env bash
# scripts/deb.sh [OUT]: builds the Debian package from this tree and leaves it, with its
# .changes, .buildinfo and lintian's report, in OUT (build-deb/).
#
# Installs the packaging tools (scripts/packages-deb.txt) and the Build-Depends of
# debian/control (through mk-build-deps), copies the files git tracks or would add (none that
# it ignores, so no build folder) into OUT/src/lumora-VERSION, then runs
# `dpkg-buildpackage -us -uc -b` and `lintian --pedantic`, which must report no error and no
# warning.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build-deb}" && cd "${1:-$top/build-deb}" && pwd)
"$top/scripts/setup.sh" "$top/scripts/packages-deb.txt"

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
if ! dpkg-checkbuilddeps "$top/debian/control" 2>/dev/null; then
  # The build dependencies as one local package: installed with apt, removed with it.
  (cd "$out" && mk-build-deps "$top/debian/control")
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$out"/lumora-build-deps_*.deb
  rm -f "$out"/lumora-build-deps_*
fi

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
src="$out/src/lumora-$version"
rm -rf "$out/src"
mkdir -p "$src"
(cd "$top" && git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf -) | tar -xf - -C "$src"

# Every file at the changelog's date: a clone's checkout times never reach the package.
epoch=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)
find "$src" -exec touch -h -d "@$epoch" {} +

jobs=${LUMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -us -uc -b)
mv -f "$out"/src/lumora_"$version"_* "$out"/src/lumora-dbgsym_"$version"_* "$out"/ 2>/dev/null || true
rm -rf "$out/src"

arch=$(dpkg --print-architecture)
changes="$out/lumora_${version}_${arch}.changes"
echo "== lintian --pedantic"
lintian --pedantic --display-info --display-experimental --fail-on error,warning "$changes" \
  | tee "$out/lintian.txt"
echo "Built $out/lumora_${version}_${arch}.deb"
