#!/usr/bin/env bash
# Start-up time and peak memory of `zrprog --quit-after-show` beside an empty Qt Widgets window doing the
# same, in one run on one X display. Goal: zrprog within 1.3 times the empty window in time, 1.5 times in memory.
# usage: bench/startup_bench.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
inner=""
if [ "${1:-}" = "--inner" ]; then inner=1; shift; fi # already on a display: measure and print raw lines
build=${1:-build}
runs=${2:-15}
zrprog="$build/src/app/zrprog"
empty="$build/bench/startup_empty_window"
for exe in "$zrprog" "$empty"; do
  [ -x "$exe" ] || { echo "missing $exe: cmake --build $build --target zrprog startup_empty_window" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 2; }

measure() { # prints "seconds kilobytes" for one start of "$@"
  local log start end; log=$(mktemp)
  # time -v's own clock has centisecond steps: the wall time is taken around it in nanoseconds.
  start=$(date +%s%N)
  /usr/bin/time -v "$@" >/dev/null 2>"$log" || { cat "$log" >&2; rm -f "$log"; return 1; }
  end=$(date +%s%N)
  awk -F': ' -v ns=$((end - start)) '/Maximum resident set size/ { kb = $2 }
              END { printf "%.4f %d\n", ns / 1e9, kb }' "$log"
  rm -f "$log"
}

run_all() {
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  measure "$empty" >/dev/null; measure "$zrprog" --quit-after-show >/dev/null # warm the caches
  for ((i = 0; i < runs; i++)); do
    echo "empty $(measure "$empty")"
    echo "zrprog $(measure "$zrprog" --quit-after-show)"
  done
}
if [ -n "$inner" ]; then run_all; exit 0; fi
if [ -z "${DISPLAY:-}" ]; then
  results=$(xvfb-run -a "$0" --inner "$build" "$runs")
else
  results=$(run_all)
fi

median_time() { echo "$results" | awk -v n="$1" '$1 == n { print $2 }' | sort -n |
                awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak_kb() { echo "$results" | awk -v n="$1" '$1 == n && $3 > m { m = $3 } END { print m }'; }
te=$(median_time empty); tz=$(median_time zrprog)
# Each zrprog start over the yardstick's start just before it: both met the same machine, so the
# median of these moves less than the medians' ratio when other work comes and goes.
tp=$(echo "$results" | awk '$1 == "empty" { e[++ne] = $2 } $1 == "zrprog" { z[++nz] = $2 }
                            END { for (i = 1; i <= nz; i++) print z[i] / e[i] }' | sort -n |
     awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
me=$(peak_kb empty); mz=$(peak_kb zrprog)
awk -v te="$te" -v tz="$tz" -v tp="$tp" -v me="$me" -v mz="$mz" -v runs="$runs" 'BEGIN {
  printf "%-18s %14s %16s\n", "", "start-up (s)", "peak RSS (KiB)"
  printf "%-18s %14.3f %16d\n", "empty Qt window", te, me
  printf "%-18s %14.3f %16d\n", "zrprog", tz, mz
  printf "%-18s %14.2f %16.2f   (goal: time at most 1.30, memory 1.50)\n", "ratio", tz / te, mz / me
  printf "%-18s %14.2f   (each start over the yardstick started just before it, median)\n", "paired ratio", tp
  printf "%d runs each after one warm-up: median time, highest peak memory\n", runs
}'
