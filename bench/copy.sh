#!/usr/bin/env bash
# Times the copy of one 1 GiB file (XferFile against cp and against one kernel copy call for the
# whole file) and of a tree of 20,000 small files in 2,000 folders (CopyTree against cp -r), at
# least 10 runs of every command, and prints the ratios. The machine's speed drifts over minutes and
# hyperfine times one command's runs one after another: the runs are made in rounds of a few runs
# of every command (ROUNDS, default 5), and the figures pool the runs of all rounds.
#   bench/copy.sh [build folder]        (default: build)
# Needs about 2.2 GiB free under $TMPDIR (default /tmp); everything made is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source bench/common.sh
bench_build bench_copy one_call_copy
bench="$build/bench/bench_copy"
floor="$build/bench/one_call_copy"
# The targets are ratios of medians, which want at least 10 runs.
[ "$runs" -ge 10 ] || runs=10
bench_need hyperfine jq

tmp=${TMPDIR:-/tmp}
bench_room "$tmp" 2300

work=$(mktemp -d "$tmp/vomar-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export VOMAR_DRIVES="C=$work"

echo "making 1 GiB of random bytes ..."
head -c 1073741824 /dev/urandom >"$work/big.bin"

echo "making 20,000 files in 2,000 folders ..."
mkdir "$work/tree"
for d in $(seq -w 0 1999); do
  mkdir "$work/tree/Dir$d"
  for f in 0 1 2 3 4 5 6 7 8 9; do
    printf '%*s' $((300 + 97 * f)) '' >"$work/tree/Dir$d/file$f.dat"
  done
done

bench_rounds 5
echo "load average at the start: $(bench_load)"
for round in $(seq "$rounds"); do
  hyperfine --warmup 1 --runs "$per_round" --export-json "$work/file.$round.json" \
    --prepare "rm -f '$work/copy.bin'; sync" \
    -n XferFile "'$bench' file 'C:\\big.bin' 'C:\\copy.bin'" \
    -n cp "cp '$work/big.bin' '$work/copy.bin'" \
    -n "one kernel copy call" "'$floor' '$work/big.bin' '$work/copy.bin'"
  cmp "$work/big.bin" "$work/copy.bin"
  rm -f "$work/copy.bin"

  hyperfine --warmup 1 --runs "$per_round" --export-json "$work/tree.$round.json" \
    --prepare "rm -rf '$work/copy'; sync" \
    -n CopyTree "'$bench' tree 'C:\\tree' 'C:\\copy'" \
    -n "cp -r" "cp -r '$work/tree' '$work/copy'"
  diff -r "$work/tree" "$work/copy"
  rm -rf "$work/copy"
done
hf_pool "$work/file.json" "$work"/file.*.json
hf_pool "$work/tree.json" "$work"/tree.*.json

file_time=$(hf_median_ratio "$work/file.json" 0 1)
echo
echo "1 GiB file: XferFile takes $file_time x the time of cp (medians of $runs runs in $rounds rounds), so its throughput is $(jq -n "1 / $file_time | . * 1000 | round / 1000") x cp's (target: at least 1.0; means: $(hf_ratio "$work/file.json" 0 1) x the time; $(hf_mean "$work/file.json" 0) vs $(hf_mean "$work/file.json" 1))"
echo "the same against one kernel copy call for the whole file: XferFile takes $(hf_median_ratio "$work/file.json" 0 2) x its time (medians; target: at most 1.05; means: $(hf_ratio "$work/file.json" 0 2) x), $(hf_cpu_ratio "$work/file.json" 0 2) x its processor time; cp takes $(hf_median_ratio "$work/file.json" 1 2) x"
echo "20,000 files: CopyTree takes $(hf_median_ratio "$work/tree.json" 0 1) x the time of cp -r (medians; target: at most 1.3; means: $(hf_ratio "$work/tree.json" 0 1) x)"
echo "processor time: XferFile $(hf_cpu_ratio "$work/file.json" 0 1) x cp (target: at most 1.1), CopyTree $(hf_cpu_ratio "$work/tree.json" 0 1) x cp -r"
echo "load average at the end: $(bench_load)"
