#!/usr/bin/env bash
# Serves build/web on http://127.0.0.1:8080/ (PORT= and HOST= override).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
command -v node >/dev/null || { echo "web/serve.sh: node is missing; install it with: apt-get install nodejs" >&2; exit 1; }
exec node "$root/web/serve.mjs" "${BUILD_DIR:-$root/build/web}"
