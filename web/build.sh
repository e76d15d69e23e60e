#!/usr/bin/env bash
# Builds the web version into build/web (brellow.js, brellow.wasm, index.html).
#   web/build.sh            configure when needed, then build
#   BUILD_DIR=... web/build.sh   another build folder
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build/web}"

for tool in emcmake emcc cmake ninja node; do
  command -v "$tool" >/dev/null || {
    echo "web/build.sh: $tool is missing; install it with: apt-get install emscripten node-acorn cmake ninja-build nodejs" >&2
    exit 1
  }
done
# Debian's emscripten finds acorn and its other Node modules here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S "$root/cmake/web" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel ${BRELLOW_WEB_CMAKE_ARGS:-}
fi
cmake --build "$build"
echo "web build ready in $build"
