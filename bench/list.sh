#!/usr/bin/env bash
# "vomar-instalator --list" over a tree of 100,000 folders and 200,000 files holding one
# installation of each of the ten programs, against one `find ROOT -type d`: warm (the tree in the
# page cache) and, as root, with the page cache dropped before every run.
#   bench/list.sh [TREE]      (default /tmp/vomar-list-tree; made by make_tree.py when missing)
# The tree is one of its own: the discovery benchmark's tree must hold one installation only.
# Environment: see common.sh; COLD_RUNS (default 3) for the cold run.
set -euo pipefail
source "$(dirname "$0")/common.sh"
tree="${1:-/tmp/vomar-list-tree}"
cold_runs="${COLD_RUNS:-3}"
bench_need hyperfine jq python3
bench_build vomar-instalator
"$bench_root/bench/make_tree.py" "$tree" >/dev/null
# The ten programs: the eight DOS programs by their marker folders, the two Windows programs by their
# executables (make_tree.py has made VDY's).
for marker in NP GL GQ JC DU LM BN; do mkdir -p "$tree/Vomar/V$marker/!$marker!"; done
mkdir -p "$tree/Okienkowe/VGi" "$tree/Okienkowe/VQi"
: >"$tree/Okienkowe/VGi/VGi.exe"
: >"$tree/Okienkowe/VQi/VQi.exe"

state="$(mktemp -d)"
trap 'rm -rf "$state"' EXIT
export VOMAR_DRIVES="T=$tree" XDG_STATE_HOME="$state" XDG_DATA_HOME="$state" XDG_CONFIG_HOME="$state"
export QT_QPA_PLATFORM=offscreen
program="$build/src/main/vomar-instalator --list"
found=$($program | grep -c '^V' || true)
[ "$found" -eq 10 ] || { echo "--list found $found installations, not 10" >&2; $program >&2; exit 1; }

json="$(mktemp)"
trap 'rm -rf "$state" "$json"' EXIT
echo "load before: $(bench_load)"
hyperfine --warmup 2 --runs "$runs" --export-json "$json" -n "vomar-instalator --list" "$program" -n "find" "find $tree -type d"
echo "load after: $(bench_load)"
wall=$(hf_ratio "$json" 0 1)
cpu=$(hf_cpu_ratio "$json" 0 1)
bench_row "vomar-instalator --list, 100,000 folders + 200,000 files, ten installations, warm cache" \
  "\`find ROOT -type d\`" "$wall" "<=" 1.0 \
  "$wall x the time (CPU $cpu x; $(hf_mean "$json" 0) vs $(hf_mean "$json" 1); load $(bench_load))" "bench/list.sh"

drop="sync; echo 3 > /proc/sys/vm/drop_caches"
if [ "$(id -u)" -eq 0 ] && sh -c "$drop" 2>/dev/null; then
  echo "load before: $(bench_load)"
  hyperfine --runs "$cold_runs" --prepare "$drop" --export-json "$json" -n "vomar-instalator --list, cold" "$program" \
    -n "find, cold" "find $tree -type d"
  echo "load after: $(bench_load)"
  wall=$(hf_ratio "$json" 0 1)
  cpu=$(hf_cpu_ratio "$json" 0 1)
  # Recorded, with no target: a cold disk is read as fast as it serves, by either.
  bench_row "the same, page cache dropped before every run" "\`find ROOT -type d\`, also cold" "$wall" "<=" 1000 \
    "$wall x the time (CPU $cpu x; $(hf_mean "$json" 0) vs $(hf_mean "$json" 1); load $(bench_load)); no target" \
    "bench/list.sh"
else
  echo "| the same, page cache dropped before every run | | | skipped: the page cache cannot be dropped here | | |"
fi
