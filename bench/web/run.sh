#!/usr/bin/env bash
# make bench-web: builds the web version and the empty-page baseline, then
# prints their size and start-up figures side by side.
#   bench/web/run.sh                                  build/web
#   BRELLOW_WEB_BUILD=build/web-x bench/web/run.sh    another build folder (built there too)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(realpath -m "${BRELLOW_WEB_BUILD:-$root/build/web}")"
BUILD_DIR="$build" "$root/web/build.sh"
"$root/bench/web/build-baseline.sh" "$root/build/bench-web-baseline"
[ -d "$root/node_modules/playwright-core" ] || (cd "$root" && npm ci --no-audit --no-fund)
cd "$root" && BRELLOW_WEB_BUILD="$build" exec node bench/web/bench.mjs
