#!/usr/bin/env bash
# How much the ST level of quiet leads moves over minutes, on the European
# ST-T excerpts and on ecgsynth --profile ambulatory records, measured the same
# way on both: stlog --method adaptive on each signal, the median deviation of
# each minute's normal beats outside the ST episodes of that signal (the
# excerpts' experts' episodes in RECORD.atr; the records' NAME.ste and
# NAME.stn), then per lead the SD of those minute medians and the moves from
# one minute to the next (median and largest). A minute counts with 30 such
# beats or more. Not a test: it prints figures; run by hand.
#
#   bench/minuteMedians.sh [BUILD_DIR [EDB_FOLDER]]
#
# SEEDS (default 1 to 8) and MINUTES (default 15, the excerpts' length) are
# the synthetic records'; ECGSYNTH another ecgsynth to make them (an older
# build, to compare); EDB=no leaves the excerpts out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchPrograms.sh"
build=$(cd "${1:-$root/build}" && pwd)
default_folder=$(shared_records edb)
stlog="$build/stlog/stlog"
stscore="$build/stscore/stscore"
ecgsynth="${ECGSYNTH:-$build/ecgsynth/ecgsynth}"
for tool in "$stlog" "$stscore" "$ecgsynth"; do
  [ -x "$tool" ] || { echo "bench: no $tool (build first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# lead NAME RECORD SIGNAL ANNOTATORS...: one line, the lead's figures in uV.
lead() {
  local name=$1 record=$2 signal=$3
  shift 3
  "$stlog" --method adaptive -r "$record" -a atr -s "$signal" --csv lead.csv
  : >spans
  for annotator in "$@"; do
    "$stscore" -r "$record" -a "$annotator" "$annotator" -s "$signal" -f 0 |
      awk '/^reference episodes/ { on = 1; getline; next } on && NF == 0 { exit }
           on && $1 ~ /^[0-9]+$/ { split($2, a, ":"); split($3, b, ":")
             print a[1] * 3600 + a[2] * 60 + a[3], b[1] * 3600 + b[2] * 60 + b[3] }' >>spans
  done
  local frequency
  frequency=$(awk 'NR == 1 { print $3; exit }' "$(find -L "${WFDB%%:*}" "${WFDB##*:}" -maxdepth 1 -name "$record.hea" | head -n 1)")
  awk -F, -v n=0 -v name="$name" -v fs="${frequency%%/*}" '
    FILENAME == ARGV[1] { split($0, f, " "); first[n] = f[1] + 0; last[n] = f[2] + 0; n++; next }
    FNR == 1 { for (i = 1; i <= NF; i++) column[$i] = i; next }
    $(column["type"]) == "N" && $(column["deviation_mV"]) != "" {
      t = $(column["beat_sample"]) / fs
      for (i = 0; i < n; i++) if (t >= first[i] && t < last[i]) next
      minute = int(t / 60); values[minute, count[minute]++] = $(column["deviation_mV"]) * 1000
      if (minute > top) top = minute
    }
    function median(m,   k, j, x, v) {
      for (k = 0; k < count[m]; k++) v[k] = values[m, k]
      for (k = 1; k < count[m]; k++) { x = v[k]; for (j = k - 1; j >= 0 && v[j] > x; j--) v[j + 1] = v[j]; v[j + 1] = x }
      return count[m] % 2 ? v[(count[m] - 1) / 2] : (v[count[m] / 2 - 1] + v[count[m] / 2]) / 2
    }
    END {
      kept = 0; moves = 0; largest = 0
      for (m = 0; m <= top; m++) {
        if (count[m] < 30) { have[m] = 0; continue }
        have[m] = 1; med[m] = median(m); sum += med[m]; kept++
        if (m > 0 && have[m - 1]) { d = med[m] - med[m - 1]; if (d < 0) d = -d; move[moves++] = d; if (d > largest) largest = d }
      }
      if (kept < 3) { printf "%-14s too few minutes outside episodes (%d)\n", name, kept; exit }
      mean = sum / kept
      for (m = 0; m <= top; m++) if (have[m]) squares += (med[m] - mean) ^ 2
      for (k = 1; k < moves; k++) { x = move[k]; for (j = k - 1; j >= 0 && move[j] > x; j--) move[j + 1] = move[j]; move[j + 1] = x }
      typical = moves % 2 ? move[(moves - 1) / 2] : (move[moves / 2 - 1] + move[moves / 2]) / 2
      printf "%-14s minutes %2d  SD %5.1f uV  moves median %5.1f largest %5.1f uV\n", name, kept, sqrt(squares / (kept - 1)), typical, largest
    }' spans lead.csv
}

if [ "${EDB:-yes}" != no ]; then
  folder=$(cd "${2:-$default_folder}" && pwd)
  cd "$work"
  export WFDB=".:$folder"
  echo "European ST-T excerpts ($folder):"
  for header in "$folder"/*.hea; do
    record=$(basename "$header" .hea)
    for signal in 0 1; do lead "$record/$signal" "$record" "$signal" atr; done
  done
fi
cd "$work"
export WFDB=.:.
echo "ecgsynth --profile ambulatory --minutes ${MINUTES:-15} ($ecgsynth):"
for seed in ${SEEDS:-$(seq 1 8)}; do
  "$ecgsynth" --profile ambulatory --minutes "${MINUTES:-15}" --seed "$seed" --record "s$seed" . >/dev/null
  annotators=(ste)
  [ -f "s$seed.stn" ] && annotators+=(stn)
  for signal in 0 1; do lead "seed $seed/$signal" "s$seed" "$signal" "${annotators[@]}"; done
done
