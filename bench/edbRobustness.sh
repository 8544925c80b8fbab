#!/usr/bin/env bash
# How far the ST episode figures of bench/edbEpisodes.sh depend on what the
# records happen to be like: the same records resampled to other sampling
# frequencies, and with white noise and baseline wander added
# (bench/perturbRecord.cpp writes each changed copy), each scored as the
# originals are. A method that is fitted to its records moves a lot under
# such changes; one that measures the ECG moves little. Not a test: it prints
# figures.
#
#   bench/edbRobustness.sh [BUILD_DIR [RECORD_FOLDER]]
#
# BUILD_DIR defaults to build/, RECORD_FOLDER to ../shared/records/edb.
# CHANGES (one "FREQUENCY NOISE_MV WANDER_MV" a line) replaces the default
# list; SEED (default 1) seeds the noise and the wander's phases. SEEDS (a list,
# e.g. "1 2 3 4 5 6 7 8") makes a copy of each change with each seed and sums
# their counts: an episode that barely passes the threshold comes and goes
# with the noise drawn, so one seed's line can move by an episode either way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchPrograms.sh"
build=$(cd "${1:-$root/build}" && pwd)
default_folder=$(shared_records edb)
folder=$(cd "${2:-$default_folder}" && pwd)
seeds=${SEEDS:-${SEED:-1}}
changes=${CHANGES:-"250 0 0
128 0 0
360 0 0
500 0 0
1000 0 0
250 0.02 0
250 0.05 0
250 0 0.3
250 0.05 0.5"}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "bench: building perturbrecord"
perturbRecord=$(bench_program "$build" perturbrecord)

echo "records of $folder, both signals pooled; the first line is the unchanged copy; seeds: $seeds"
printf '%-28s %-36s %-36s\n' "change (Hz, noise, wander)" "from the start: episode Se, +P" "from 5:00: episode Se, +P"
# The counts of a pooled line of edbEpisodes.sh: "found all right all".
counts() { sed -E 's/.*episode Se ([0-9]+)\/([0-9]+) \([^)]*\)  \+P ([0-9]+)\/([0-9]+) .*/\1 \2 \3 \4/'; }
figures() {  # figures FOUND ALL RIGHT ALL
  printf 'Se %d/%d, +P %d/%d (%s)' "$1" "$2" "$3" "$4" \
    "$(awk -v a="$3" -v b="$4" 'BEGIN { if (b == 0) print "-"; else printf "%.0f %%", 100 * a / b }')"
}
n=0
while read -r frequency noise wander; do
  [ -n "$frequency" ] || continue
  start=(0 0 0 0)
  five=(0 0 0 0)
  for seed in $seeds; do
    n=$((n + 1))
    copy="$work/copy$n"
    mkdir "$copy"
    pids=()
    for header in "$folder"/*.hea; do
      record=$(basename "$header" .hea)
      [ -f "$folder/$record.atr" ] || continue
      "$perturbRecord" "$folder" "$record" atr "$copy" "$frequency" "$noise" "$wander" "$seed" &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    lines=$("$root/bench/edbEpisodes.sh" "$build" "$copy" 2>>"$work/stlog.log" | grep "^pooled")
    read -r -a s <<<"$(grep 'from the start' <<<"$lines" | counts)"
    read -r -a f <<<"$(grep 'from 5:00' <<<"$lines" | counts)"
    for i in 0 1 2 3; do
      start[i]=$((start[i] + s[i]))
      five[i]=$((five[i] + f[i]))
    done
    rm -rf "$copy"
  done
  printf '%-28s %-36s %-36s\n' "$frequency Hz, $noise mV, $wander mV" "$(figures "${start[@]}")" "$(figures "${five[@]}")"
done <<<"$changes"
