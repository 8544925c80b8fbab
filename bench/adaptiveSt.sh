#!/usr/bin/env bash
# The goals of stlog --method adaptive, measured and printed (not a test):
#   1. ST episodes on European ST-T Database excerpts, both signals pooled,
#      scored with stscore from each record's start and from 5:00 on:
#      episode Se and +P at least 85 % each (bench/edbEpisodes.sh); and
#      1b. the same on ecgsynth --profile ambulatory records against their
#      planted episodes, whole and as excerpts that begin inside an episode
#      (bench/ambulatoryEpisodes.sh): the development set, with a truth.
#   2. On ecgsynth --profile ambulatory at --noise 0.02: the deviation's error
#      against the truth file, mean within 5 uV and SD within 10 uV; the J
#      sample within 8 ms of the truth in 95 % of the beats.
#   3. A 24-hour record (ecgsynth --minutes 1440): the adaptive method in at
#      most 3 times the time of --method stana, and peak memory with CSV and
#      picture at most 16 MB (/usr/bin/time -v), both methods.
#
#   bench/adaptiveSt.sh [BUILD_DIR [EDB_FOLDER]]
#
# BUILD_DIR defaults to build/, EDB_FOLDER to ../shared/records/edb (part 1 is
# skipped when it is missing). SEEDS (default 1 to 20) are the ambulatory
# records' seeds of part 2, EPISODE_SEEDS (default 101 to 120) those of 1b; RUNS (default 3) the timed runs of each method, alternating.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
edb=${2:-}
if [ -z "$edb" ]; then
  for candidate in "$root/../shared/records/edb" "$root/../../shared/records/edb"; do
    [ -d "$candidate" ] && edb=$candidate && break
  done
fi
stlog="$build/stlog/stlog"
ecgsynth="$build/ecgsynth/ecgsynth"
[ -x "$stlog" ] || { echo "bench: no stlog at $stlog (build first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== 1. European ST-T Database excerpts: episodes (stscore)"
if [ -n "$edb" ] && [ -d "$edb" ]; then
  # record first: the estimate meant for excerpts (edbEpisodes.sh's default);
  # start, the database's own convention, which an excerpt cannot follow.
  for reference in record start; do
    echo "-- --reference $reference"
    "$root/bench/edbEpisodes.sh" "$build" "$edb" --reference "$reference" | grep '^pooled'
  done
else
  echo "bench: no European ST-T Database folder: skipped"
fi

echo
echo "== 1b. ecgsynth --profile ambulatory --noise 0.02: planted episodes (stscore), the development set"
if "$ecgsynth" --help 2>/dev/null | grep -q -- '--profile'; then
  for reference in record start; do
    echo "-- --reference $reference"
    SEEDS="${EPISODE_SEEDS:-$(seq 101 120)}" "$root/bench/ambulatoryEpisodes.sh" "$build" --reference "$reference"
  done
else
  echo "bench: ecgsynth has no --profile ambulatory: skipped"
fi

echo
echo "== 2. ecgsynth --profile ambulatory --noise 0.02: against the truth"
if "$ecgsynth" --help 2>/dev/null | grep -q -- '--profile'; then
  for seed in ${SEEDS:-$(seq 1 20)}; do
    folder="$work/ambulatory$seed"
    "$ecgsynth" --profile ambulatory --noise 0.02 --seed "$seed" "$folder" >/dev/null
    for signal in 0 1; do
      WFDB="$folder" "$stlog" --method adaptive -r 100 -a atr -s "$signal" --csv "$work/amb.csv"
      # Normal beats with a measurement, joined with the truth of the same
      # annotation and signal; the truth's ST point is the one the log used.
      awk -F, -v signal="$signal" -v seed="$seed" -v pooled="$work/pooled" '
        FILENAME == ARGV[1] { if (FNR > 1 && $3 == signal && $2 == "N") { j[$1] = $5; st60[$1] = $7; st80[$1] = $8 } next }
        # The log read by its header: its columns are named.
        FNR == 1 { for (c = 1; c <= NF; c++) col[$c] = c; next }
        $col["deviation_mV"] == "" || !($col["beat_sample"] in j) || $col["average"] != "entered" { next }
        {
          beat = $col["beat_sample"]; jAt = $col["j_sample"]
          offsetMs = ($col["st_sample"] - jAt) * 4
          want = offsetMs >= 70 ? st80[beat] : st60[beat]
          e = ($col["deviation_mV"] - want) * 1000; n++; sum += e; squares += e * e
          if ((jAt - j[beat]) * 4 <= 8 && (jAt - j[beat]) * 4 >= -8) within++
        }
        END {
          mean = sum / n; sd = sqrt(squares / n - mean * mean)
          printf "seed %s signal %s: %d beats, deviation error mean %+.1f uV SD %.1f uV, J within 8 ms %.1f %%\n",
            seed, signal, n, mean, sd, 100 * within / n
          printf "%d %.9f %.9f %d\n", n, sum, squares, within >> pooled
        }' "$folder/100.truth.csv" "$work/amb.csv"
    done
  done
  awk '{ n += $1; sum += $2; squares += $3; within += $4; leads++ }
    END { mean = sum / n
      printf "pooled over %d leads: %d beats, deviation error mean %+.1f uV SD %.1f uV, J within 8 ms %.1f %%\n",
        leads, n, mean, sqrt(squares / n - mean * mean), 100 * within / n }' "$work/pooled"
else
  echo "bench: ecgsynth has no --profile ambulatory: skipped"
fi

echo
echo "== 3. 24 hours (ecgsynth --minutes 1440): time and peak memory, CSV and picture"
day="$work/day"
"$ecgsynth" --minutes 1440 "$day" >/dev/null
export WFDB="$day"
cd "$work"
runs=${RUNS:-3}
# best_of NAME COMMAND...: the best wall time in ms of $runs runs, and the peak memory in KB.
declare -A best memory
measure() {
  local name=$1; shift
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null
  read -r seconds kilobytes <"$work/time"
  local ms
  ms=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 }')
  if [ -z "${best[$name]:-}" ] || [ "$ms" -lt "${best[$name]}" ]; then best[$name]=$ms; fi
  if [ -z "${memory[$name]:-}" ] || [ "$kilobytes" -gt "${memory[$name]}" ]; then memory[$name]=$kilobytes; fi
}
for _ in $(seq "$runs"); do
  measure stana "$stlog" -r 100 -a atr -u 0.1 -o 0.1 --hr 75 --csv stana.csv --svg stana.svg
  measure adaptive "$stlog" --method adaptive -r 100 -a atr --csv adaptive.csv --svg adaptive.svg --episodes ep
done
printf '%-36s %10s %12s\n' "run (best of $runs)" "ms" "peak MB"
for name in stana adaptive; do
  printf '%-36s %10d %12.1f\n' "--method $name, CSV and picture" "${best[$name]}" \
    "$(awk -v k="${memory[$name]}" 'BEGIN { print k / 1024 }')"
done
for name in stana adaptive; do
  settings=(-u 0.1 -o 0.1 --hr 75)
  [ "$name" = adaptive ] && settings=(--method adaptive)
  /usr/bin/time -f '%M' -o "$work/time" "$stlog" -r 100 -a atr "${settings[@]}" --csv "$name.csv" >/dev/null
  printf '%-36s %10s %12.1f\n' "--method $name, CSV only" "" "$(awk '{ print $1 / 1024 }' "$work/time")"
done
echo "adaptive / stana time: $(awk -v a="${best[adaptive]}" -v s="${best[stana]}" 'BEGIN { printf "%.2f", a / s }') (goal: at most 3)"
echo "beats: $(($(wc -l <adaptive.csv) - 1)); CSV $(wc -c <adaptive.csv) bytes, picture $(wc -c <adaptive.svg) bytes"
