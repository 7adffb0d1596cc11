#!/usr/bin/env bash
# Peak memory of `zrtool import-csv` reading and refusing a channel list at the size limit (1 MB), the
# worst shapes: rows of one refused field ("x"), and one quote left open over the whole file. Goal:
# under 50 MB each. Also the time a 10 GB sparse image takes to be refused (by its size, unread).
# usage: bench/csv_memory.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
zrtool="$build/src/cli/zrtool"
[ -x "$zrtool" ] || { echo "missing $zrtool: cmake --build $build --target zrtool" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zrtool" new "$work/in.Rox" >/dev/null

limit=1048576
header='Location,Frequency'
# Header, then "x" lines up to the limit.
{ echo "$header"; (yes x || true) | head -c $((limit - ${#header} - 1)); } > "$work/x-rows.csv"
# Header, one good row, then a quote that never closes.
{ echo "$header"; echo "1,146.52"; printf '"'; head -c $((limit - ${#header} - 12)) /dev/zero | tr '\0' a; } > "$work/open-quote.csv"

peak() { # peak resident KiB and wall seconds of one run of "$@" (exit status ignored: rows are refused)
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.log" || true
  awk -F': ' '/Maximum resident set size/ { kb = $2 } /Elapsed \(wall/ { split($2, t, ":"); s = t[1] * 60 + t[2] }
              END { printf "%8.1f MB %8.2f s\n", kb / 1024, s }' "$work/time.log"
}

printf '%-44s %11s %10s\n' "" "peak RSS" "elapsed"
printf '%-44s %s\n' "zrtool show (a baseline)" "$(peak "$zrtool" show "$work/in.Rox")"
for f in x-rows open-quote; do
  printf '%-44s %s\n' "import-csv, $f.csv ($(stat -c %s "$work/$f.csv") bytes)" \
    "$(peak "$zrtool" import-csv "$work/in.Rox" "$work/$f.csv" "$work/out.Rox")"
done
truncate -s 10G "$work/huge.Rox"
printf '%-44s %s\n' "import-csv, IN a 10 GB sparse image" "$(peak "$zrtool" import-csv "$work/huge.Rox" "$work/x-rows.csv" "$work/out2.Rox")"
[ ! -e "$work/out2.Rox" ] || { echo "the 10 GB image was not refused" >&2; exit 1; }
