#!/usr/bin/env bash
# build-windows.sh <build-folder> [cmake options...]: cross-builds the Windows x64 form with
# mingw-w64, with the static libcurl that tools/build-curl-mingw.sh makes and the static
# drawing libraries that tools/build-drawing-libs-mingw.sh makes (once each; they are kept in
# build/curl-mingw and build/drawing-mingw).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
dir=$1; shift
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

tools/build-curl-mingw.sh "$top/build/curl-mingw"
tools/build-drawing-libs-mingw.sh "$top/build/drawing-mingw"
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DTONQUIL_CURL_PREFIX="$top/build/curl-mingw/prefix" \
  -DTONQUIL_DRAWING_PREFIX="$top/build/drawing-mingw/prefix" "$@"
cmake --build "$dir" -j "$jobs"
