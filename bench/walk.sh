#!/usr/bin/env bash
# Compares a full walk of a big tree through the platform layer with `find -type d`, in one
# hyperfine run.   bench/walk.sh [BUILD_DIR] [TREE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
tree="${2:-/tmp/vomar-walk-tree}"
cmake --build "$build" --target bench_walk >/dev/null
"$here/make_tree.py" "$tree" >/dev/null
export VOMAR_DRIVES="T=$tree"
echo "folders: bench_walk $("$build/bench/bench_walk" T:), find $(find "$tree" -type d | wc -l) (find counts the root)"
hyperfine --warmup 2 --runs 10 -N \
  "$build/bench/bench_walk T:" \
  "find $tree -type d"
