#!/usr/bin/env bash
# The score server's figures (make bench-server): brellow_server_bench's
# lines through the shared figure printer, so they join bench/history.tsv.
#   bench/server-figures.sh BENCH-PROGRAM [its options: --clients N --verifiers N --seconds S --board N]
set -euo pipefail
. "$(dirname "$0")/figures.sh"
program="$1"
shift
lines="$("$program" "$@")"
bench_header
while IFS=$'\t' read -r figure unit value baseline_name baseline goal; do
  bench_figure "$figure" "$unit" "$value" "$baseline_name" "$baseline" "$goal"
done <<<"$lines"
