#!/usr/bin/env bash
# A write that keeps the radio's alignment (it first reads the radio's five alignment blocks) against the
# write of a build without that rule, on one paced virtual radio, side by side in one run: the two
# zrtool builds take turns, RUNS writes each, and the median of each is printed.
#   bench/alignment_write.sh NEW-BUILD OLD-BUILD [runs]
# OLD-BUILD is a build of the program before the rule (for example a worktree of an earlier commit,
# built with `cmake --build OLD-BUILD --target zrtool`). The radio's serial number is not the image's,
# so the new build keeps the radio's alignment.
set -euo pipefail
cd "$(dirname "$0")/.."
new=${1:?new build dir}
old=${2:?old build dir}
runs=${3:-5}
tmp=$(mktemp -d)
trap 'kill "${sim:-}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export ZRPROG_BACKUP_DIR=$tmp/bk
# A template (three channels, serial ZR18000001) written into the second radio of a batch (ZR18000002).
image=tests/fixtures/three_channels.Pex

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
elapsed() { # build -> seconds of one write
  local t0 t1
  t0=$(date +%s.%N)
  "$1/src/cli/zrtool" write --port "$port" "$image" > "$tmp/out" 2>&1 || { cat "$tmp/out" >&2; exit 1; }
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}

"$new/src/sim/zrsim" --count 2 > "$tmp/path" & sim=$!
for _ in $(seq 50); do [ "$(wc -l < "$tmp/path")" -ge 2 ] && break; sleep 0.1; done
port=$(sed -n 2p "$tmp/path")

old_times=(); new_times=()
for _ in $(seq "$runs"); do
  old_times+=("$(elapsed "$old")")
  new_times+=("$(elapsed "$new")")
  grep -q "kept its own alignment" "$tmp/out" || { echo "the new build did not keep the alignment:" >&2; cat "$tmp/out" >&2; exit 1; }
done
om=$(printf '%s\n' "${old_times[@]}" | median)
nm=$(printf '%s\n' "${new_times[@]}" | median)
printf '%-28s %-10s %s\n' write median_s "runs (s)"
printf '%-28s %-10.3f %s\n' "without the rule (old)" "$om" "$(printf '%s ' "${old_times[@]}")"
printf '%-28s %-10.3f %s\n' "keeping the alignment (new)" "$nm" "$(printf '%s ' "${new_times[@]}")"
awk -v a="$nm" -v b="$om" 'BEGIN { printf "ratio new / old: %.3f (+%.3f s)\n", a / b, a - b }'
