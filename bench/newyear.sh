#!/usr/bin/env bash
# A new year of a data folder of 20,000 small files in 400 folders, through the window (offscreen),
# with its flushes (the mark and its folder before the copies, the folder list around its swap, one
# flush of the volume before the mark goes), against `cp -r` of the same folder followed by `sync`,
# in one hyperfine run. Each run starts from the installation without the new year. The row times the
# new year from "wykonaj" on: the same program making and showing its window and ending there is
# timed in the same run, and its mean is taken off (the start of a window is not the new year's cost).
#   bench/newyear.sh
# Environment: see common.sh; ROUNDS, the number of rounds (default 3).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_need hyperfine jq python3
bench_build bench_newyear

work="$(mktemp -d "${TMPDIR:-/tmp}/vomar-newyear-bench.XXXXXX")"
json="$(mktemp)"
trap 'rm -rf "$work" "$json"' EXIT
bench_room "$work" 400
inst="$work/d/Vomar/VGL"
mkdir -p "$inst/#"
python3 - "$inst/dane23" <<'PY'
import os, sys
root = sys.argv[1]
# What a new year of VGL copies whole: four folders of 100 subfolders of 50 files, 20,000 in all.
for top in ("druki", "form", "prawa", "setup"):
    for d in range(100):
        folder = os.path.join(root, top, "f%03d" % d)
        os.makedirs(folder)
        for f in range(50):
            with open(os.path.join(folder, "p%02d.dat" % f), "wb") as out:
                out.write(bytes((d + f + i) % 251 for i in range(512 + 61 * f)))
PY
export VOMAR_DRIVES="D=$work/d"
program="$build/bench/bench_newyear"
reset="find $inst -mindepth 1 -maxdepth 1 ! -name dane23 ! -name '#' -exec rm -rf {} + ; rm -rf $work/copy; printf '1,DANE23\\r\\n' > '$inst/#/#.#'; rm -f '$inst/#/#.BAK' '$inst/#/##'; sync"

eval "$reset"
"$program" >/dev/null || { echo "bench_newyear did not open the year" >&2; exit 1; }

# The machine's speed drifts over minutes, and hyperfine times one command's runs one after
# another: the comparison is made in rounds, and the row takes the median of the rounds' ratios.
rounds="${ROUNDS:-3}"
# (new year - window alone) / (cp -r and sync) in one round's export, for the wall time and for
# user + system time.
less_window() {
  jq -r "$2"' .results | ((t(.[0]) - t(.[2])) / t(.[1]) * 1000 | round / 1000)' "$1"
}
walls=() cpus=() wholes=() figures=()
echo "load before: $(bench_load)"
for round in $(seq "$rounds"); do
  hyperfine --warmup 1 --runs "$runs" --export-json "$json" --prepare "$reset" \
    -n "new year through the window" "$program" \
    -n "cp -r and sync" "cp -r $inst/dane23 $work/copy && sync" \
    -n "the window alone" "$program --window-only"
  walls+=("$(less_window "$json" 'def t(r): r.mean;')")
  cpus+=("$(less_window "$json" 'def t(r): r.user + r.system;')")
  wholes+=("$(hf_ratio "$json" 0 1)")
  figures+=("$(hf_mean "$json" 0) less $(hf_mean "$json" 2) vs $(hf_mean "$json" 1)")
  echo "round $round: ${walls[-1]} x the time of cp -r and sync (${figures[-1]}), CPU ${cpus[-1]} x; with the window's start ${wholes[-1]} x"
done
echo "load after: $(bench_load)"

wall=$(median "${walls[@]}")
cpu=$(median "${cpus[@]}")
summary="median of $rounds rounds of $runs runs: ${walls[*]}; the last round ${figures[-1]}; CPU $cpu x; with the window's start $(median "${wholes[@]}") x"
echo "the new year takes $wall x the time of cp -r and sync ($summary)"
bench_row "new year of 20,000 files in 400 folders, flushed (\"wykonaj\" to its last line)" "\`cp -r\` then \`sync\`" \
  "$wall" "<=" 1.3 "$wall x the time ($summary)" "bench/newyear.sh"
