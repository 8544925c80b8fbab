# The native tests of the programs other than stana, built for Linux with every program they
# start swapped for tests/wine/windowsProgram, so that their program and end-to-end tests run
# the Windows build: the same cases and expected outputs, no second copy of them. stana's own
# cases are played by stana.cases.sh instead: through cmd, stana's temp.txt gets CRLF line
# ends, which the native tests, reading that file, rightly do not expect.

native=$build/native-tests

# The programs that the native tests may start, each found in the native tree as folder/program.
wrapped_programs=()
for program in rdsamp beatfile ecgsynth stlog stscore; do
  [ -f "$root/$program/CMakeLists.txt" ] && wrapped_programs+=("$program")
done

# folder, test target, programs the tests start
native_suites=(
  "rdsamp rdsamptests rdsamp"
  "beatfile beatfiletests beatfile"
  "stscore stscoretests stscore"
  "ecgsynth ecgsynthtests ecgsynth rdsamp"
  "tests e2etests ${wrapped_programs[*]}"
)

# The end-to-end tests that run stana stay out, for the reason above; a parameterised suite
# runs under its instantiation's prefix ("Cases/Suite.Test").
e2e_filter() {
  local suites
  suites=$(grep -l STANA_PATH "$root"/tests/e2e/*.cpp 2>/dev/null |
    xargs -r sed -n 's/^TEST[_FP]*(\([A-Za-z0-9_]*\),.*/\1.*:*\/\1.*/p' | sort -u | paste -sd: -)
  echo "${suites:+-$suites}"
}

run_native_tests() {
  local binary=$1 filter=$2
  "$binary" --gtest_brief=1 ${filter:+--gtest_filter="$filter"}
}

native_targets=() native_runs=()
for suite in "${native_suites[@]}"; do
  read -r folder target programs <<<"$suite"
  [ -d "$root/$folder/tests" ] || [ "$folder" = tests ] || continue
  usable=1
  for program in $programs; do [ -x "$bin/$program.exe" ] || usable=0; done
  [ "$usable" = 1 ] || continue
  native_targets+=("$target")
  native_runs+=("$folder/$target")
done

if [ ${#native_targets[@]} -gt 0 ] && command -v "${CXX:-c++}" >/dev/null; then
  generator=()
  command -v ninja >/dev/null && [ ! -f "$native/CMakeCache.txt" ] && generator=(-G Ninja)
  if cmake -S "$root" -B "$native" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG=-O0 >"$work/native-build.log" 2>&1 &&
    cmake --build "$native" -j 4 --target "${native_targets[@]}" >>"$work/native-build.log" 2>&1; then
    for program in "${wrapped_programs[@]}"; do
      path=$native/$program/$program
      [ -e "$path" ] && [ -x "$bin/$program.exe" ] && install -m 755 "$here/windowsProgram" "$path"
    done
    export STANA_WINE=$WINE STANA_WINE_BIN=$bin
    for run in "${native_runs[@]}"; do
      filter=
      [ "${run##*/}" = e2etests ] && filter=$(e2e_filter)
      run_case "native ${run##*/} on the Windows programs" run_native_tests "$native/$run" "$filter"
    done
  else
    native_build_failed() { cat "$work/native-build.log"; return 1; }
    run_case "native tests build" native_build_failed
  fi
fi
