#!/usr/bin/env bash
# Builds and runs every test suite, each in a build folder that only this script uses, and
# configured with every setting it relies on, so a cache left by other settings changes nothing:
#   build/tests    plain: every test (RelWithDebInfo)
#   build/windows  the Windows x64 cross-build, its tests run under wine
#   build/asan     the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   build/tsan     the concurrency tests under ThreadSanitizer
#   build/fuzz     the libFuzzer targets (clang), each for a bounded time
# Every suite runs even when one before it failed; at the end one summary of them all, whose
# last line is "N passed, N failed". The packages are installed first, so here a test that
# misses a tool fails instead of skipping (TONQUIL_REQUIRE_TOOLS), and a suite that runs no
# test fails.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# Other people build on the same machines: at most 8 jobs at once.
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

tools/install-packages.sh || exit 1
export TONQUIL_REQUIRE_TOOLS=1

results=()

# run_suite NAME DIR "CTEST ARGS" CONFIGURE-COMMAND...: configures and builds, then runs CTest.
run_suite() {
  local name=$1 dir=$2 ctest_args=$3
  shift 3
  echo "=== $name: $dir"
  if ! "$@" || ! cmake --build "$dir" -j "$jobs"; then
    echo "=== $name: the build failed"
    results+=("$name=build-failed")
    return
  fi
  local junit=$top/$dir/ctest-results.xml
  rm -f "$junit"
  # shellcheck disable=SC2086
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" --output-junit "$junit" $ctest_args
  results+=("$name=$junit")
}

configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DTONQUIL_BUILD_TESTS=ON -DTONQUIL_BUILD_FUZZERS=OFF "$@"
}

run_suite plain build/tests "" \
  configure build/tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONQUIL_SANITIZE= -DTONQUIL_BUILD_BENCHMARKS=ON

# build-windows.sh configures and builds; the build step after it finds nothing left to do. The
# Windows pictures are compared with those of the plain build's render tool and module.
run_suite windows build/windows "" \
  tools/build-windows.sh build/windows -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONQUIL_BUILD_TESTS=ON \
  -DTONQUIL_BUILD_BENCHMARKS=OFF -DTONQUIL_LINUX_BUILD_DIR="$top/build/tests"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite asan build/asan "" \
  configure build/asan -DCMAKE_BUILD_TYPE=Debug -DTONQUIL_SANITIZE=address,undefined \
  -DTONQUIL_BUILD_BENCHMARKS=OFF

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/tsan.supp"
run_suite tsan build/tsan "-L concurrency" \
  configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONQUIL_SANITIZE=thread \
  -DTONQUIL_BUILD_BENCHMARKS=OFF

run_suite fuzz build/fuzz "-L fuzz" \
  env CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTONQUIL_BUILD_FUZZERS=ON -DTONQUIL_BUILD_TESTS=OFF -DTONQUIL_BUILD_BENCHMARKS=OFF -DTONQUIL_SANITIZE=

python3 tools/test-summary.py "${results[@]}"
