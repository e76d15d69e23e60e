#!/usr/bin/env bash
# Runs the browser tests against build/web in headless Chromium.
# Exits 77 (CTest's skip) when the web build or Chromium is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BRELLOW_WEB_BUILD:-$root/build/web}"
chromium="${CHROMIUM:-/usr/bin/chromium}"

if [ ! -f "$build/brellow.wasm" ]; then
  echo "browser tests skipped: no web build in $build (run web/build.sh)"
  exit 77
fi
if [ ! -x "$chromium" ]; then
  echo "browser tests skipped: no Chromium at $chromium (apt-get install chromium)"
  exit 77
fi
command -v node >/dev/null || { echo "browser tests: node is missing (apt-get install nodejs)" >&2; exit 1; }
if [ ! -d "$root/node_modules/playwright-core" ]; then
  # Exactly the versions of the committed lock file. A machine that cannot
  # reach the npm registry skips these tests rather than failing the rest.
  if ! (cd "$root" && npm ci --no-audit --no-fund); then
    echo "browser tests skipped: playwright-core could not be installed from the npm registry"
    exit 77
  fi
fi
cd "$root"
export BRELLOW_WEB_BUILD="$build" CHROMIUM="$chromium"
exec node --test --test-concurrency=2 tests/browser/
