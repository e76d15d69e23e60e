#!/usr/bin/env bash
# Start-up time to the first drawn frame and peak memory of the window game,
# under a private Xvfb: the median of five cold starts of `brellow --frames 1`.
#   bench/desktop-figures.sh [path/to/brellow]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-$(ls -t build/bench/app/desktop/brellow build/desktop/app/desktop/brellow 2>/dev/null | head -n 1 || true)}"
[ -x "$game" ] || { echo "no brellow found; build one (make bench, or cmake --build --preset desktop)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: sudo apt-get install -y xvfb" >&2; exit 1; }

work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

times=()
peak=0
for i in 1 2 3 4 5; do
  start=$(date +%s%N)
  /usr/bin/env time -f "%M" -o "$work/rss" "$game" --store "$work/store$i.db" --frames 1 >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  rss=$(tail -n 1 "$work/rss")
  (( rss > peak )) && peak=$rss
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to the first drawn frame (ms, five cold starts): ${times[*]}; median ${sorted[2]}"
echo "peak resident memory: $(( peak / 1024 )) MB"
