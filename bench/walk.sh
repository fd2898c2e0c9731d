#!/usr/bin/env bash
# Compares a full walk of a big tree through the platform layer with `find -type d`, in one
# hyperfine run, and prints the ratios of wall time and of CPU time (user + system; steadier on a
# busy machine).   bench/walk.sh [BUILD_DIR] [TREE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
tree="${2:-/tmp/vomar-walk-tree}"
source "$here/common.sh"
bench_build bench_walk
"$here/make_tree.py" "$tree" >/dev/null
export VOMAR_DRIVES="T=$tree"
echo "folders: bench_walk $("$build/bench/bench_walk" T:), find $(find "$tree" -type d | wc -l) (find counts the root)"
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
hyperfine --warmup 2 --runs "${RUNS:-10}" -N --export-json "$json" \
  "$build/bench/bench_walk T:" \
  "find $tree -type d"
python3 - "$json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
walk, find = r[0], r[1]
cpu = lambda x: x["user"] + x["system"]
print(f"ratio bench_walk/find: wall {walk['mean'] / find['mean']:.2f}, cpu {cpu(walk) / cpu(find):.2f}")
PY
