#!/usr/bin/env bash
# 100,000 activity log lines on the real window (offscreen), each selecting and pumping and kept in
# the day's log file as the tool keeps it: the time of the last 10,000 lines against the first 10,000
# of the same run, measured by bench_log itself (the median of LOG_RUNS runs, default 3). The same
# hyperfine run times the program without the file: the file's cost is the ratio of the two.
#   bench/log.sh [LINES [WINDOW]]
# Environment: see common.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_need hyperfine jq
lines="${1:-100000}"
window="${2:-10000}"
bench_build bench_log
work=$(mktemp -d "${TMPDIR:-/tmp}/vomar-log.XXXXXX")
trap 'rm -rf "$work"' EXIT
export VOMAR_DRIVES="C=$work"
log_runs="${LOG_RUNS:-3}"
prog="$build/bench/bench_log"

echo "load before: $(bench_load)"
# Through the shell (whose start hyperfine subtracts), so that each run's own figures are kept.
hyperfine --warmup 0 --runs "$log_runs" --export-json "$work/log.json" \
  -n "with the file" "'$prog' $lines $window '$work/log' >>'$work/with.txt'" \
  -n "without the file" "'$prog' $lines $window >>'$work/without.txt'"
echo "load after: $(bench_load)"
cat "$work/with.txt"
ls -l "$work/log"

ratios=()
while read -r r; do ratios+=("$r"); done < <(sed -n 's/.*ratio \([0-9.]*\).*/\1/p' "$work/with.txt")
ratio=$(median "${ratios[@]}")
echo "median ratio of the last $window lines to the first $window, with the file: $ratio"
bench_row "$lines log lines, each selecting and pumping and kept in the log file: the last $window" \
  "the first $window of the same run" "$ratio" "<=" 1.2 \
  "$ratio x as long (median of $log_runs runs: ${ratios[*]})" "bench/log.sh"

file_ratio=$(hf_ratio "$work/log.json" 0 1)
echo "with the file the run takes $file_ratio x the time without it"
bench_row "$lines log lines, each selecting and pumping and kept in the log file" "the same without the file" \
  "$file_ratio" "<=" 1.1 \
  "$file_ratio x the time (CPU $(hf_cpu_ratio "$work/log.json" 0 1) x; $(hf_mean "$work/log.json" 0) vs $(hf_mean "$work/log.json" 1))" \
  "bench/log.sh"
