# Shared by the benchmark scripts (sourced, not run).
#   build          the build folder (default: build beside bench/)
#   BENCH_RESULTS  when set, a file to which each script appends its row of the results table
#   RUNS           hyperfine runs of the heavy comparisons (default 5)

bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${build:-$bench_root/build}" 2>/dev/null && pwd || echo "${build:-$bench_root/build}")"
runs="${RUNS:-5}"

# Builds the named targets, optimised: a build folder without a build type (no optimisation) is set to
# RelWithDebInfo first, as scripts/test sets it; Release is kept.
bench_build() {
  local type
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
  if [ "$type" != Release ] && [ "$type" != RelWithDebInfo ]; then
    cmake -S "$bench_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" -j2 --target "$@" >/dev/null
}

bench_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)" >&2; exit 1; }
  done
}

# Fails unless FOLDER's file system has MIB mebibytes free.
bench_room() {
  local free_kb
  free_kb=$(df -Pk "$1" | awk 'NR == 2 { print $4 }')
  if [ "$free_kb" -lt $(($2 * 1024)) ]; then
    echo "not enough room in $1: $((free_kb / 1024)) MiB free, $2 MiB needed" >&2
    exit 1
  fi
}

# Splits the runs into rounds of at least two runs of every command: sets rounds (ROUNDS, or the
# default given), per_round, and runs to the runs the rounds make in all.
#   bench_rounds DEFAULT-ROUNDS
bench_rounds() {
  rounds=${ROUNDS:-$1}
  per_round=$(((runs + rounds - 1) / rounds))
  [ "$per_round" -ge 2 ] || per_round=2
  runs=$((per_round * rounds))
}

# Pools the results of several hyperfine JSON exports of the same commands (rounds) into one, in the
# same form: every run's time, their mean, median and standard deviation, and the mean user and
# system times of the rounds.
#   hf_pool OUT.json ROUND.json...
hf_pool() {
  local out=$1
  shift
  jq -s '{results: [range(0; .[0].results | length) as $i | [.[].results[$i]]
    | {command: .[0].command, times: (map(.times) | add),
       user: (map(.user) | add / length), system: (map(.system) | add / length)}
    | .mean = (.times | add / length)
    | .median = (.times | sort | if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end)
    | .mean as $m | .stddev = ((.times | map((. - $m) * (. - $m)) | add / length) | sqrt)]}' "$@" >"$out"
}

# mean time of result A / mean time of result B in a hyperfine JSON export (0-based), 3 decimals.
hf_ratio() { jq -r --argjson a "$2" --argjson b "$3" '.results | (.[$a].mean / .[$b].mean * 1000 | round / 1000)' "$1"; }
# the same for user + system CPU time, steadier on a busy machine.
hf_cpu_ratio() {
  jq -r --argjson a "$2" --argjson b "$3" \
    '.results | ((.[$a].user + .[$a].system) / (.[$b].user + .[$b].system) * 1000 | round / 1000)' "$1"
}
# the same for the median times, which one slow run does not move.
hf_median_ratio() { jq -r --argjson a "$2" --argjson b "$3" '.results | (.[$a].median / .[$b].median * 1000 | round / 1000)' "$1"; }
# mean and standard deviation of result A in seconds, as "0.123 s ± 0.004".
hf_mean() { jq -r --argjson a "$2" '.results[$a] | "\(.mean * 1000 | round / 1000) s ± \(.stddev * 1000 | round / 1000)"' "$1"; }

# median of numbers, one per argument.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# true when "$1 $2 $3" holds, as in: holds 1.12 '<=' 1.3
holds() { awk -v a="$1" -v b="$3" -v op="$2" 'BEGIN { exit !((op == "<=") ? a <= b : a >= b) }'; }

# One row of the results table.
#   bench_row WORK COMPARED-WITH VALUE OP TARGET MEASURED-TEXT COMMAND     (OP: <= or >=)
bench_row() {
  local met=yes
  holds "$3" "$4" "$5" || met=NO
  local row="| $1 | $2 | $4 $5 | $6 | $met | \`$7\` |"
  echo "$row"
  if [ -n "${BENCH_RESULTS:-}" ]; then echo "$row" >>"$BENCH_RESULTS"; fi
}

bench_load() { awk '{ print $1 " " $2 " " $3 }' /proc/loadavg; }
