#!/usr/bin/env bash
# The download of a 200 MiB installer from a local server (python3 -m http.server on 127.0.0.1)
# against `curl -o` from the same server, in one hyperfine run: the transfer alone (web::Transfer)
# and the installer step of the window (web::Fetch: temporary file, rename, SHA-256), the latter
# also against `curl -o` followed by `sha256sum`, which does the same work, and without its SHA-256
# (web::Fetch as it brings the version page: the window's download itself); each also with a file of
# 1 KiB, whose time (the program's start) is taken off to get the throughput. Then the
# peak memory (maximum resident set, /usr/bin/time) of each against the same run fetching 1 KiB.
#   bench/download.sh
# Needs about 600 MiB free under $TMPDIR (default /tmp); everything made is removed at the end.
# Environment: see common.sh; ROUNDS, the number of rounds (default 3).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_need hyperfine jq python3 curl
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed (scripts/setup installs it)" >&2; exit 1; }
bench_build bench_download

tmp=${TMPDIR:-/tmp}
bench_room "$tmp" 700
work=$(mktemp -d "$tmp/vomar-download.XXXXXX")
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/site" "$work/c/Veks"
head -c $((200 * 1024 * 1024)) /dev/urandom >"$work/site/vjc.exe"
head -c 1024 /dev/urandom >"$work/site/tiny.exe"
size=$(stat -c %s "$work/site/vjc.exe")

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server=$!
base="http://127.0.0.1:$port/"
for _ in $(seq 50); do curl -sf -o /dev/null "${base}tiny.exe" && break; sleep 0.1; done

export VOMAR_DRIVES="C=$work/c"
program="$build/bench/bench_download"
target='C:\Veks\out.bin'

# Both ways of the tool bring the file whole before they are timed.
"$program" transfer "${base}vjc.exe" "$target" >/dev/null
cmp "$work/site/vjc.exe" "$work/c/Veks/out.bin"
"$program" fetch "$base" vjc.exe VJC-1-20.exe >/dev/null 2>&1
cmp "$work/site/vjc.exe" "$work/c/Veks/VJC-1-20.exe"

json="$work/download.json"
# The machine's speed drifts over minutes and hyperfine times one command's runs one after another:
# the runs are made in rounds of a few runs of every command, and the figures pool all rounds.
bench_rounds 3
echo "load before: $(bench_load)"
for round in $(seq "$rounds"); do
  hyperfine --warmup 1 --runs "$per_round" --export-json "$work/round.$round.json" \
    --prepare "rm -f '$work/c/Veks/out.bin' '$work/c/Veks/VJC-1-20.exe' '$work/curl.bin'" \
    -n "Transfer" "$program transfer ${base}vjc.exe '$target'" \
    -n "curl -o" "curl -sS -o $work/curl.bin ${base}vjc.exe" \
    -n "Fetch (window, SHA-256)" "$program fetch $base vjc.exe VJC-1-20.exe" \
    -n "curl -o, sha256sum" "sh -c 'curl -sS -o $work/curl.bin ${base}vjc.exe && sha256sum $work/curl.bin'" \
    -n "Fetch without SHA-256" "$program page $base vjc.exe VJC-1-20.exe" \
    -n "curl -o, sync" "sh -c 'curl -sS -o $work/curl.bin ${base}vjc.exe && sync'" \
    -n "Transfer, 1 KiB" "$program transfer ${base}tiny.exe '$target'" \
    -n "curl -o, 1 KiB" "curl -sS -o $work/curl.bin ${base}tiny.exe" \
    -n "Fetch, 1 KiB" "$program fetch $base tiny.exe VJC-1-20.exe" \
    -n "curl -o, sha256sum, 1 KiB" "sh -c 'curl -sS -o $work/curl.bin ${base}tiny.exe && sha256sum $work/curl.bin'" \
    -n "Fetch without SHA-256, 1 KiB" "$program page $base tiny.exe VJC-1-20.exe" \
    -n "curl -o, sync, 1 KiB" "sh -c 'curl -sS -o $work/curl.bin ${base}tiny.exe && sync'"
done
hf_pool "$json" "$work"/round.*.json
echo "load after: $(bench_load)"

# Throughput is size / time. The whole runs include each program's start (a Qt program's is some
# 50 ms against curl's 10, and the tool pays it once, not per download); the same runs with 1 KiB
# take it out: bytes / (time of 200 MiB - time of 1 KiB) is the throughput of the transfer itself.
# Results: 0 Transfer, 1 curl, 2 Fetch, 3 curl + sha256sum, 4 Fetch without SHA-256, 5 curl + sync
# (the tool flushes what it downloaded before it takes the name; curl -o leaves it to the kernel);
# 6 to 11 the same with 1 KiB.
tiny=6
tp() {  # throughput of A over that of B: whole runs, then without the start
  jq -r --argjson a "$1" --argjson b "$2" --argjson n "$tiny" '.results |
    "\(.[$b].mean / .[$a].mean * 100 | round / 100) \((.[$b].mean - .[$b + $n].mean) / (.[$a].mean - .[$a + $n].mean) * 100 | round / 100)"' "$json"
}
read -r transfer_whole transfer_tp <<<"$(tp 0 1)"
read -r fetch_whole fetch_tp <<<"$(tp 2 1)"
read -r fetch_hash_whole fetch_hash_tp <<<"$(tp 2 3)"
read -r page_whole page_tp <<<"$(tp 4 1)"
read -r page_sync_whole page_sync_tp <<<"$(tp 4 5)"
mib_s() { jq -r --argjson i "$1" --argjson n "$tiny" --argjson size "$size" '.results as $r | $size / 1048576 / ($r[$i].mean - $r[$i + $n].mean) | round' "$json"; }

# Peak memory: the median of three runs of each.
peak_kib() {  # command...
  local values=() i
  for i in 1 2 3; do
    rm -f "$work/c/Veks/out.bin" "$work/c/Veks/VJC-1-20.exe" "$work/c/Veks/tiny.exe"
    values+=("$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)")
  done
  median "${values[@]}"
}
t_big=$(peak_kib "$program" transfer "${base}vjc.exe" "$target")
t_tiny=$(peak_kib "$program" transfer "${base}tiny.exe" "$target")
f_big=$(peak_kib "$program" fetch "$base" vjc.exe VJC-1-20.exe)
f_tiny=$(peak_kib "$program" fetch "$base" tiny.exe VJC-1-20.exe)
t_growth=$(awk -v a="$t_big" -v b="$t_tiny" 'BEGIN { printf "%.1f", (a - b) / 1024 }')
f_growth=$(awk -v a="$f_big" -v b="$f_tiny" 'BEGIN { printf "%.1f", (a - b) / 1024 }')
echo "peak memory, transfer: $((t_tiny / 1024)) MiB for 1 KiB, $((t_big / 1024)) MiB for 200 MiB: grows $t_growth MiB"
echo "peak memory, fetch:    $((f_tiny / 1024)) MiB for 1 KiB, $((f_big / 1024)) MiB for 200 MiB: grows $f_growth MiB"

bench_row "download of a 200 MiB installer, web::Transfer" "\`curl -o\`" "$transfer_tp" ">=" 0.8 \
  "$transfer_tp x the throughput ($(mib_s 0) vs $(mib_s 1) MiB/s; whole runs $transfer_whole x)" "bench/download.sh"
bench_row "download of a 200 MiB installer, web::Fetch without its SHA-256" "\`curl -o\`" "$page_tp" ">=" 0.8 \
  "$page_tp x the throughput ($(mib_s 4) vs $(mib_s 1) MiB/s; whole runs $page_whole x)" "bench/download.sh"
bench_row "the same web::Fetch without its SHA-256" "\`curl -o\` then \`sync\`" "$page_sync_tp" ">=" 0.8 \
  "$page_sync_tp x the throughput ($(mib_s 4) vs $(mib_s 5) MiB/s; whole runs $page_sync_whole x)" "bench/download.sh"
bench_row "download of a 200 MiB installer, web::Fetch (+ rename, SHA-256)" "\`curl -o\`" "$fetch_tp" ">=" 0.8 \
  "$fetch_tp x the throughput ($(mib_s 2) vs $(mib_s 1) MiB/s; whole runs $fetch_whole x)" "bench/download.sh"
bench_row "the same web::Fetch" "\`curl -o\` then \`sha256sum\`" "$fetch_hash_tp" ">=" 0.8 \
  "$fetch_hash_tp x the throughput ($(mib_s 2) vs $(mib_s 3) MiB/s; whole runs $fetch_hash_whole x)" "bench/download.sh"
bench_row "peak memory of the transfer, 200 MiB against 1 KiB" "the same, 1 KiB" "$t_growth" "<=" 32 \
  "grows $t_growth MiB ($((t_tiny / 1024)) to $((t_big / 1024)) MiB)" "bench/download.sh"
bench_row "peak memory of the window's fetch, 200 MiB against 1 KiB" "the same, 1 KiB" "$f_growth" "<=" 32 \
  "grows $f_growth MiB ($((f_tiny / 1024)) to $((f_big / 1024)) MiB)" "bench/download.sh"
