# What only Windows has, on records written here byte by byte: rdsamp.exe's search path with
# ';' between folders that start with drive letters, record names with '\', headers with CRLF
# line ends, signal files read in binary mode; and stana.exe measuring through the real
# rdsamp.exe that cmd /c starts. Expected outputs were worked out by hand, as noted per case.

# format16 FILE SAMPLE...: format 16 is two bytes a sample, least significant first.
format16() {
  local file=$1
  shift
  perl -e 'print pack("s<*", @ARGV)' -- "$@" >"$file"
}

# Record "bin", 100 Hz, one format-16 signal of gain 200, in $case/db, written the way a Windows
# editor leaves a header (CRLF). Its samples are 2573 (bytes 0D 0A), 26 (1A 00: Ctrl-Z, the end
# of a file in text mode), 3338 (0A 0D) and 0: read in text mode they would come out wrong.
write_windows_record() {
  mkdir -p "$case/db" "$case/empty"
  printf 'bin 1 100 4\r\nbin.dat 16 200 16 0 0 0 0 I\r\n' >"$case/db/bin.hea"
  format16 "$case/db/bin.dat" 2573 26 3338 0
}

raw_bin_lines='              0	   2573
              1	     26
              2	   3338
              3	      0
'

rdsamp_reads_signal_bytes_in_binary_mode() {
  write_windows_record
  run_batch "set WFDB=" "cd /d $(winpath "$case/db")" "$(winpath "$bin/rdsamp.exe") -r bin"
  expect_run "$raw_bin_lines" "" 0
}

# Physical units: sample / 200 mV at sample / 100 s.
rdsamp_searches_folders_separated_by_semicolons() {
  write_windows_record
  run_batch "set WFDB=$(winpath "$case/empty");$(winpath "$case/db")" \
    "$(winpath "$bin/rdsamp.exe") -r bin -p"
  expect_run '          0.000	 12.865
          0.010	  0.130
          0.020	 16.690
          0.030	  0.000
' "" 0
}

rdsamp_names_the_windows_search_path_it_searched() {
  write_windows_record
  run_batch "set WFDB=$(winpath "$case/empty")" "$(winpath "$bin/rdsamp.exe") -r bin"
  expect_run "" "rdsamp: cannot find bin.hea in the WFDB path ($(winpath "$case/empty"))
" 2
}

rdsamp_takes_record_names_with_windows_folders() {
  write_windows_record
  local first='              0	   2573
'
  run_batch "set WFDB=$(winpath "$case")" "cd /d $(winpath "$case/empty")" \
    "$(winpath "$bin/rdsamp.exe") -r db\\bin -t s1" \
    "$(winpath "$bin/rdsamp.exe") -r db/bin -t s1" \
    "set WFDB=$(winpath "$case/empty")" \
    "$(winpath "$bin/rdsamp.exe") -r $(winpath "$case/db/bin") -t s1"
  expect_run "$first$first$first" "" 0
}

# Record 100 at 360 Hz, 1440 samples of format 16 (gain 200, so 60 units are 0.3 mV): 60 from
# sample 365 to 399 and -40 from 725 to 759, 0 elsewhere. With HR 0 the J probe of the beat at
# sample 360 asks for 0:1.044 to 0:1.047, which starts at sample 376 (375.84 rounded), and its ST
# probe at 0:1.059, sample 381: both 0.3 mV, a mean 0.3 mV over the isoline 0, 3 mm. The beat at
# 720 likewise reads -0.2 mV twice: a depression of -2 mm. The last probe, ST of beat 720, asks
# for 0:2.059 to 0:2.062, the one sample 741, printed at 741/360 = 2.058 s.
stana_measures_through_rdsamp_started_by_cmd() {
  mkdir -p "$case/db" "$case/empty" "$case/work"
  printf '100 1 360 1440\r\n100.dat 16 200 16 0 0 0 0 MLII\r\n' >"$case/db/100.hea"
  local samples=() i
  for ((i = 0; i < 1440; i++)); do
    if ((i >= 365 && i < 400)); then samples+=(60)
    elif ((i >= 725 && i < 760)); then samples+=(-40)
    else samples+=(0); fi
  done
  format16 "$case/db/100.dat" "${samples[@]}"
  printf '0 0 360 0 0 0\n0 0 720 0 0 0\n' >"$case/work/100.qrs"
  printf '0.1 0.1 0 0\n' >"$case/stdin"
  run_batch "set WFDB=$(winpath "$case/empty");$(winpath "$case/db")" \
    "set PATH=$(winpath "$bin");%PATH%" "cd /d $(winpath "$case/work")" "stana.exe"
  local failed=0
  expect_run "podaj graniczne uniesienie [mV]: podaj graniczne obnizenie [mV]: \
podaj graniczne nachylenie [tg]: podaj HR: Amplituda izolinii: 0
Polozenie J: 1.045 Amplituda w punkcie: 0.3
Polozenie ST: 1.06 Amplituda w punkcie: 0.3
Uniesienie : 3 [mm]
Amplituda izolinii: 0
Polozenie J: 2.045 Amplituda w punkcie: -0.2
Polozenie ST: 2.06 Amplituda w punkcie: -0.2
Obnizenie: -2 [mm]
$pause_prompt" "" 0 || failed=1
  printf '          2.058\t -0.200\r\n' >"$case/expectedAnswer"
  same_bytes "temp.txt" "$case/expectedAnswer" "$case/work/temp.txt" || failed=1
  return $failed
}

# A negative heart rate makes every window end and position not-a-number. The one text that may
# differ from platform to platform is how such a value is written (MinGW-w64 writes "nan", glibc
# "-nan", MSVC "-nan(ind)"), so here and only here any of them stands for NAN. By hand: isoline
# 0.1, J = ST = -0.25 from the fake, a mean 0.35 below the isoline: (0.1 + 0.25) * (-10) = -3.5.
stana_writes_not_a_number_as_the_platform_does() {
  mkdir -p "$case/table" "$case/work"
  printf '0 0.1 360 0 0 0\n' >"$case/work/100.qrs"
  printf '1.044 -0.25\n' >"$case/table/otherAnswer"
  printf '0.1 0.1 1 -1\n' >"$case/stdin"
  run_batch "set STANA_FAKE_SAMPLER=$(winpath "$case/table")" \
    "set PATH=$(winpath "$fake_sampler_dir");%PATH%" "cd /d $(winpath "$case/work")" \
    "$(winpath "$bin/stana.exe")"
  local nan='s/-?nan(\(ind\))?/NAN/gi' failed=0
  sed -E "$nan" "$case/stdout" >"$case/stdout.nan"
  mv "$case/stdout.nan" "$case/stdout"
  expect_run "podaj graniczne uniesienie [mV]: podaj graniczne obnizenie [mV]: \
podaj graniczne nachylenie [tg]: podaj HR: Amplituda izolinii: 0.1
Polozenie J: NAN Amplituda w punkcie: -0.25
Polozenie ST: NAN Amplituda w punkcie: -0.25
Obnizenie: -3.5 [mm]
$pause_prompt" "" 0 || failed=1
  printf -- '-p -s 0 -r 100 -f 0:NAN -t 0:NAN\n-p -s 0 -r 100 -f 0:NAN -t 0:NAN\n' >"$case/expectedRuns"
  sed -E "$nan" "$case/table/runs.log" >"$case/runs"
  same_bytes "sampler runs" "$case/expectedRuns" "$case/runs" || failed=1
  return $failed
}

if [ -x "$bin/stana.exe" ]; then
  run_case "stana writes not-a-number as the platform does" \
    stana_writes_not_a_number_as_the_platform_does
fi

if [ -x "$bin/rdsamp.exe" ]; then
  run_case "rdsamp reads signal bytes in binary mode and CRLF headers" \
    rdsamp_reads_signal_bytes_in_binary_mode
  run_case "rdsamp searches WFDB folders separated by ';'" \
    rdsamp_searches_folders_separated_by_semicolons
  run_case "rdsamp names the Windows search path it searched" \
    rdsamp_names_the_windows_search_path_it_searched
  run_case "rdsamp takes record names with Windows folders" \
    rdsamp_takes_record_names_with_windows_folders
  if [ -x "$bin/stana.exe" ]; then
    run_case "stana measures through rdsamp.exe started by cmd" \
      stana_measures_through_rdsamp_started_by_cmd
  fi
fi
