# Sourced by the benchmark scripts.
#
# bench_program BUILD TARGET prints the path of the bench program TARGET
# (bench/CMakeLists.txt) in the build folder BUILD, built there first: the
# bench programs are targets only with -DSTANA_BUILD_BENCH=ON, which this
# turns on in that build when it is off.
#
# shared_records NAME prints the folder ../shared/records/NAME beside the
# checkout, or else beside its parent folder.
bench_program() {
  local build=$1 target=$2
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if ! grep -q '^STANA_BUILD_BENCH:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$root" -B "$build" -DSTANA_BUILD_BENCH=ON >/dev/null ||
      { echo "bench: cannot configure $build with STANA_BUILD_BENCH=ON" >&2; return 1; }
  fi
  cmake --build "$build" --target "$target" >/dev/null ||
    { echo "bench: cannot build $target in $build" >&2; return 1; }
  printf '%s\n' "$build/bench/$target"
}

shared_records() {
  local root candidate
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  for candidate in "$root/../shared/records/$1" "$root/../../shared/records/$1"; do
    [ -d "$candidate" ] && { echo "$candidate"; return; }
  done
  echo "$root/../shared/records/$1"
}
