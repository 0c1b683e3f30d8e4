#!/usr/bin/env bash
# scripts/web.sh [--host ADDRESS] [PORT]: installs what the browser build needs, builds it and
# serves the page on http://127.0.0.1:PORT/ (8080 by default) until interrupted. With --host
# 0.0.0.0 (or this machine's address on the home network) a phone or tablet on the same network
# can open it at http://ADDRESS:PORT/; the service worker (offline play) and the wake lock need
# a secure context, which browsers grant to localhost and https:// only.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
host=${LUMORA_WEB_HOST:-127.0.0.1}
port=${LUMORA_WEB_PORT:-8080}
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=$2; shift 2 ;;
    --host=*) host=${1#--host=}; shift ;;
    [0-9]*) port=$1; shift ;;
    *) echo "usage: scripts/web.sh [--host ADDRESS] [PORT]" >&2; exit 2 ;;
  esac
done
"$top/scripts/web/setup.sh"
"$top/scripts/web/build.sh"
echo "lumora-web: open http://$host:$port/ (Ctrl+C stops)"
exec python3 "$top/scripts/web/serve.py" --host "$host" --port "$port" --dir "$top/build-web/site"
