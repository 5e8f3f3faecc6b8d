#!/bin/bash
# Checks that every C and C++ file of the project reads as the root .clang-format lays it out;
# `tools/check-format.sh --fix` lays them out so.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/support/missing_tool.sh"
command -v clang-format >/dev/null || missing_tool "clang-format (package clang-format)"

cd "$top"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- \
    '*.c' '*.cpp' '*.h' '*.hpp' '*.mm')
else
  mapfile -d '' files < <(find . -path ./build -prune -o -type f \
    \( -name '*.c' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0)
fi
# A file git still lists but the working tree no longer has is not ours to check.
present=()
for f in "${files[@]}"; do [[ -f $f ]] && present+=("$f"); done

if [[ ${1:-} == --fix ]]; then
  clang-format -i -- "${present[@]}"
  exit 0
fi
clang-format --dry-run -Werror -- "${present[@]}"
echo "${#present[@]} files follow .clang-format"
