#!/usr/bin/env bash
# How fast stlog logs a whole record: wall-clock time of each kind of run,
# best of several, with the beat count and output sizes.
#
#   bench/stlog.sh [BUILD_DIR [RECORD_FOLDER [RECORD]]]
#
# BUILD_DIR defaults to build/. Without RECORD_FOLDER the 30-minute demo record
# is written first with ecgsynth. The beats are the record's annotations
# (RECORD.atr), once through the beat-file code (-a atr) and once from the
# beat file that beatfile makes of them (-q). RUNS sets the number of runs (5).
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
folder=${2:-}
record=${3:-100}
runs=${RUNS:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$folder" ]; then
  "$build/ecgsynth/ecgsynth" "$work/demo" >/dev/null
  folder="$work/demo"
fi
folder=$(cd "$folder" && pwd)
export WFDB="$folder"

"$build/beatfile/beatfile" -r "$record" -a atr -o "$work/$record.qrs"
beats=$(wc -l <"$work/$record.qrs")
settings=(-u 0.1 -o 0.1 --hr 75)

# Best wall-clock time of $runs runs of the command, in milliseconds.
best_ms() {
  local best=""
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

cd "$work"
echo "record $record in $folder: $beats beats, best of $runs runs"
printf '%-44s %8s %12s\n' "run" "ms" "us a beat"
report() {
  local name=$1; shift
  local ms
  ms=$(best_ms "$@")
  printf '%-44s %8d %12s\n' "$name" "$ms" "$(awk -v ms="$ms" -v n="$beats" 'BEGIN { printf "%.1f", ms * 1000 / n }')"
}
report "CSV from the beat file (-q)" "$build/stlog/stlog" -r "$record" -q "$record.qrs" "${settings[@]}" --csv log.csv
report "CSV and picture from the beat file" "$build/stlog/stlog" -r "$record" -q "$record.qrs" "${settings[@]}" --csv log.csv --svg st.svg
report "CSV and picture from the annotations (-a)" "$build/stlog/stlog" -r "$record" -a atr "${settings[@]}" --csv log.csv --svg st.svg
echo "CSV $(wc -c <log.csv) bytes, $(($(wc -l <log.csv) - 1)) beats; picture $(wc -c <st.svg) bytes, $(grep -c '<g class="strip">' st.svg) strips"
echo "verdicts: $(tail -n +2 log.csv | cut -d, -f13 | sort | uniq -c | awk '{printf "%s %s  ", $2, $1}')"
