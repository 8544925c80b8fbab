#!/usr/bin/env bash
# Where stlog --method adaptive puts the QRS onset and end (J), and the ST
# deviation it reads there, against a cardiologist's marks (RECORD.q1c) on the
# QT Database records and the European ST-T excerpts, next to the database's
# delineator on signal 0, signal 1 and both (pu0, pu1, pu) and a second
# cardiologist (q2c); then the excerpts' ST episodes (bench/edbEpisodes.sh).
# Not a test: it prints figures, per record and pooled, and the goals:
# J and onset MAE at most 10 ms and SD at most 12 ms; at most 8 % of leads
# with a median ST error beyond 25 uV; episodes from the start Se and +P at
# least 85 % each. docs/adaptive-st.md, "Against cardiologists' marks", gives
# the rules.
#
#   bench/fiducials.sh [BUILD_DIR [QTDB_FOLDER [EDB_FOLDER [STLOG_OPTIONS...]]]]
#
# BUILD_DIR defaults to build/, the folders to ../shared/records/qtdb and
# ../shared/records/edb. STLOG_OPTIONS (the arguments after the folders, and
# the words of the environment variable STLOG_OPTIONS before them) go to
# every stlog run, the episodes' too: --fiducials per-signal, --average 8.
# JOINT=auto (default) also runs each record on all its signals at once
# (-s 0,1) when this stlog takes that, JOINT=no never, JOINT=yes always.
# JOBS (default 4) records run at a time. RECORDS (names, e.g. "sel30 sel32")
# scores those records alone, such as one source database's (the folders'
# README.md list them); the excerpts' episodes are always all of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchPrograms.sh"
build=$(cd "${1:-$root/build}" && pwd)
qtdb=$(cd "${2:-$(shared_records qtdb)}" && pwd)
edb=$(cd "${3:-$(shared_records edb)}" && pwd)
shift $(( $# >= 3 ? 3 : $# ))
# shellcheck disable=SC2206
options=(${STLOG_OPTIONS:-} "$@")
stlog="$build/stlog/stlog"
score="$build/bench/fiducialscore"
[ -x "$stlog" ] || { echo "bench: no stlog at $stlog (build first)" >&2; exit 1; }
[ -x "$score" ] || { echo "bench: no fiducialscore at $score (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WFDB="$qtdb $edb"

records=()
if [ -n "${RECORDS:-}" ]; then
  # shellcheck disable=SC2206 # the names are words
  records=($RECORDS)
else
  for folder in "$qtdb" "$edb"; do
    for marks in "$folder"/*.q1c; do records+=("$(basename "$marks" .q1c)"); done
  done
fi

# The beats: the reference beats, or where a record has none the delineator's
# on signal 0. Not pu: it holds each beat twice, once a channel, a few samples
# apart, and stlog would log every beat twice.
beats_of() { if [ -f "$qtdb/$1.atr" ] || [ -f "$edb/$1.atr" ]; then echo atr; else echo pu0; fi; }

joint=${JOINT:-auto}
if [ "$joint" = auto ]; then
  first=${records[0]}
  if "$stlog" --method adaptive -r "$first" -a "$(beats_of "$first")" -s 0,1 -t 0:20 \
      --csv "$work/probe.csv" "${options[@]}" 2>/dev/null &&
      head -n 1 "$work/probe.csv" | tr , '\n' | grep -qx signal; then
    joint=yes
  else
    joint=no
  fi
fi

run_record() {  # run_record RECORD: its logs in $work
  local record=$1 beats header signals list=""
  beats=$(beats_of "$record")
  header=$( [ -f "$qtdb/$record.hea" ] && echo "$qtdb/$record.hea" || echo "$edb/$record.hea")
  signals=$(awk 'NR == 1 { print $2; exit }' "$header")
  for ((s = 0; s < signals; s++)); do
    "$stlog" --method adaptive -r "$record" -a "$beats" -s "$s" --csv "$work/$record.s$s.csv" \
      "${options[@]}"
    list+="${list:+,}$s"
  done
  if [ "$joint" = yes ]; then
    "$stlog" --method adaptive -r "$record" -a "$beats" -s "$list" --csv "$work/$record.joint.csv" \
      "${options[@]}"
  fi
}

echo "== QRS onset and end against the cardiologist (q1c), ${#records[@]} records;" \
  "stlog options: ${options[*]:-(none)}; joint run: $joint"
jobs=${JOBS:-4}
failed=0
for record in "${records[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || failed=1; done
  run_record "$record" 2>"$work/$record.err" &
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=1; done
for record in "${records[@]}"; do
  # stlog's warnings (a lead hardly measured) are figures too; its failures end the bench.
  sed "s/^/$record: /" "$work/$record.err" >&2
done
[ "$failed" = 0 ] || { echo "bench: a stlog run failed" >&2; exit 1; }

score_options=()
[ "$joint" = yes ] && score_options+=(--joint)
"$score" --logs "$work" "${score_options[@]}" "${records[@]}"

echo
echo "== ST episodes of the European ST-T excerpts (bench/edbEpisodes.sh)"
# With both signals measured at once, the episodes as that run finds them.
episodes=$(AT_ONCE=$joint "$root/bench/edbEpisodes.sh" "$build" "$edb" "${options[@]}")
echo "$episodes"
# "pooled from the start      episode Se 9/10 (90 %)  +P 9/10 (90 %), ..."
awk '/^pooled from the start/ {
    split($0, a, "Se "); split(a[2], se, /[\/ ]/); split($0, b, "\\+P "); split(b[2], p, /[\/ ]/)
    met = se[1] * 100 >= 85 * se[2] && p[1] * 100 >= 85 * p[2]
    printf "goal episodes from the start Se and +P >= 85 %%: Se %s/%s +P %s/%s: %s\n",
      se[1], se[2], p[1], p[2], met ? "met" : "not met"
  }' <<<"$episodes"
