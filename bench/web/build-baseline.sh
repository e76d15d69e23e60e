#!/usr/bin/env bash
# Builds the empty-page baseline (bench/baseline/EmptyPage.cpp) with the same
# Emscripten and size flags as the game, into build/bench-web-baseline
# (index.html, page.js, page.wasm).
#   bench/web/build-baseline.sh [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-$root/build/bench-web-baseline}"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
mkdir -p "$out"
emcc -std=c++20 -Oz -flto -fno-exceptions "$root/bench/baseline/EmptyPage.cpp" -o "$out/page.js" \
  -sUSE_GLFW=3 -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
cp "$root/bench/baseline/EmptyPage.html" "$out/index.html"
echo "baseline page ready in $out"
