#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt (or of the list given) that are missing;
# with the project's own list, also generates the locales the tests need when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$list")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The comma test of the stored colours writes numbers the Indonesian way ("0,5").
locales=()
if [ "$list" -ef "$here/packages.txt" ]; then
  for l in id_ID.UTF-8; do
    locale -a 2>/dev/null | grep -qix "${l%%.*}\.utf-\?8" || locales+=("$l")
  done
fi
[ ${#missing[@]} -eq 0 ] && [ ${#locales[@]} -eq 0 ] && exit 0

what="${missing[*]:-}${missing[*]:+ }${locales[*]:+locales ${locales[*]}}"
echo "Installing: $what"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "lumora: these are missing and neither root nor sudo is available:" >&2
  echo "  $what" >&2
  echo "Install them with your package manager (apt-get install ..., locale-gen) and run again." >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # Another apt at work (an update in the background) is waited for, not failed on.
  lock=(-o DPkg::Lock::Timeout=600)
  "${as_root[@]}" apt-get "${lock[@]}" update -qq
  "${as_root[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#locales[@]} -gt 0 ]; then
  for l in "${locales[@]}"; do
    # Uncommented in /etc/locale.gen (or added), so that locale-gen keeps it from now on.
    if grep -qE "^#\s*$l UTF-8\s*$" /etc/locale.gen 2>/dev/null; then
      "${as_root[@]}" sed -i -E "s/^#\s*($l UTF-8)\s*$/\1/" /etc/locale.gen
    elif ! grep -qE "^$l UTF-8\s*$" /etc/locale.gen 2>/dev/null; then
      echo "$l UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${as_root[@]}" locale-gen >/dev/null
fi
