#!/usr/bin/env bash
# How the time of stlog --method adaptive grows with the record's sampling
# frequency: one 15-minute ecgsynth --profile ambulatory record, resampled
# (bench/perturbRecord.cpp, cubic interpolation, the beats moved with it) to
# each rate, measured on signal 0 with the CSV to /dev/null. The goal: every
# rate within 10 times the time at 250 Hz. Above 1000 Hz the method measures
# at a working rate, so what grows is reading the record's samples. Not a
# test: it prints figures.
#
#   bench/samplingRates.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/. RATES (default "250 1000 10000 100000 225000")
# are the rates, RUNS (default 3) the timed runs of each, of which the best
# counts, MINUTES (default 15) the record's length. The copy at 225 kHz is
# 810 MB on disk and perturbRecord needs some 6 GB of memory to write it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchPrograms.sh"
build=$(cd "${1:-$root/build}" && pwd)
stlog="$build/stlog/stlog"
ecgsynth="$build/ecgsynth/ecgsynth"
[ -x "$stlog" ] || { echo "bench: no stlog at $stlog (build first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rates=${RATES:-"250 1000 10000 100000 225000"}
runs=${RUNS:-3}
minutes=${MINUTES:-15}

echo "bench: building perturbrecord"
perturbRecord=$(bench_program "$build" perturbrecord)
"$ecgsynth" --profile ambulatory --minutes "$minutes" "$work/source" >/dev/null

# best_ms FOLDER: the best wall time of the runs, in ms.
best_ms() {
  local best="" start end ms
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    WFDB="$1" "$stlog" --method adaptive -r 100 -a atr -s 0 --csv /dev/null >/dev/null
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

echo "$minutes minutes of ecgsynth --profile ambulatory, -s 0, best of $runs"
printf '%10s %10s %10s %9s\n' Hz "file MB" ms "/ 250 Hz"
base=""
for rate in $rates; do
  copy="$work/$rate"
  mkdir -p "$copy"
  "$perturbRecord" "$work/source" 100 atr "$copy" "$rate" 0 0 1
  ms=$(best_ms "$copy")
  [ -n "$base" ] || base=$ms
  printf '%10s %10d %10d %9.1f\n' "$rate" "$(($(stat -c %s "$copy/100.dat") / 1000000))" "$ms" \
    "$(awk -v a="$ms" -v b="$base" 'BEGIN { print a / (b > 0 ? b : 1) }')"
  rm -rf "$copy"
done
