#!/usr/bin/env bash
# Builds and runs every test, each kind in its own build folder:
#   build/tests  the plain build (RelWithDebInfo)
#   build/windows the Windows x64 cross-build, its tests run under wine
#   build/asan   the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   build/tsan   the concurrency tests under ThreadSanitizer
#   build/fuzz   the libFuzzer targets (clang), each for a bounded time
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# Other people build on the same machines: at most 8 jobs at once.
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

tools/install-packages.sh

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
}

configure_and_build build/tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/tests --output-on-failure -j "$jobs"

tools/build-windows.sh build/windows -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/windows --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DTONQUIL_SANITIZE=address,undefined \
  -DTONQUIL_BUILD_BENCHMARKS=OFF
ctest --test-dir build/asan --output-on-failure -j "$jobs"

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/tsan.supp"
configure_and_build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONQUIL_SANITIZE=thread \
  -DTONQUIL_BUILD_BENCHMARKS=OFF
ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L concurrency

CC=clang-14 CXX=clang++-14 configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTONQUIL_BUILD_FUZZERS=ON -DTONQUIL_BUILD_TESTS=OFF -DTONQUIL_BUILD_BENCHMARKS=OFF
ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz
