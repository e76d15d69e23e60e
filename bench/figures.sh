# Sourced by the figure scripts: one line per figure, Brellow's beside its
# baseline measured in the same run, and the ratio; each line is also added
# to the history (bench/history.tsv unless BRELLOW_BENCH_HISTORY names another
# file, "none" for no history), tab-separated:
#   date  commit  figure  unit  brellow  baseline-name  baseline  ratio  goal
bench_history="${BRELLOW_BENCH_HISTORY:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/history.tsv}"
bench_commit="$(git -C "$(dirname "${BASH_SOURCE[0]}")" describe --always --dirty 2>/dev/null || echo unknown)"

bench_header() {
  printf '%-50s %10s %10s %9s  %-10s %s\n' figure brellow baseline ratio goal "baseline is"
}

# bench_figure FIGURE UNIT VALUE BASELINE_NAME BASELINE GOAL (GOAL: "<= 1.3x", "-" for none)
bench_figure() {
  local figure="$1" unit="$2" value="$3" baseline_name="$4" baseline="$5" goal="$6" ratio="-"
  if [ "$baseline" != "-" ]; then ratio="$(awk -v a="$value" -v b="$baseline" 'BEGIN { printf "%.2fx", (b > 0 ? a / b : 0) }')"; fi
  printf '%-50s %10s %10s %9s  %-10s %s\n' "$figure ($unit)" "$value" "$baseline" "$ratio" "$goal" "$baseline_name"
  if [ "$bench_history" != none ]; then
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "$bench_commit" "$figure" "$unit" \
      "$value" "$baseline_name" "$baseline" "$ratio" "$goal" >>"$bench_history"
  fi
}

# median VALUE...: the middle value (the upper middle of an even count).
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }'; }
