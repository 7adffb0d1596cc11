#!/usr/bin/env bash
# One image written into 1, 2, 4 and 8 virtual radios at once, paced at the line speed (zrsim --count N,
# one zrtool write with N --port options). Prints the elapsed time of each run (the median of RUNS) and
# its ratio to the single-radio time; the goal is 8 radios in at most 1.10x the time of one.
#   bench/many_radios.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
tmp=$(mktemp -d)
trap 'kill "${sim:-}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export ZRPROG_BACKUP_DIR=$tmp/bk
image=$tmp/fleet.Rox
"$build/src/cli/zrtool" new "$image" >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

single=""
printf '%-7s %-10s %-10s %s\n' radios median_s ratio "runs (s)"
for n in 1 2 4 8; do
  "$build/src/sim/zrsim" --count "$n" > "$tmp/paths" & sim=$!
  for _ in $(seq 50); do [ "$(wc -l < "$tmp/paths")" -ge "$n" ] && break; sleep 0.1; done
  ports=(); while read -r p; do ports+=(--port "$p"); done < "$tmp/paths"
  times=()
  for _ in $(seq "$runs"); do
    t0=$(date +%s.%N)
    "$build/src/cli/zrtool" write "${ports[@]}" "$image" >/dev/null
    t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')")
  done
  kill "$sim"; wait "$sim" 2>/dev/null || true; sim=""
  m=$(printf '%s\n' "${times[@]}" | median)
  [ -z "$single" ] && single=$m
  printf '%-7s %-10.3f %-10.3f %s\n' "$n" "$m" "$(awk -v a="$m" -v b="$single" 'BEGIN { print a / b }')" "$(printf '%.3f ' "${times[@]}")"
done
