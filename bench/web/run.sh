#!/usr/bin/env bash
# make bench-web: builds the web version, then prints its size and first-frame figures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$root/web/build.sh"
[ -d "$root/node_modules/playwright-core" ] || (cd "$root" && npm ci --no-audit --no-fund)
cd "$root" && exec node bench/web/bench.mjs
