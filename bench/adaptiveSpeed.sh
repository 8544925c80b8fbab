#!/usr/bin/env bash
# How fast stlog --method adaptive measures a 24-hour ambulatory record, against
# --method stana on one signal (the goal: both signals, joint bounds, in no
# more time than that, and at most 16 MiB of peak memory). Prints the figures;
# it is not a test.
#
#   bench/adaptiveSpeed.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/. RUNS (default 5) is the timed runs of each
# command, alternating, of which the best counts; MINUTES (default 1440) the
# record's length.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
stlog="$build/stlog/stlog"
ecgsynth="$build/ecgsynth/ecgsynth"
[ -x "$stlog" ] || { echo "bench: no stlog at $stlog (build first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

minutes=${MINUTES:-1440}
"$ecgsynth" --profile ambulatory --minutes "$minutes" "$work/record" >/dev/null
export WFDB="$work/record"
cd "$work"
runs=${RUNS:-5}

names=(stana adaptive-0 adaptive-01 adaptive-01-per-signal adaptive-01-outputs)
declare -A label command best memory
label[stana]="--method stana, -s 0"
label[adaptive-0]="--method adaptive -s 0"
label[adaptive-01]="--method adaptive -s 0,1 (joint)"
label[adaptive-01-per-signal]="--method adaptive -s 0,1 --fiducials per-signal"
label[adaptive-01-outputs]="  the same joint, CSV, picture and episodes"
command[stana]="-u 0.1 -o 0.1 --hr 0 -s 0 --csv /dev/null"
command[adaptive-0]="--method adaptive -s 0 --csv /dev/null"
command[adaptive-01]="--method adaptive -s 0,1 --csv /dev/null"
command[adaptive-01-per-signal]="--method adaptive -s 0,1 --fiducials per-signal --csv /dev/null"
command[adaptive-01-outputs]="--method adaptive -s 0,1 --csv log.csv --svg log.svg --episodes ste"

# measure NAME: one run, keeping the best wall time in ms and the largest peak memory in KB.
measure() {
  local name=$1
  # shellcheck disable=SC2086 # the settings are words
  /usr/bin/time -f '%e %M' -o "$work/time" "$stlog" -r 100 -a atr ${command[$name]} >/dev/null 2>&1
  local seconds kilobytes ms
  read -r seconds kilobytes <"$work/time"
  ms=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 }')
  if [ -z "${best[$name]:-}" ] || [ "$ms" -lt "${best[$name]}" ]; then best[$name]=$ms; fi
  if [ -z "${memory[$name]:-}" ] || [ "$kilobytes" -gt "${memory[$name]}" ]; then
    memory[$name]=$kilobytes
  fi
}
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do measure "$name"; done
done

echo "$minutes minutes of ecgsynth --profile ambulatory, $(($(wc -l <log.csv) - 1)) rows (best of $runs)"
printf '%-52s %8s %9s %10s\n' run ms "/ stana" "peak MiB"
for name in "${names[@]}"; do
  printf '%-52s %8d %9.2f %10.1f\n' "${label[$name]}" "${best[$name]}" \
    "$(awk -v a="${best[$name]}" -v s="${best[stana]}" 'BEGIN { print a / s }')" \
    "$(awk -v k="${memory[$name]}" 'BEGIN { print k / 1024 }')"
done
