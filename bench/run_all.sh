#!/usr/bin/env bash
# Every benchmark in one run: codec images per second, read and write time over wire time against the
# virtual radio at line speed, zrprog start-up and peak memory beside an empty window, zrtool show time
# and peak memory, import-csv peak memory on a 1 MB list. The fault soak table: build/tests/soak/fault_soak --count 200.
#   bench/run_all.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j"$(nproc)" --target codec_bench link_bench zrprog startup_empty_window zrtool zrsim >/dev/null

echo "== codec (decode + encode + assemble of a 16-channel image)"
"$build/bench/codec_bench" --benchmark_min_time=1 2>/dev/null | grep -E '^(Benchmark|Decode)'

echo; echo "== read and write against zrsim at line speed (elapsed / wire time; goal < 1.03)"
"$build/bench/link_bench" 2>/dev/null | grep -vE '^(-|\*\*\*|Run on|CPU Caches|  L[123]|Load Average)' || true

echo; echo "== one image into 1, 2, 4 and 8 paced virtual radios at once (goal: 8 radios <= 1.10x one)"
bench/many_radios.sh "$build" 5

echo; echo "== zrprog start-up (goal within 1.5x the empty window)"
bench/startup_bench.sh "$build" 15

echo; echo "== zrtool show (20 runs)"
img=$(mktemp --suffix=.Rox); "$build/src/cli/zrtool" new "$img"
awk_script='/Elapsed \(wall/ { split($NF, t, ":"); s = t[1] * 60 + t[2]; if (s > ws) ws = s; sum += s }
            /Maximum resident/ { if ($NF > m) m = $NF } END { printf "mean %.4f s, slowest %.4f s, peak %d KiB\n", sum / 20, ws, m }'
for i in $(seq 20); do /usr/bin/time -v "$build/src/cli/zrtool" show "$img" 2>&1 >/dev/null; done | awk "$awk_script"
rm -f "$img"

echo; echo "== zrtool import-csv of a channel list at the size limit (goal: peak under 50 MB)"
bench/csv_memory.sh "$build"
