#!/usr/bin/env bash
# 100,000 activity log lines on the real window (offscreen), each selecting and pumping: the time
# of the last 10,000 lines against the first 10,000 of the same run, measured by bench_log itself.
# Repeated LOG_RUNS times (default 3); the median ratio is the figure.
#   bench/log.sh [LINES [WINDOW]]
# Environment: see common.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
lines="${1:-100000}"
window="${2:-10000}"
bench_build bench_log
work=$(mktemp -d "${TMPDIR:-/tmp}/vomar-log.XXXXXX")
trap 'rm -rf "$work"' EXIT
export VOMAR_DRIVES="C=$work"

echo "load before: $(bench_load)"
ratios=()
log_runs="${LOG_RUNS:-3}"
for i in $(seq "$log_runs"); do
  out=$("$build/bench/bench_log" "$lines" "$window")
  echo "run $i: $out"
  ratios+=("$(sed -n 's/.*ratio \([0-9.]*\).*/\1/p' <<<"$out")")
done
echo "load after: $(bench_load)"
ratio=$(median "${ratios[@]}")
echo "median ratio of the last $window lines to the first $window: $ratio"
bench_row "$lines log lines, each selecting and pumping: the last $window" "the first $window of the same run" \
  "$ratio" "<=" 1.2 "$ratio x as long (median of $log_runs runs: ${ratios[*]})" "bench/log.sh"
