#!/usr/bin/env bash
# Installation discovery, both passes, over the walk tree (100,000 folders, 200,000 files, no
# installation) against `find ROOT -type d` run twice, in one hyperfine run.
#   bench/discovery.sh [TREE]      (default /tmp/vomar-walk-tree; made by make_tree.py when missing)
# Environment: see common.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
tree="${1:-/tmp/vomar-walk-tree}"
bench_need hyperfine jq python3
bench_build bench_discovery
"$bench_root/bench/make_tree.py" "$tree" >/dev/null

export VOMAR_DRIVES="T=$tree"
program="$build/bench/bench_discovery"
"$program" T >/dev/null || { echo "bench_discovery T failed" >&2; exit 1; }

json="$(mktemp)"
trap 'rm -f "$json"' EXIT
echo "load before: $(bench_load)"
hyperfine --warmup 1 --runs "$runs" --export-json "$json" \
  -n "FindInstallations" "$program T" \
  -n "find twice" "sh -c 'find $tree -type d >/dev/null; find $tree -type d >/dev/null'" \
  -n "window alone" "$program --window-only"
echo "load after: $(bench_load)"

wall=$(hf_ratio "$json" 0 1)
cpu=$(hf_cpu_ratio "$json" 0 1)
window=$(jq -r '.results[2].mean / .results[0].mean * 100 | round' "$json")
echo "FindInstallations takes $wall x the time of find twice (CPU time: $cpu x); the window's start is $window % of it"
bench_row "FindInstallations, both passes, 100,000 folders + 200,000 files" "\`find ROOT -type d\` twice" \
  "$wall" "<=" 1.3 "$wall x the time (CPU $cpu x; $(hf_mean "$json" 0) vs $(hf_mean "$json" 1))" "bench/discovery.sh"
