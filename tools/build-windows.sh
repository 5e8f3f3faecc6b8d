#!/usr/bin/env bash
# build-windows.sh <build-folder> [cmake options...]: cross-builds the Windows x64 form with
# mingw-w64, with the static libcurl that tools/build-curl-mingw.sh makes and the static
# drawing libraries that tools/build-drawing-libs-mingw.sh makes (once each; they are kept in
# build/curl-mingw and build/drawing-mingw). With -DTONQUIL_BUILD_BENCHMARKS=ON (and the
# tests on, whose host objects the benchmarks use) also Google Benchmark, kept in
# build/benchmark-mingw; the benchmarks run under wine by hand (tools/wine-run.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
dir=$1; shift
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

tools/build-curl-mingw.sh "$top/build/curl-mingw"
tools/build-drawing-libs-mingw.sh "$top/build/drawing-mingw"
benchmark=(-DTONQUIL_BUILD_BENCHMARKS=OFF)
if [[ " $* " == *" -DTONQUIL_BUILD_BENCHMARKS=ON "* ]]; then
  tools/build-benchmark-mingw.sh "$top/build/benchmark-mingw"
  benchmark=(-DTONQUIL_BENCHMARK_PREFIX="$top/build/benchmark-mingw/prefix")
fi
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DTONQUIL_CURL_PREFIX="$top/build/curl-mingw/prefix" \
  -DTONQUIL_DRAWING_PREFIX="$top/build/drawing-mingw/prefix" "${benchmark[@]}" "$@"
cmake --build "$dir" -j "$jobs"
