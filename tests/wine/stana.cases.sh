# stana's own end-to-end cases, played against stana.exe: Wine's cmd starts it in the case's
# folder, stana hands every sampler command line to cmd /c, which finds the fake rdsamp.exe on
# the Windows PATH and does the ">temp.txt" redirection itself, and the run ends with the
# interpreter's PAUSE. The cases come from the table the native end-to-end test plays, exported
# to files by a small host program; only what Windows changes is applied here: CRLF line ends,
# the interpreter's pause prompt at the end of the standard output, and "temp.txt" made
# unopenable as a folder of that name.

stana_cases_ready() {
  [ -x "$bin/stana.exe" ] && [ -f "$root/stana/tests/e2eCases.cpp" ]
}

# play_stana_case CASE_FILES: one exported case.
play_stana_case() {
  local given=$1 cwd=$case/cwd table=$case/table failed=0
  mkdir -p "$cwd" "$table"
  cp "$given/stdin" "$case/stdin"
  [ -f "$given/100.qrs" ] && cp "$given/100.qrs" "$cwd/"
  cp -r "$given/answers" "$table/"
  [ -f "$given/otherAnswer" ] && cp "$given/otherAnswer" "$table/"
  [ -f "$given/failsWith" ] && cp "$given/failsWith" "$table/"
  : >"$table/runs.log"

  local sampler
  sampler=$(cat "$given/sampler")
  [ "$sampler" = answerFileUnopenable ] && mkdir "$cwd/temp.txt"
  local lines=("set STANA_FAKE_SAMPLER=$(winpath "$table")")
  [ "$sampler" != missing ] && lines+=("set PATH=$(winpath "$fake_sampler_dir");%PATH%")
  lines+=("cd /d $(winpath "$cwd")" "$(winpath "$bin/stana.exe")")
  run_batch "${lines[@]}"

  {
    crlf <"$given/expectedStdout"
    [ "$(cat "$given/pauseRuns")" = 1 ] && printf '%s' "$pause_prompt"
  } >"$case/expectedStdout"
  same_bytes "standard output" "$case/expectedStdout" "$case/stdout" || failed=1

  local status expected_status err fragment file
  status=$(cat "$case/status")
  expected_status=$(cat "$given/expectedStatus")
  slurp err "$case/stderr"
  if [ "$status" != "$expected_status" ]; then
    echo "  exit status $status, expected $expected_status; standard error:"
    printf '%s' "$err" | cat -A | sed 's/^/    /'
    failed=1
  fi
  for file in "$given"/stderrFragments/*; do
    [ -e "$file" ] || continue
    fragment=$(crlf <"$file"; printf x)
    fragment=${fragment%x}
    if [[ $err != *"$fragment"* ]]; then
      echo "  standard error lacks \"$(printf '%s' "$fragment" | cat -A)\"; it holds:"
      printf '%s' "$err" | cat -A | sed 's/^/    /'
      failed=1
    fi
  done
  if [ "$expected_status" = 0 ] && ! ls "$given"/stderrFragments/* >/dev/null 2>&1 &&
    [[ $err == *"stana:"* ]]; then
    echo "  a diagnostic on a run that succeeds:"
    printf '%s' "$err" | sed 's/^/    /'
    failed=1
  fi
  if [ -f "$given/expectedRuns" ]; then
    same_bytes "sampler runs" "$given/expectedRuns" "$table/runs.log" || failed=1
  fi
  return $failed
}

if stana_cases_ready; then
  mkdir -p "$work/stana-cases"
  if ! { "${CXX:-c++}" -std=c++17 -O1 -I"$root" -o "$work/exportStanaCases" \
    "$here/exportStanaCases.cpp" "$root/stana/tests/e2eCases.cpp" &&
    "$work/exportStanaCases" "$work/stana-cases"; } >"$work/stana-export.log" 2>&1; then
    stana_export_failed() { cat "$work/stana-export.log"; return 1; }
    run_case "stana cases exported" stana_export_failed
  fi
  # The longest beat files first: their runs set the suite's length while the rest go beside them.
  for given in "$work"/stana-cases/*/; do
    printf '%s %s\n' "$(stat -c %s "$given/100.qrs" 2>/dev/null || echo 0)" "${given%/}"
  done | sort -k1,1nr -k2 | cut -d ' ' -f 2- >"$work/stana-cases.order"
  while IFS= read -r given; do
    run_case "stana $(basename "$given")" play_stana_case "$given"
  done <"$work/stana-cases.order"
else
  echo "stana cases skipped: no stana.exe or no stana/tests/e2eCases.cpp"
fi
