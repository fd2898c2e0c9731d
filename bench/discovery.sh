#!/usr/bin/env bash
# Installation discovery over the walk tree (100,000 folders, 200,000 files), in three hyperfine
# runs, each against `find ROOT -type d`:
#   - VJC, not installed (one walk; the two-pass form walked twice): against find run twice;
#   - the same with the page cache dropped before every run (as root; skipped with a note where the
#     caches cannot be dropped): against find run twice, also cold, and against one cold find;
#   - VDY, installed: against find once.
#   bench/discovery.sh [TREE]      (default /tmp/vomar-walk-tree; made by make_tree.py when missing)
# Environment: see common.sh; COLD_RUNS (default 3) for the cold run.
set -euo pipefail
source "$(dirname "$0")/common.sh"
tree="${1:-/tmp/vomar-walk-tree}"
cold_runs="${COLD_RUNS:-3}"
bench_need hyperfine jq python3
bench_build bench_discovery
"$bench_root/bench/make_tree.py" "$tree" >/dev/null

export VOMAR_DRIVES="T=$tree"
program="$build/bench/bench_discovery"
not_here="$program T VJC ' T:\\Vomar\\VJC - tu programu jeszcze nie ma'"
installed="$program T VDY ' T:\\Vomar\\VDY'"
for run in "$not_here" "$installed"; do
  sh -c "$run" >/dev/null || { echo "failed: $run" >&2; exit 1; }
done

json="$(mktemp)"
trap 'rm -f "$json"' EXIT
find_twice="sh -c 'find $tree -type d >/dev/null; find $tree -type d >/dev/null'"

echo "load before: $(bench_load)"
hyperfine --warmup 1 --runs "$runs" --export-json "$json" \
  -n "FindInstallations" "$not_here" \
  -n "find twice" "$find_twice" \
  -n "window alone" "$program --window-only"
echo "load after: $(bench_load)"
wall=$(hf_ratio "$json" 0 1)
cpu=$(hf_cpu_ratio "$json" 0 1)
window=$(jq -r '.results[2].mean / .results[0].mean * 100 | round' "$json")
echo "FindInstallations (not installed) takes $wall x the time of find twice (CPU time: $cpu x); the window's start is $window % of it"
bench_row "FindInstallations, no installation, 100,000 folders + 200,000 files, warm cache" \
  "\`find ROOT -type d\` twice" "$wall" "<=" 0.65 \
  "$wall x the time (CPU $cpu x; $(hf_mean "$json" 0) vs $(hf_mean "$json" 1); load $(bench_load))" "bench/discovery.sh"

drop="sync; echo 3 > /proc/sys/vm/drop_caches"
if [ "$(id -u)" -eq 0 ] && sh -c "$drop" 2>/dev/null; then
  echo "load before: $(bench_load)"
  hyperfine --runs "$cold_runs" --prepare "$drop" --export-json "$json" \
    -n "FindInstallations, cold" "$not_here" \
    -n "find twice, cold" "$find_twice" \
    -n "find once, cold" "find $tree -type d"
  echo "load after: $(bench_load)"
  wall=$(hf_ratio "$json" 0 1)
  cpu=$(hf_cpu_ratio "$json" 0 1)
  # What bounds a walk of a cold disk: one cold run of find reads what it must read too.
  once=$(hf_ratio "$json" 0 2)
  echo "cold: FindInstallations (not installed) takes $wall x the time of find twice (CPU time: $cpu x), $once x one cold find"
  bench_row "the same, page cache dropped before every run" "\`find ROOT -type d\` twice, also cold" \
    "$wall" "<=" 0.65 \
    "$wall x the time (CPU $cpu x; $(hf_mean "$json" 0) vs $(hf_mean "$json" 1); $once x one cold find; load $(bench_load))" \
    "bench/discovery.sh"
else
  echo "cold run skipped: the page cache cannot be dropped here (needs root and a writable /proc/sys/vm/drop_caches)"
  row="| the same, page cache dropped before every run | \`find ROOT -type d\` twice, also cold | <= 0.65 | skipped: caches cannot be dropped here | - | \`bench/discovery.sh\` |"
  echo "$row"
  if [ -n "${BENCH_RESULTS:-}" ]; then echo "$row" >>"$BENCH_RESULTS"; fi
fi

echo "load before: $(bench_load)"
hyperfine --warmup 1 --runs "$runs" --export-json "$json" \
  -n "FindInstallations, installed" "$installed" \
  -n "find once" "find $tree -type d"
echo "load after: $(bench_load)"
wall=$(hf_ratio "$json" 0 1)
cpu=$(hf_cpu_ratio "$json" 0 1)
echo "FindInstallations (installed) takes $wall x the time of find once (CPU time: $cpu x)"
bench_row "FindInstallations, program installed, the same tree, warm cache" "\`find ROOT -type d\` once" \
  "$wall" "<=" 1.15 \
  "$wall x the time (CPU $cpu x; $(hf_mean "$json" 0) vs $(hf_mean "$json" 1); load $(bench_load))" "bench/discovery.sh"
