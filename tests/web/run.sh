#!/usr/bin/env bash
# The browser test: builds the browser version (scripts/web/setup.sh, scripts/web/build.sh),
# installs playwright-core next to this script and plays the page in headless Chromium.
# ./test runs it when LUMORA_WEB=1.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
if [ -z "${LUMORA_WEB_SKIP_BUILD:-}" ]; then
  "$top/scripts/web/setup.sh"
  "$top/scripts/web/build.sh"
fi
(cd "$here" && [ -d node_modules/playwright-core ] || npm install --no-audit --no-fund --silent)
node --test --test-concurrency=1 "$here/browser_test.mjs" "$here/app_test.mjs"
