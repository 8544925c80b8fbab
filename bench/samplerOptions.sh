#!/usr/bin/env bash
# Our rdsamp against what WFDB's own sampler printed for the same calls: runs
# each call of an expected-output folder's INDEX.tsv (the opt-* ones, the
# sampler's options beyond the screener's, unless --all) and prints whether
# the first 300 lines match byte for byte, and where they first differ. Not a
# test: the tests make fixtures of their own; this checks our reading of the
# sampler's formats on the real records those files came from.
#
#   bench/samplerOptions.sh [--all] [BUILD_DIR [LAYOUTS_DIR]]
# BUILD_DIR defaults to build/, LAYOUTS_DIR to ../shared/records/layouts
# beside the clone (the records, with the expected outputs in expected/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pattern='opt-*'
if [ "${1:-}" = --all ]; then pattern='*'; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
layouts=$(cd "${2:-$root/../shared/records/layouts}" && pwd)
rdsamp="$build/rdsamp/rdsamp"
[ -x "$rdsamp" ] || { echo "samplerOptions: no rdsamp at $rdsamp (build first)" >&2; exit 1; }
[ -f "$layouts/expected/INDEX.tsv" ] ||
  { echo "samplerOptions: no $layouts/expected/INDEX.tsv" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
matched=0 total=0
cd "$layouts"
while IFS=$'\t' read -r name call; do
  # shellcheck disable=SC2053  # the pattern is a glob on purpose
  [[ $name == $pattern ]] || continue
  total=$((total + 1))
  # The call as it was run, its note after three blanks left off; the
  # expected outputs hold at most the first 300 lines.
  command=${call%%   (*}
  status=0
  WFDB=.:041s:p000878:.. eval "\"\$rdsamp\" ${command#rdsamp }" 2>"$work/err" |
    head -n 300 >"$work/out" || status=$?
  if cmp -s "$work/out" "expected/$name.txt"; then
    matched=$((matched + 1))
    printf 'match    %-20s %s\n' "$name" "$command"
  else
    line=$(cmp "$work/out" "expected/$name.txt" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
    printf 'DIFFERS  %-20s %s (first at line %s; %s)\n' "$name" "$command" "${line:-?}" \
      "$(head -n 1 "$work/err")"
  fi
  : "$status"
done <expected/INDEX.tsv
echo "samplerOptions: $matched of $total calls match WFDB's sampler byte for byte"
