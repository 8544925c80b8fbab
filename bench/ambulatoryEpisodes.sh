#!/usr/bin/env bash
# ST episodes of stlog --method adaptive against the planted episodes of
# ecgsynth --profile ambulatory records (NAME.ste), both signals pooled and
# scored with stscore: whole records from the start and from 5:00, and
# excerpts that begin inside an episode (stlog -f at the middle of each
# planted episode, scored from there), the way an excerpt of a longer record
# or a recording started during pain begins. The false episodes (those not
# right against NAME.ste) are split by what the truth file says is under way
# in their signal over most of their beats: a rate-related ST change, an axis
# shift, a T-wave change, or none of them (drift, noise, artefacts); "stn" says
# how many of all of them are right against NAME.stn, the ST episodes that are
# not ischaemia. Not a test: it prints figures.
# This is the development set of the method: it has a truth, unlike the
# database excerpts, and many seeds.
#
#   bench/ambulatoryEpisodes.sh [BUILD_DIR [STLOG_OPTIONS...]]
#
# SEEDS (default 101 to 120) are the records' seeds, NOISE (default 0.02) their
# noise in mV. Extra options go to every stlog run (e.g. --reference record).
# AT_ONCE=yes measures both signals in one run (-s 0,1, the QRS bounds found
# from both), the whole record and each excerpt, scoring each signal out of
# the one episode file.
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
# false KEY SIGNAL: the false episodes of stscore's report against ste
# (report.ste), each by the event under way over most of its beats, and how
# many of them are right against stn (the same episodes' rows in report.stn).
testRows() {
  awk '/^test episodes/ { on = 1; getline; next } on && NF == 0 { exit } on { print $2, $3, $6 }' "$1"
}
false() {
  local kind
  # Both reports list the same test episodes in the same order.
  paste -d ' ' <(testRows report.ste) <(testRows report.stn) |
    awk '$3 == "no" { split($1, a, ":"); split($2, b, ":")
      printf "%.0f %.0f %s\n", (a[1] * 3600 + a[2] * 60 + a[3]) * 250, (b[1] * 3600 + b[2] * 60 + b[3]) * 250, $6 }' >false
  while read -r kind; do
    sum[$1.false.$kind]=$(( ${sum[$1.false.$kind]:-0} + 1 ))
  done < <(awk -F, -v signal="$2" -v n=0 '
    FILENAME == ARGV[1] { split($0, f, " "); first[n] = f[1] + 0; last[n] = f[2] + 0; n++; next }
    FNR > 1 && $3 == signal { for (i = 0; i < n; i++) if ($1 >= first[i] && $1 < last[i]) count[i, $9]++ }
    END {
      split("rate axis t_wave", names, " ")
      for (i = 0; i < n; i++) {
        best = "none"; most = 0
        for (j = 1; j <= 3; j++) if (count[i, names[j]] > most) { most = count[i, names[j]]; best = names[j] }
        print best
      }
    }' false 100.truth.csv)
  sum[$1.stn]=$(( ${sum[$1.stn]:-0} + $(awk '$3 == "yes:" { n++ } END { print n + 0 }' false) ))
}
percent() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.0f %%", 100 * a / b }'; }
seconds() { awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }' <<<"$1"; }

for seed in ${SEEDS:-$(seq 101 120)}; do
  "$ecgsynth" --profile ambulatory --noise "${NOISE:-0.02}" --seed "$seed" . >/dev/null
  measured=()  # the signals of an excerpt's run: the one scored, or both
  if [ "${AT_ONCE:-no}" = yes ]; then
    "$stlog" --method adaptive -r 100 -a atr -s 0,1 --episodes t --csv /dev/null "$@"
    cp 100.t 100.t0
    cp 100.t 100.t1
  fi
  for signal in 0 1; do
    if [ "${AT_ONCE:-no}" = yes ]; then
      measured=("-s" "0,1")
    else
      measured=("-s" "$signal")
      "$stlog" --method adaptive -r 100 -a atr -s "$signal" --episodes "t$signal" --csv /dev/null "$@"
    fi
    for from in 0 5:00; do
      key=$([ "$from" = 0 ] && echo start || echo five)
      "$stscore" -r 100 -a ste "t$signal" -s "$signal" -f "$from" >report.ste
      "$stscore" -r 100 -a stn "t$signal" -s "$signal" -f "$from" >report.stn
      add "$key" "$(tail -n 1 report.ste)"
      false "$key" "$signal"
    done
    # The planted episodes' onsets and ends, from stscore's table of them.
    "$stscore" -r 100 -a ste "t$signal" -s "$signal" -f 0 |
      awk '/^reference episodes/ { on = 1; getline; next } on && NF == 0 { exit } on { print $2, $3 }' >episodes
    while read -r onset end; do
      from=$(awk -v a="$(seconds "$onset")" -v b="$(seconds "$end")" 'BEGIN { printf "%.3f", (a + b) / 2 }')
      "$stlog" --method adaptive -r 100 -a atr "${measured[@]}" -f "$from" --episodes "x$signal" \
        --csv /dev/null "$@"
      "$stscore" -r 100 -a ste "x$signal" -s "$signal" -f "$from" >report.ste
      "$stscore" -r 100 -a stn "x$signal" -s "$signal" -f "$from" >report.stn
      add excerpt "$(tail -n 1 report.ste)"
      false excerpt "$signal"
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
  printf '  false episodes %s: on rate-related %s, axis shift %s, T-wave change %s, none %s; %s of them ST episodes of stn\n' \
    "$(( ${sum[$key.pAll]} - ${sum[$key.pDone]} ))" "${sum[$key.false.rate]:-0}" "${sum[$key.false.axis]:-0}" \
    "${sum[$key.false.t_wave]:-0}" "${sum[$key.false.none]:-0}" "${sum[$key.stn]:-0}"
done
