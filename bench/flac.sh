#!/usr/bin/env bash
# Benchmark of FLAC decoding: a full rdsamp dump of a FLAC record (format 516)
# next to the same dump of the same samples in format 16, in raw and in
# physical units. Not a test: it prints figures. Goal: FLAC <= 2 x format 16.
#
#   bench/flac.sh [BUILD_DIR]
# BUILD_DIR defaults to build/ (rdsamp is BUILD_DIR/rdsamp/rdsamp).
# BENCH_FRAMES sets the record's length (default 2000000 frames of 3 signals).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchPrograms.sh"
build=$(cd "${1:-$root/build}" && pwd)
rdsamp="$build/rdsamp/rdsamp"
[ -x "$rdsamp" ] || { echo "bench: no rdsamp at $rdsamp (build first)" >&2; exit 1; }
frames=${BENCH_FRAMES:-2000000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "bench: writing $frames frames of three signals in format 16 and in FLAC"
makeFlacBenchRecord=$(bench_program "$build" makeflacbenchrecord)
"$makeFlacBenchRecord" "$work" "$frames"
cd "$work"
export WFDB=.
cmp <("$rdsamp" -r r16) <("$rdsamp" -r rflac) >/dev/null ||
  { echo "bench: the two records do not read alike" >&2; exit 1; }

# best_ms ARGS...: the best of three full dumps, in milliseconds.
best_ms() {
  local best="" i t0 t1 ms
  for i in 1 2 3; do
    t0=$(date +%s%N)
    "$rdsamp" "$@" >/dev/null
    t1=$(date +%s%N)
    ms=$(((t1 - t0) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

printf 'file sizes: format 16 %s bytes, FLAC %s bytes\n' "$(wc -c <r16.dat)" "$(wc -c <rflac.dat)"
for units in "" "-p"; do
  f16=$(best_ms -r r16 $units)
  fflac=$(best_ms -r rflac $units)
  printf 'full dump %-3s format 16 %6d ms   FLAC %6d ms   ratio %s (goal <= 2)\n' "${units:-raw}" \
    "$f16" "$fflac" "$(awk -v a="$fflac" -v b="$f16" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }')"
done
