#!/usr/bin/env bash
# 100,000 activity log lines on the real window (offscreen), each selecting and pumping and kept in
# the day's log file as the tool keeps it: the time of the last 10,000 lines against the first 10,000
# of the same run, measured by bench_log itself (the median of LOG_RUNS runs, default 3). Each run
# is paired with one without the file, timed by hyperfine: the file's cost is the pairs' ratio.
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
# The mean time of result R of a hyperfine JSON export, in seconds (one run has no deviation).
secs() { jq -r --argjson r "$2" '.results[$r].mean * 1000 | round / 1000' "$1"; }

echo "load before: $(bench_load)"
# Pairs: one hyperfine run times both programs once, back to back (through the shell, whose start
# hyperfine subtracts, so that each run's own figures are kept); the order turns with every pair, so
# that the load of a busy machine, which drifts over minutes, weighs on both alike. The figure is
# the median of the pairs' ratios.
with=("with the file" "'$prog' $lines $window '$work/log' >>'$work/with.txt'")
without=("without the file" "'$prog' $lines $window >>'$work/without.txt'")
pair_ratios=() pair_cpu=()
for i in $(seq "$log_runs"); do
  json="$work/pair$i.json"
  if [ $((i % 2)) -eq 1 ]; then
    hyperfine --warmup 0 --runs 1 --export-json "$json" -n "${with[0]}" "${with[1]}" -n "${without[0]}" "${without[1]}"
    a=0 b=1
  else
    hyperfine --warmup 0 --runs 1 --export-json "$json" -n "${without[0]}" "${without[1]}" -n "${with[0]}" "${with[1]}"
    a=1 b=0
  fi
  pair_ratios+=("$(hf_ratio "$json" $a $b)")
  pair_cpu+=("$(hf_cpu_ratio "$json" $a $b)")
  echo "pair $i: $(secs "$json" $a) s with the file, $(secs "$json" $b) s without: ${pair_ratios[-1]} (CPU ${pair_cpu[-1]})"
done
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

file_ratio=$(median "${pair_ratios[@]}")
echo "with the file a run takes $file_ratio x the time without it"
bench_row "$lines log lines, each selecting and pumping and kept in the log file" "the same without the file" \
  "$file_ratio" "<=" 1.1 \
  "$file_ratio x the time (median of $log_runs pairs: ${pair_ratios[*]}; CPU ${pair_cpu[*]})" "bench/log.sh"
