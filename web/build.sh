#!/usr/bin/env bash
# Builds the web version into build/web (brellow.js, brellow.wasm, index.html).
#   web/build.sh            configure when needed, then build
#   BUILD_DIR=... web/build.sh   another build folder
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build/web}"

for tool in emcc em++ cmake ninja node; do
  command -v "$tool" >/dev/null || {
    echo "web/build.sh: $tool is missing; install it with: apt-get install emscripten node-acorn cmake ninja-build nodejs" >&2
    exit 1
  }
done
# Debian's emscripten finds acorn and its other Node modules here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# A folder configured from another source tree (the web build's former
# project, cmake/web) is configured afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
if [ ! -f "$build/build.ninja" ]; then
  # The root project's web preset (Emscripten's toolchain file).
  cmake -S "$root" --preset web -B "$build" ${BRELLOW_WEB_CMAKE_ARGS:-}
fi
cmake --build "$build"
echo "web build ready in $build"
