#!/usr/bin/env bash
# The window game's start-up against a minimal window (bench/baseline/
# MinimalWindow.cpp: GLFW, an OpenGL ES 3 context through EGL, one clear):
# the time from exec to the first presented frame and the peak resident
# memory, each the median of cold starts that alternate the two programs
# under one private Xvfb (BRELLOW_BENCH_STARTS=N, default 9).
#   bench/desktop-figures.sh [path/to/brellow [path/to/baseline_window]]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/figures.sh
game="${1:-build/bench/app/desktop/brellow}"
baseline="${2:-build/bench/bench/baseline_window}"
for program in "$game" "$baseline"; do
  [ -x "$program" ] || { echo "$program is missing; build it with make bench" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing: sudo apt-get install -y xvfb" >&2; exit 1; }
starts="${BRELLOW_BENCH_STARTS:-9}"

work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# start NAME PROGRAM ARGS...: one cold start; appends "MS KB" to $work/NAME.
start() {
  local name="$1"; shift
  rm -f "$work/first-frame"
  local began
  began=$(date +%s%N)
  /usr/bin/env time -f "%M" -o "$work/rss" "$@" --first-frame-report "$work/first-frame" >/dev/null 2>"$work/err" ||
    { echo "$name failed:" >&2; cat "$work/err" >&2; exit 1; }
  [ -s "$work/first-frame" ] || { echo "$name reported no first frame" >&2; exit 1; }
  echo "$(( ($(cat "$work/first-frame") - began) / 1000 )) $(tail -n 1 "$work/rss")" >>"$work/$name"
}
for i in $(seq "$starts"); do
  # Alternating which goes first, so neither always finds the caches warm.
  if (( i % 2 )); then
    start game "$game" --store "$work/store$i.db" --frames 1
    start baseline "$baseline"
  else
    start baseline "$baseline"
    start game "$game" --store "$work/store$i.db" --frames 1
  fi
done
column() { awk -v c="$2" '{ print $c }' "$work/$1"; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f\n", us / 1000 }'; }
mib() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
echo "window game: $game; baseline: $baseline; $starts cold starts each, interleaved"
echo "exec to first frame (ms), game:     $(for v in $(column game 1); do ms "$v"; done | tr '\n' ' ')"
echo "exec to first frame (ms), baseline: $(for v in $(column baseline 1); do ms "$v"; done | tr '\n' ' ')"
bench_header
bench_figure "desktop exec to first presented frame" ms "$(ms "$(median $(column game 1))")" \
  "minimal GLFW+EGL window" "$(ms "$(median $(column baseline 1))")" "<= 1.3x"
bench_figure "desktop peak resident memory" MiB "$(mib "$(median $(column game 2))")" \
  "minimal GLFW+EGL window" "$(mib "$(median $(column baseline 2))")" "<= 1.15x"
