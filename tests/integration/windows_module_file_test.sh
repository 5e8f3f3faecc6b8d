#!/usr/bin/env bash
# windows_module_file_test.sh <objdump> <module>: the Windows module exports the VST 3 module
# interface and nothing else, and imports only DLLs that every Windows has (no runtime of
# the compiler's to ship beside it).
set -euo pipefail
objdump=$1
module=$2
headers=$("$objdump" -p "$module")

exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | tail -n +2 | grep -oE '[A-Za-z_][A-Za-z0-9_]*$' | sort)
expected=$'ExitDll\nGetPluginFactory\nInitDll'
if [[ "$exports" != "$expected" ]]; then
  echo "exports:"; echo "$exports"
  exit 1
fi

system_dlls='^(kernel32|msvcrt|user32|gdi32|advapi32|ole32|shell32|shlwapi|ws2_32|crypt32|bcrypt|secur32|normaliz)\.dll$'
status=0
while read -r dll; do
  echo "imports $dll"
  if ! grep -qiE "$system_dlls" <<<"$dll"; then
    echo "not a system DLL: $dll" >&2
    status=1
  fi
done < <(grep -oE 'DLL Name: .*' <<<"$headers" | sed 's/DLL Name: //')
exit $status
