#!/usr/bin/env bash
# Lists every place in the program's sources that reaches through a static `instance` without
# looking at it first (`X::instance->f()`, `*X::instance`, `X::instance.get()->f()`): an empty
# reference there is undefined behaviour. The way in is the class's `live(log, step)`, or a
# `get()` tested before use. Fails when the list is not empty.
#   unchecked_instances.sh [TOP]     checks app/, engine/, game/ and layouts/ under TOP
#   unchecked_instances.sh --self    checks that each unchecked form is found and no checked one
set -euo pipefail
pattern='\binstance[[:space:]]*(\.get\(\)[[:space:]]*)?\)?[[:space:]]*->|\*[[:space:]]*\(?[[:space:]]*([A-Za-z_][A-Za-z0-9_]*::)+instance\b'

if [ "${1:-}" = --self ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/game"
  cat >"$tmp/game/forms.cpp" <<'CPP'
void bad1() { Root::instance->playSfx("button"); }
void bad2() { Root& root = *Root::instance; }
void bad3() { SceneFader::instance.get()->LoadLevel("Menu"); }
void bad4() { (*lumora::Root::instance).tingkat = 1; }
void bad5() { const int n = Root::instance ? Root::instance->noBahasa : 1; }
void bad6() { (Root::instance)->NormalizeVar(); }
void good1() { if (Root* root = Root::instance.get()) root->playSfx("button"); }
void good2() { Root* root = Root::live(log, "the step"); }
void good3() { if (!instance) instance = this; }
void good4() { int substance = 2 * factor; Thing* myinstance = nullptr; }
CPP
  out=$(bash "$0" "$tmp" || true)
  want=$(grep -n '^void bad' "$tmp/game/forms.cpp" | cut -d: -f1 | tr '\n' ' ')
  got=$(printf '%s\n' "$out" | sed -n 's#^game/forms.cpp:\([0-9]*\):.*#\1#p' | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "The check found lines [$got] of the sample; the unchecked ones are [$want]"
    exit 1
  fi
  echo "The check finds each unchecked form and no checked one."
  exit 0
fi

top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$top"
dirs=()
for d in app engine game layouts; do [ -d "$d" ] && dirs+=("$d"); done
found=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "${dirs[@]}" || true)
if [ -n "$found" ]; then
  echo "Unchecked use of a static instance (use live() or test get() first):"
  echo "$found"
  exit 1
fi
echo "No unchecked use of a static instance in ${dirs[*]}."
