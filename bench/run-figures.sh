#!/usr/bin/env bash
# Instructions per simulated frame of a whole run (play pressed, perfect
# shifts, up to the game-over screen), counted by callgrind: the same script
# is measured with and without the run, so start-up and the menu cancel out.
#   bench/run-figures.sh [path/to/brellow-sim]
set -euo pipefail
cd "$(dirname "$0")/.."

sim="${1:-}"
if [ -z "$sim" ]; then
  # The most recently built of the Release (make bench) and the development build.
  sim="$(ls -t build/bench/brellow-sim build/headless/brellow-sim 2>/dev/null | head -n 1 || true)"
fi
[ -x "$sim" ] || { echo "no brellow-sim found; build one (make bench, or cmake --build build/headless)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is missing: sudo apt-get install -y valgrind" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

menu=$'wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\n'
printf '%sdump\n' "$menu" >"$work/menu.txt"
printf '%spress MainMenu/Play\ndrive perfect\nwait 1\ndump\ntext GameOver/Title\n' "$menu" >"$work/run.txt"

# Prints "INSTRUCTIONS FRAME" for one script.
measure() {
  local name="$1"
  valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "$sim" "$work/$name.txt" \
    >"$work/$name.json" 2>"$work/$name.err" || { cat "$work/$name.err" >&2; exit 1; }
  local instructions frame
  instructions="$(awk '/^(summary|totals):/ {print $2; exit}' "$work/$name.out")"
  frame="$(grep -o '"frame": [0-9]*' "$work/$name.json" | head -n 1 | awk '{print $2}')"
  echo "$instructions $frame"
}

read -r menu_ir menu_frames < <(measure menu)
read -r run_ir run_frames < <(measure run)
grep -q '"Run Complete"' "$work/run.json" || { echo "the run did not reach the game-over screen" >&2; exit 1; }

frames=$((run_frames - menu_frames))
echo "brellow-sim: $sim"
echo "run frames (play to game-over screen + 1 s): $frames"
echo "instructions for the run: $((run_ir - menu_ir))"
echo "instructions per simulated frame: $(( (run_ir - menu_ir) / frames ))"
echo "start-up and menu, for comparison: $menu_ir instructions over $menu_frames frames"
