#!/usr/bin/env bash
# ST episodes of stlog --method adaptive against the experts' episodes on a
# folder of European ST-T Database records (both signals of each), pooled and
# scored with stscore from the start of each record and from 5 minutes on.
# Not a test: it prints figures. Goals: episode Se and +P at least 85 % each.
#
#   bench/edbEpisodes.sh [BUILD_DIR [RECORD_FOLDER [STLOG_OPTIONS...]]]
#
# BUILD_DIR defaults to build/, RECORD_FOLDER to ../shared/records/edb. The
# expert episodes are RECORD.atr; each record's beats come from it too
# (-a atr). Every run takes --reference record: these records are excerpts of
# longer records, whose experts' reference level (the parent's first 30 s)
# the excerpt does not hold, and some begin inside an episode (see
# docs/adaptive-st.md, step 10). Extra options go to every stlog run after it
# and override it (e.g. --reference start, --reference 0). AT_ONCE=yes measures
# both signals of a record in one run (-s all, the QRS bounds found from both),
# scoring each signal out of the one episode file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchPrograms.sh"
build=$(cd "${1:-$root/build}" && pwd)
default_folder=$(shared_records edb)
folder=$(cd "${2:-$default_folder}" && pwd)
shift $(( $# >= 2 ? 2 : $# ))
stlog="$build/stlog/stlog"
stscore="$build/stscore/stscore"
[ -x "$stlog" ] || { echo "bench: no stlog at $stlog (build first)" >&2; exit 1; }
[ -x "$stscore" ] || { echo "bench: no stscore at $stscore (build first)" >&2; exit 1; }

# --reference record unless the options given name a reference of their own
# (stlog takes each option once).
reference=(--reference record)
for option in "$@"; do
  case $option in --reference | --reference=*) reference=() ;; esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export WFDB=".:$folder"

# The last line of stscore: "episode Se 9/10 +P 9/11, duration Se ... s +P ... s".
declare -A sum
add() {  # add KEY LINE
  local se sp
  se=$(sed -E 's/^episode Se ([0-9]+)\/([0-9]+) \+P ([0-9]+)\/([0-9]+),.*/\1 \2 \3 \4/' <<<"$2")
  read -r a b c d <<<"$se"
  sum[$1.seDone]=$(( ${sum[$1.seDone]:-0} + a )); sum[$1.seAll]=$(( ${sum[$1.seAll]:-0} + b ))
  sum[$1.pDone]=$(( ${sum[$1.pDone]:-0} + c )); sum[$1.pAll]=$(( ${sum[$1.pAll]:-0} + d ))
  # The durations in ms (their three decimals without the point).
  local e f g h
  read -r e f g h <<<"$(sed -E 's/.*duration Se ([0-9.]+)\/([0-9.]+) s \+P ([0-9.]+)\/([0-9.]+) s$/\1 \2 \3 \4/; s/\.//g' <<<"$2")"
  sum[$1.dSeDone]=$(( ${sum[$1.dSeDone]:-0} + 10#$e )); sum[$1.dSeAll]=$(( ${sum[$1.dSeAll]:-0} + 10#$f ))
  sum[$1.dPDone]=$(( ${sum[$1.dPDone]:-0} + 10#$g )); sum[$1.dPAll]=$(( ${sum[$1.dPAll]:-0} + 10#$h ))
}
percent() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.0f %%", 100 * a / b }'; }

printf '%-10s %-6s %-44s %-44s\n' record signal "from the start" "from 5:00"
for header in "$folder"/*.hea; do
  record=$(basename "$header" .hea)
  [ -f "$folder/$record.atr" ] || continue
  signals=$(awk 'NR == 1 { print $2; exit }' "$header")
  if [ "${AT_ONCE:-no}" = yes ]; then
    "$stlog" --method adaptive -r "$record" -a atr -s all --episodes st --csv /dev/null "${reference[@]}" "$@"
    for ((s = 0; s < signals; s++)); do cp "$record.st" "$record.st$s"; done
  fi
  for ((s = 0; s < signals; s++)); do
    if [ "${AT_ONCE:-no}" != yes ]; then
      "$stlog" --method adaptive -r "$record" -a atr -s "$s" --episodes "st$s" --csv /dev/null "${reference[@]}" "$@"
    fi
    start=$("$stscore" -r "$record" -a atr "st$s" -s "$s" -f 0 | tail -n 1)
    five=$("$stscore" -r "$record" -a atr "st$s" -s "$s" | tail -n 1)
    add start "$start"
    add five "$five"
    printf '%-10s %-6s %-44s %-44s\n' "$record" "$s" "${start%%,*}" "${five%%,*}"
  done
done
echo
for key in start five; do
  name=$([ "$key" = start ] && echo "from the start" || echo "from 5:00")
  printf 'pooled %-15s episode Se %s/%s (%s)  +P %s/%s (%s), duration Se %s +P %s\n' "$name" \
    "${sum[$key.seDone]}" "${sum[$key.seAll]}" "$(percent "${sum[$key.seDone]}" "${sum[$key.seAll]}")" \
    "${sum[$key.pDone]}" "${sum[$key.pAll]}" "$(percent "${sum[$key.pDone]}" "${sum[$key.pAll]}")" \
    "$(percent "${sum[$key.dSeDone]}" "${sum[$key.dSeAll]}")" "$(percent "${sum[$key.dPDone]}" "${sum[$key.dPAll]}")"
done
