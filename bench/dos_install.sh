#!/usr/bin/env bash
# A DOS program's installation from "wykonaj" to its last line, through the window (offscreen) with
# the real DOS installer (demo/dos/installer.asm) in DOSBox, against DOSBox running the same
# installer in the same store by itself, in one hyperfine run. Each run starts from an empty
# installation folder and a store without the unpack folder. Also tells in which pass of the
# install's wait the installer had finished ("rozpakowanie trwało N s").
#   bench/dos_install.sh
# Environment: see common.sh.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_need hyperfine jq nasm dosbox
bench_build bench_dos_install

work="$(mktemp -d "${TMPDIR:-/tmp}/vomar-dos-bench.XXXXXX")"
json="$(mktemp)"
trap 'rm -rf "$work" "$json"' EXIT
mkdir -p "$work/c/Veks" "$work/d"
nasm -f bin -o "$work/sfx.exe" "$bench_root/demo/dos/installer.asm"
{ cat "$work/sfx.exe"; printf 'VJCJC1-20\0M\0VSFX'; } >"$work/c/Veks/VJC-1-20.exe"
printf '[cpu]\ncycles=max\n[mixer]\nnosound=true\n[autoexec]\nmount c %s\nc:\ncd \\VEKS\nVJC-1-20.EXE\nexit\n' \
  "$work/c" >"$work/dosbox.conf"
export VOMAR_DRIVES="C=$work/c;D=$work/d"
# No display: the machine runs with SDL's dummy drivers, as in the tests.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
program="$build/bench/bench_dos_install"
reset="rm -rf $work/d/Vomar $work/c/Veks/VJC"

eval "$reset"
passes=$("$program" | sed -n 's/.*rozpakowanie trwało \([0-9]*\) s.*/\1/p')
[ -n "$passes" ] || { echo "bench_dos_install did not install" >&2; exit 1; }
echo "the installer had finished in pass $passes of the wait"

echo "load before: $(bench_load)"
hyperfine --warmup 1 --runs "$runs" --export-json "$json" --prepare "$reset" \
  -n "install through the window" "$program" \
  -n "dosbox alone" "dosbox -conf $work/dosbox.conf"
echo "load after: $(bench_load)"

wall=$(hf_ratio "$json" 0 1)
echo "the install takes $wall x the time of DOSBox alone ($(hf_mean "$json" 0) vs $(hf_mean "$json" 1))"
bench_row "DOS install, \"wykonaj\" to \"instalacja zakończona sukcesem\" (real DOS installer)" "\`dosbox\` running it alone" \
  "$passes" "<=" 2 "pass $passes of the wait; $wall x the time ($(hf_mean "$json" 0) vs $(hf_mean "$json" 1))" "bench/dos_install.sh"
