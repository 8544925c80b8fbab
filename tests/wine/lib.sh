# Helpers for the Wine suite, sourced by tests/wine/run: a private Wine prefix, Windows paths
# for Linux folders, runs through Wine's command interpreter, and byte-for-byte checks.

# Wine's 64-bit loader: Debian keeps it out of PATH, and its plain `wine` wants wine32 as well.
find_wine() {
  local candidate
  for candidate in "$(command -v wine64 || true)" /usr/lib/wine/wine64 "$(command -v wine || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      printf '%s\n' "$candidate"
      return 0
    fi
  done
  return 1
}

# A fresh prefix in the suite's own temporary folder. No display, no Mono and no Gecko: console
# programs need none of them, and their installers would stop to ask.
wine_start() {
  WINE=$(find_wine) || { echo "wine64 not found (Debian: apt-get install wine64)" >&2; return 1; }
  WINESERVER=$(dirname "$WINE")/wineserver
  [ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  unset DISPLAY WAYLAND_DISPLAY
  # One server for the whole suite: otherwise every run pays for starting it again.
  mkdir -p "$WINEPREFIX"
  "$WINESERVER" -p
  "$WINE" wineboot -i >"$WINEPREFIX.boot.log" 2>&1 || { cat "$WINEPREFIX.boot.log" >&2; return 1; }
}

wine_stop() {
  [ -n "${WINESERVER:-}" ] && [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k 2>/dev/null
  return 0
}

# Z: is Wine's drive for the Linux root, so /tmp/x/y is Z:\tmp\x\y.
winpath() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s\n' "${path//\//\\}"
}

# Writes a batch file from its arguments, one line each, with the CRLF line ends of Windows.
write_batch() {
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}

# Runs a batch file through Wine's command interpreter with stdin, stdout and stderr redirected
# to the given files; its exit status is the batch file's.
cmd_run() {
  local batch=$1 stdin=$2 stdout=$3 stderr=$4
  "$WINE" cmd /c "$(winpath "$batch")" <"$stdin" >"$stdout" 2>"$stderr"
}

# Standard input to standard output with every LF turned into CRLF: what a Windows program
# writes in text mode for the same text.
crlf() {
  perl -pe 's/\n/\r\n/g'
}

# Compares two files byte for byte; on a difference shows where, line ends made visible
# ($ for LF, ^M for CR).
same_bytes() {
  local what=$1 expected=$2 actual=$3
  cmp -s "$expected" "$actual" && return 0
  echo "  $what differs (< expected, > actual):"
  diff <(cat -A "$expected") <(cat -A "$actual") | head -n 40 | sed 's/^/    /'
  return 1
}

# The prompt of the interpreter's own PAUSE when its input is at the end: what a Windows program
# that ends with std::system("PAUSE") leaves as the last text on its standard output.
interpreter_pause_prompt() {
  "$WINE" cmd /c pause </dev/null
}

# The C++ compiler that a build folder was configured with.
configured_compiler() {
  sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt"
}

# The whole of a file in a shell variable, every byte but NUL kept, trailing line ends too.
# Usage: slurp VARIABLE FILE
slurp() {
  IFS= read -r -d '' "$1" <"$2" || true
}

# In a case: writes $case/run.bat from "@echo off" and the given lines, runs it with
# $case/stdin (when the case wrote one; else nothing) on the standard input, and leaves
# $case/stdout, $case/stderr and the exit status in $case/status.
run_batch() {
  write_batch "$case/run.bat" "@echo off" "$@" "exit /b %ERRORLEVEL%"
  [ -f "$case/stdin" ] || : >"$case/stdin"
  local status=0
  cmd_run "$case/run.bat" "$case/stdin" "$case/stdout" "$case/stderr" || status=$?
  echo "$status" >"$case/status"
}

# In a case, after run_batch: the standard output and the standard error, given in their LF
# form, must come out byte for byte with CRLF line ends, and the exit status must be STATUS.
expect_run() {
  local out=$1 err=$2 status=$3 failed=0
  printf '%s' "$out" | crlf >"$case/expectedStdout"
  printf '%s' "$err" | crlf >"$case/expectedStderr"
  same_bytes "standard output" "$case/expectedStdout" "$case/stdout" || failed=1
  same_bytes "standard error" "$case/expectedStderr" "$case/stderr" || failed=1
  if [ "$(cat "$case/status")" != "$status" ]; then
    echo "  exit status $(cat "$case/status"), expected $status"
    failed=1
  fi
  return $failed
}
