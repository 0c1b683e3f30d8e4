#!/usr/bin/env bash
# Installs what the browser build needs (scripts/packages-web.txt, on top of the desktop's
# scripts/packages.txt), makes Debian's source packages reachable (a deb-src twin of the
# configured Debian mirror), then builds the libraries into the cache (scripts/web/deps.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(dirname "$here")
"$scripts/setup.sh"
"$scripts/setup.sh" "$scripts/packages-web.txt"

if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -q '^Sources$'; then
  src=/etc/apt/sources.list.d/lumora-web-src.sources
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # The same mirror and suites as the binary packages, for sources.
    awk 'BEGIN{RS=""; ORS="\n\n"} /Types: deb/ && /debian\/?\n/ && !/security/ {
           sub(/Types: deb/, "Types: deb-src"); print }' /etc/apt/sources.list.d/debian.sources |
      "${as_root[@]}" tee "$src" >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | grep -v security | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee /etc/apt/sources.list.d/lumora-web-src.list >/dev/null
  fi
  "${as_root[@]}" apt-get update -qq
fi
"$here/deps.sh"
