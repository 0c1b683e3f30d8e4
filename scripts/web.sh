#!/usr/bin/env bash
# scripts/web.sh [PORT]: installs what the browser build needs, builds it and serves the page
# on http://127.0.0.1:PORT/ (8080 by default) until interrupted.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-${LUMORA_WEB_PORT:-8080}}
"$top/scripts/web/setup.sh"
"$top/scripts/web/build.sh"
echo "lumora-web: open http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$top/build-web/site"
