#!/usr/bin/env bash
# Start until the window is shown (its first paint): the tool (bench_start, made as the entry makes
# it) against a minimal Qt Widgets window built the same way, in one hyperfine run, on a real X
# display: Xvfb started here, or the one in DISPLAY when there is no Xvfb.
#   bench/start.sh
# Environment: see common.sh; START_RUNS (default 10) runs of each.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_need hyperfine jq
bench_build bench_start minimal_window

work=$(mktemp -d "${TMPDIR:-/tmp}/vomar-start.XXXXXX")
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

if command -v Xvfb >/dev/null; then
  # A free display number: Xvfb writes it to the descriptor named by -displayfd once it is ready.
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  exec 3>&-
  export DISPLAY=":$(head -1 "$work/display")"
fi
[ -n "${DISPLAY:-}" ] || { echo "no X display: install Xvfb (scripts/setup) or set DISPLAY" >&2; exit 1; }
unset QT_QPA_PLATFORM

# A drive with an installer store, as the operator's machine has one; the home folder untouched.
mkdir -p "$work/c/Veks"
export VOMAR_DRIVES="C=$work/c" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"

json="$work/start.json"
echo "load before: $(bench_load)"
hyperfine --warmup 2 --runs "${START_RUNS:-10}" -N --export-json "$json" \
  -n "tool" "$build/bench/bench_start" \
  -n "minimal window" "$build/bench/minimal_window"
echo "load after: $(bench_load)"
ratio=$(hf_ratio "$json" 0 1)
echo "the tool takes $ratio x the time of the minimal window to show its window"
bench_row "start until the window is shown" "a minimal Qt window program" "$ratio" "<=" 2 \
  "$ratio x the time ($(hf_mean "$json" 0) vs $(hf_mean "$json" 1))" "bench/start.sh"
