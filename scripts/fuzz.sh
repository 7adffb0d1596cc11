#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each on its seed corpus.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 12; CI runs the default, about a minute in all)
# New inputs found go to build-fuzz/corpus/<target>/, never into the committed seeds; a crash leaves
# its input in build-fuzz/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-12}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZR_BUILD_FUZZ=ON -DZR_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" >/dev/null
targets=()
for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"
# ASan keeps 256 MB of freed memory in quarantine by default: with inputs as small as ours every
# allocation then lands on a fresh page (a page fault and a fill), most of the time went there and a
# run grew past 450 MB. 16 MB still holds far more than any one input frees, so a use after free within
# an input is caught as before.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
status=0
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "fuzz/corpus/$t"
  log="build-fuzz/$t.log"
  if (cd build-fuzz && "./fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "corpus/$t" "../fuzz/corpus/$t" >"$t.log" 2>&1); then
    echo "fuzz $t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') executions, no finding"
  else
    echo "fuzz $t: FINDING (see $log)"; tail -n 30 "$log"; status=1
  fi
done
exit $status
