#!/usr/bin/env bash
# Whether the QRS onset, J and the ST deviation hold against the
# cardiologists' marks when the same records come at other sampling
# frequencies: bench/fiducials.sh on copies of its 46 records resampled by
# bench/perturbRecord.cpp (cubic interpolation, every annotation file moved
# with the signals: the beats, both cardiologists' marks, the delineator's).
# Every rule of the method is in seconds, so the figures should stay near
# those of the originals; a rule counted in samples would move them. Not a
# test: it prints the pooled lines of each rate.
#
#   bench/fiducialRates.sh [BUILD_DIR [QTDB_FOLDER [EDB_FOLDER]]]
#
# BUILD_DIR defaults to build/, the folders to ../shared/records/qtdb and
# ../shared/records/edb. RATES (default "250 128 360 500 1000") the copies'
# samples per second, 250 the originals' own. JOINT and JOBS go on to
# bench/fiducials.sh (JOINT defaults to yes here).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchPrograms.sh"
build=$(cd "${1:-$root/build}" && pwd)
find_folder() {  # find_folder NAME: ../shared/records/NAME from the worktree or its parent
  for candidate in "$root/../shared/records/$1" "$root/../../shared/records/$1"; do
    [ -d "$candidate" ] && { echo "$candidate"; return; }
  done
  echo "$root/../shared/records/$1"
}
qtdb=$(cd "${2:-$(find_folder qtdb)}" && pwd)
edb=$(cd "${3:-$(find_folder edb)}" && pwd)
perturbRecord=$(bench_program "$build" perturbrecord)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# copy RATE: every marked record of both folders at RATE, with its annotation files.
copy() {
  local rate=$1 source folder marks record annotator
  for source in "$qtdb" "$edb"; do
    folder="$work/$rate/$(basename "$source")"
    mkdir -p "$folder"
    for marks in "$source"/*.q1c; do
      record=$(basename "$marks" .q1c)
      for annotator in atr q1c q2c pu0 pu1 pu; do
        [ -f "$source/$record.$annotator" ] || continue
        # Each run writes the record again, the same at every run: noise 0, wander 0.
        "$perturbRecord" "$source" "$record" "$annotator" "$folder" "$rate" 0 0 1 >/dev/null
      done &
    done
    wait
  done
}

for rate in ${RATES:-250 128 360 500 1000}; do
  echo "== $rate samples per second"
  if [ "$rate" = 250 ]; then
    folders=("$qtdb" "$edb")
  else
    copy "$rate"
    folders=("$work/$rate/$(basename "$qtdb")" "$work/$rate/$(basename "$edb")")
  fi
  JOINT=${JOINT:-yes} "$root/bench/fiducials.sh" "$build" "${folders[@]}" 2>/dev/null |
    grep -E '^pooled +(ours|joint) |^pooled from'
  rm -rf "${work:?}/$rate"
done
