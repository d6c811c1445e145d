#!/usr/bin/env bash
# Serves the page built by `cmake --build --preset web` (build/web/site/, or SITE) on
# 127.0.0.1, compressed for a browser that accepts gzip, and prints its address; Ctrl+C stops
# it.
#   serve-web.sh [PORT]   (default 8631)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site=${SITE:-"$here/../build/web/site"}
port=${1:-8631}
if [ ! -f "$site/index.html" ]; then
    echo "serve-web: no page in $site; build it with: cmake --preset web && cmake --build --preset web" >&2
    exit 1
fi
# Debian's own python, where brotli is installed with the system's packages.
python=python3
if [ -x /usr/bin/python3 ]; then
    python=/usr/bin/python3
fi
exec "$python" "$here/serve_web.py" "$site" "$port"
