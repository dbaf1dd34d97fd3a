#!/bin/bash
# The import table of setup.exe names no function that Windows 7 without
# update KB2533623 lacks: Windows refuses to start a program that imports one,
# before any of its code runs. The program looks them up at run time instead.
#   imports_test.sh OBJDUMP SETUP_EXE
set -u
objdump="$1"
exe="$2"
dump="$("$objdump" -p "$exe")" || { echo "FAIL: $objdump cannot read $exe" >&2; exit 1; }
# "DLL Name: KERNEL32.dll" starts a DLL's list, a blank line ends it; each
# import is a line of vma, hint and name.
imports="$(printf '%s\n' "$dump" | awk '
  /^\tDLL Name: / { dll = toupper($3); next }
  /^[ \t]*$/ { dll = ""; next }
  dll != "" && /^\t[0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_]/ { print dll ":" $3 }')"
[ -n "$imports" ] || { echo "FAIL: no imports read from $exe" >&2; exit 1; }
printf '%s\n' "$imports" | grep -q '^KERNEL32.DLL:CreateFileW$' ||
  { echo "FAIL: the import list was not read right (no KERNEL32.DLL:CreateFileW)" >&2; exit 1; }
status=0
for name in SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory; do
  if printf '%s\n' "$imports" | grep -q ":$name\$"; then
    echo "FAIL: setup.exe imports $name" >&2
    status=1
  fi
done
[ "$status" = 0 ] && echo "setup.exe imports $(printf '%s\n' "$imports" | wc -l) functions, none that Windows 7 lacks"
exit "$status"
