#!/usr/bin/env bash
# Time and peak memory of ecgsynth writing a 24-hour record with each profile
# (the goals: the ambulatory one in under 10 s; both within 64 MB).
#
#   bench/ecgsynth.sh [BUILD_DIR [MINUTES]]
#
# BUILD_DIR defaults to build/, MINUTES to 1440. Peak memory is the maximum
# resident set size that /usr/bin/time -v reports; RUNS sets the number of
# runs per profile (3), of which the fastest is shown with its memory.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
minutes=${2:-1440}
runs=${RUNS:-3}
if [ ! -x /usr/bin/time ]; then
  echo "bench/ecgsynth.sh: needs /usr/bin/time (Debian package time)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "ecgsynth --minutes $minutes, fastest of $runs runs"
printf '%-12s %10s %12s %12s %14s\n' "profile" "seconds" "peak MB" "beats" "files MB"
for profile in demo ambulatory; do
  best="" best_kb=""
  for _ in $(seq "$runs"); do
    rm -rf "$work/out"
    /usr/bin/time -v -o "$work/time.txt" \
      "$build/ecgsynth/ecgsynth" --profile "$profile" --minutes "$minutes" "$work/out" >"$work/summary.txt"
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/time.txt")
    kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$seconds best_kb=$kb
    fi
  done
  beats=$(sed -n 's/.* \([0-9]*\) beats.*/\1/p' "$work/summary.txt")
  size=$(du -sk "$work/out" | awk '{ printf "%.1f", $1 / 1024 }')
  printf '%-12s %10s %12s %12s %14s\n' "$profile" "$best" "$(awk -v k="$best_kb" 'BEGIN { printf "%.1f", k / 1024 }')" "$beats" "$size"
done
