#!/usr/bin/env bash
# The headless game's cost per frame and its speed:
# - instructions per simulated frame (callgrind, repeatable on a busy
#   machine), in the idle main menu (a minute in which nothing is pressed)
#   and in a run (play pressed, perfect shifts, up to the game-over screen);
#   each script is measured against the same script without that part, so
#   start-up and the menu's opening cancel out;
# - simulated seconds per wall second, idle (an hour in the menu) and
#   driving (forty perfect runs), the median of five; real time is 1x.
#   bench/run-figures.sh [path/to/brellow-sim]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/figures.sh
sim="${1:-build/bench/brellow-sim}"
[ -x "$sim" ] || { echo "$sim is missing; build it with make bench" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is missing: sudo apt-get install -y valgrind" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

menu=$'wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\n'
run=$'press MainMenu/Play\ndrive perfect\nwait 1\n'
printf '%sdump\n' "$menu" >"$work/menu.txt"
printf '%swait 60\ndump\n' "$menu" >"$work/idle.txt"
printf '%s%sdump\ntext GameOver/Title\n' "$menu" "$run" >"$work/run.txt"
printf '%swait 3600\ndump\n' "$menu" >"$work/idle-hour.txt"
{ printf '%s' "$menu"; for _ in $(seq 40); do printf '%spress GameOver/Home\nwait 2\n' "$run"; done; printf 'dump\n'; } \
  >"$work/runs.txt"

# callgrind NAME: prints "INSTRUCTIONS FRAME" for one script.
callgrind() {
  local name="$1"
  valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "$sim" "$work/$name.txt" \
    >"$work/$name.json" 2>"$work/$name.err" || { cat "$work/$name.err" >&2; exit 1; }
  echo "$(awk '/^(summary|totals):/ {print $2; exit}' "$work/$name.out") $(last_field frame "$work/$name.json")"
}
# last_field NAME FILE: the last value of a dump field.
last_field() { grep -o "\"$1\": [0-9.]*" "$2" | tail -n 1 | awk '{print $2}'; }
# wall NAME: prints "WALL_SECONDS GAME_SECONDS" for one script.
wall() {
  local began ended
  began=$(date +%s%N)
  "$sim" "$work/$1.txt" >"$work/$1.json" 2>"$work/$1.err" || { cat "$work/$1.err" >&2; exit 1; }
  ended=$(date +%s%N)
  echo "$(awk -v ns=$((ended - began)) 'BEGIN { print ns / 1e9 }') $(last_field time "$work/$1.json")"
}

read -r menu_ir menu_frames < <(callgrind menu)
read -r idle_ir idle_frames < <(callgrind idle)
read -r run_ir run_frames < <(callgrind run)
grep -q '"Run Complete"' "$work/run.json" || { echo "the run did not reach the game-over screen" >&2; exit 1; }

speeds_idle=() speeds_run=()
for _ in 1 2 3 4 5; do
  read -r menu_wall menu_time < <(wall menu)
  read -r hour_wall hour_time < <(wall idle-hour)
  read -r runs_wall runs_time < <(wall runs)
  speeds_idle+=("$(awk -v w="$hour_wall" -v mw="$menu_wall" -v t="$hour_time" -v mt="$menu_time" \
    'BEGIN { printf "%.0f", (t - mt) / (w - mw) }')")
  speeds_run+=("$(awk -v w="$runs_wall" -v mw="$menu_wall" -v t="$runs_time" -v mt="$menu_time" \
    'BEGIN { printf "%.0f", (t - mt) / (w - mw) }')")
done

echo "brellow-sim: $sim"
echo "start-up and menu, for comparison: $menu_ir instructions over $menu_frames frames"
echo "simulated s per wall s, five times: idle ${speeds_idle[*]}; driving ${speeds_run[*]}"
bench_header
bench_figure "instructions per idle menu frame" instructions "$(( (idle_ir - menu_ir) / (idle_frames - menu_frames) ))" \
  - - "<= 15000"
bench_figure "instructions per run frame" instructions "$(( (run_ir - menu_ir) / (run_frames - menu_frames) ))" \
  - - "<= 25000"
bench_figure "headless idle, simulated s per wall s" x "$(median "${speeds_idle[@]}")" "real time" 1 ">= 10000x"
bench_figure "headless driving, simulated s per wall s" x "$(median "${speeds_run[@]}")" "real time" 1 ">= 6000x"
