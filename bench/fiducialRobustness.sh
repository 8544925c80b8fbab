#!/usr/bin/env bash
# Whether the QRS onset, J and the ST deviation hold against the
# cardiologists' marks when the same records come at other sampling
# frequencies, or with noise or baseline wander added: bench/fiducials.sh on
# copies of its 46 records made by bench/perturbRecord.cpp (cubic
# interpolation, every annotation file moved with the signals: the beats,
# both cardiologists' marks, the delineator's). Every rule of the method is in
# seconds, so resampled copies should score near the originals; a rule counted
# in samples would move them. Not a test: it prints the pooled lines of each
# change.
#
#   bench/fiducialRobustness.sh [BUILD_DIR [QTDB_FOLDER [EDB_FOLDER]]]
#
# BUILD_DIR defaults to build/, the folders to ../shared/records/qtdb and
# ../shared/records/edb. CHANGES (one "FREQUENCY NOISE_MV WANDER_MV" a line,
# as bench/edbRobustness.sh takes them) replaces the default list; its first
# line, "250 0 0", scores the records themselves. SEED (default 1) seeds the
# noise and the wander. JOINT and JOBS go on to bench/fiducials.sh (JOINT
# defaults to yes here).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchPrograms.sh"
build=$(cd "${1:-$root/build}" && pwd)
qtdb=$(cd "${2:-$(shared_records qtdb)}" && pwd)
edb=$(cd "${3:-$(shared_records edb)}" && pwd)
perturbRecord=$(bench_program "$build" perturbrecord)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# copy NAME FREQUENCY NOISE WANDER: every marked record of both folders so
# changed, with its annotation files, into $work/NAME.
copy() {
  local name=$1 frequency=$2 noise=$3 wander=$4 source folder marks record annotator
  for source in "$qtdb" "$edb"; do
    folder="$work/$name/$(basename "$source")"
    mkdir -p "$folder"
    for marks in "$source"/*.q1c; do
      record=$(basename "$marks" .q1c)
      for annotator in atr q1c q2c pu0 pu1 pu; do
        [ -f "$source/$record.$annotator" ] || continue
        # Each run writes the record again, the same at every run of one seed.
        "$perturbRecord" "$source" "$record" "$annotator" "$folder" "$frequency" "$noise" \
          "$wander" "${SEED:-1}" >/dev/null
      done &
    done
    wait
  done
}

changes=${CHANGES:-"250 0 0
128 0 0
360 0 0
500 0 0
1000 0 0
250 0.02 0
250 0.05 0
250 0 0.3"}
n=0
while read -r frequency noise wander; do
  [ -n "$frequency" ] || continue
  n=$((n + 1))
  echo "== $frequency samples per second, noise $noise mV, wander $wander mV"
  if [ "$frequency $noise $wander" = "250 0 0" ]; then
    folders=("$qtdb" "$edb")
  else
    copy "copy$n" "$frequency" "$noise" "$wander"
    folders=("$work/copy$n/$(basename "$qtdb")" "$work/copy$n/$(basename "$edb")")
  fi
  JOINT=${JOINT:-yes} "$root/bench/fiducials.sh" "$build" "${folders[@]}" 2>/dev/null |
    grep -E '^pooled +(ours|joint) |^pooled from'
  rm -rf "${work:?}/copy$n"
done <<<"$changes"
