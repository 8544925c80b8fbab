# Every program stands alone: it imports only DLLs that come with Windows, never a compiler
# runtime (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) that would have to sit beside it.

windows_dlls='^(kernel32|msvcrt|ucrtbase|advapi32|api-ms-win-[a-z0-9-]+)\.dll$'

imports_windows_dlls_only() {
  local exe=$1 dll status=0
  while read -r dll; do
    if ! [[ ${dll,,} =~ $windows_dlls ]]; then
      echo "  $(basename "$exe") imports $dll"
      status=1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  return $status
}

for exe in "$bin"/*.exe; do
  [ -e "$exe" ] || continue
  run_case "$(basename "$exe") needs no DLL beside it" imports_windows_dlls_only "$exe"
done
