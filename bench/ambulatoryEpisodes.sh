#!/usr/bin/env bash
# ST episodes of stlog --method adaptive against the planted episodes of
# ecgsynth --profile ambulatory records (NAME.ste), both signals pooled and
# scored with stscore: whole records from the start and from 5:00, and
# excerpts that begin inside an episode (stlog -f at the middle of each
# planted episode, scored from there), the way an excerpt of a longer record
# or a recording started during pain begins. Not a test: it prints figures.
# This is the development set of the method: it has a truth, unlike the
# database excerpts, and many seeds.
#
#   bench/ambulatoryEpisodes.sh [BUILD_DIR [STLOG_OPTIONS...]]
#
# SEEDS (default 101 to 120) are the records' seeds, NOISE (default 0.02) their
# noise in mV. Extra options go to every stlog run (e.g. --reference record).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift $(( $# >= 1 ? 1 : 0 ))
stlog="$build/stlog/stlog"
stscore="$build/stscore/stscore"
ecgsynth="$build/ecgsynth/ecgsynth"
for tool in "$stlog" "$stscore" "$ecgsynth"; do
  [ -x "$tool" ] || { echo "bench: no $tool (build first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export WFDB=.

declare -A sum
add() {  # add KEY LINE: sums stscore's last line
  local a b c d
  read -r a b c d <<<"$(sed -E 's/^episode Se ([0-9]+)\/([0-9]+) \+P ([0-9]+)\/([0-9]+),.*/\1 \2 \3 \4/' <<<"$2")"
  sum[$1.seDone]=$(( ${sum[$1.seDone]:-0} + a )); sum[$1.seAll]=$(( ${sum[$1.seAll]:-0} + b ))
  sum[$1.pDone]=$(( ${sum[$1.pDone]:-0} + c )); sum[$1.pAll]=$(( ${sum[$1.pAll]:-0} + d ))
  # The durations in ms (their three decimals without the point).
  local e f g h
  read -r e f g h <<<"$(sed -E 's/.*duration Se ([0-9.]+)\/([0-9.]+) s \+P ([0-9.]+)\/([0-9.]+) s$/\1 \2 \3 \4/; s/\.//g' <<<"$2")"
  sum[$1.dSeDone]=$(( ${sum[$1.dSeDone]:-0} + 10#$e )); sum[$1.dSeAll]=$(( ${sum[$1.dSeAll]:-0} + 10#$f ))
  sum[$1.dPDone]=$(( ${sum[$1.dPDone]:-0} + 10#$g )); sum[$1.dPAll]=$(( ${sum[$1.dPAll]:-0} + 10#$h ))
}
percent() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.0f %%", 100 * a / b }'; }
seconds() { awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }' <<<"$1"; }

for seed in ${SEEDS:-$(seq 101 120)}; do
  "$ecgsynth" --profile ambulatory --noise "${NOISE:-0.02}" --seed "$seed" . >/dev/null
  for signal in 0 1; do
    "$stlog" --method adaptive -r 100 -a atr -s "$signal" --episodes "t$signal" --csv /dev/null "$@"
    add start "$("$stscore" -r 100 -a ste "t$signal" -s "$signal" -f 0 | tail -n 1)"
    add five "$("$stscore" -r 100 -a ste "t$signal" -s "$signal" | tail -n 1)"
    # The planted episodes' onsets and ends, from stscore's table of them.
    "$stscore" -r 100 -a ste "t$signal" -s "$signal" -f 0 |
      awk '/^reference episodes/ { on = 1; getline; next } on && NF == 0 { exit } on { print $2, $3 }' >episodes
    while read -r onset end; do
      from=$(awk -v a="$(seconds "$onset")" -v b="$(seconds "$end")" 'BEGIN { printf "%.3f", (a + b) / 2 }')
      "$stlog" --method adaptive -r 100 -a atr -s "$signal" -f "$from" --episodes "x$signal" --csv /dev/null "$@"
      add excerpt "$("$stscore" -r 100 -a ste "x$signal" -s "$signal" -f "$from" | tail -n 1)"
    done <episodes
  done
done
for key in start five excerpt; do
  case $key in
    start) name="from the start" ;;
    five) name="from 5:00" ;;
    excerpt) name="excerpts" ;;
  esac
  printf 'ambulatory %-15s episode Se %s/%s (%s)  +P %s/%s (%s), duration Se %s +P %s\n' "$name" \
    "${sum[$key.seDone]}" "${sum[$key.seAll]}" "$(percent "${sum[$key.seDone]}" "${sum[$key.seAll]}")" \
    "${sum[$key.pDone]}" "${sum[$key.pAll]}" "$(percent "${sum[$key.pDone]}" "${sum[$key.pAll]}")" \
    "$(percent "${sum[$key.dSeDone]}" "${sum[$key.dSeAll]}")" "$(percent "${sum[$key.dPDone]}" "${sum[$key.dPAll]}")"
done
