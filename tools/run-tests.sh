#!/usr/bin/env bash
# Builds and runs every test: the plain build, then the AddressSanitizer and
# UndefinedBehaviorSanitizer build of the same tests, each in its own folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc)

tools/install-packages.sh

run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_build build/tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_build build/asan -DCMAKE_BUILD_TYPE=Debug -DTONQUIL_SANITIZE=address,undefined -DTONQUIL_BUILD_BENCHMARKS=OFF
