#!/usr/bin/env bash
# Builds the web version: the bundle (index.html, brellow.js, brellow.wasm,
# the manifest, icons, sw.js and nothing else) into build/web, the served
# folder; CMake's build tree beside it in build/web-cmake.
#   web/build.sh            configure when needed, then build
#   BUILD_DIR=... web/build.sh   another bundle folder (its tree in BUILD_DIR-cmake)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bundle="${BUILD_DIR:-$root/build/web}"
build="$bundle-cmake"

for tool in emcc em++ cmake ninja node; do
  command -v "$tool" >/dev/null || {
    echo "web/build.sh: $tool is missing; install it with: apt-get install emscripten node-acorn cmake ninja-build nodejs" >&2
    exit 1
  }
done
# Debian's emscripten finds acorn and its other Node modules here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# A bundle folder that is also a build tree (as before) would serve the tree: made afresh.
if [ -f "$bundle/CMakeCache.txt" ]; then
  rm -rf "$bundle"
fi
# A folder configured from another source tree (the web build's former
# project, cmake/web) is configured afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
if [ ! -f "$build/build.ninja" ]; then
  # The root project's web preset (Emscripten's toolchain file).
  cmake -S "$root" --preset web -B "$build" -DBRELLOW_WEB_BUNDLE_DIR="$bundle" ${BRELLOW_WEB_CMAKE_ARGS:-}
fi
cmake --build "$build"
echo "web build ready in $bundle"
