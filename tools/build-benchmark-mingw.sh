#!/usr/bin/env bash
# Builds Google Benchmark for 64-bit Windows, static, with the mingw-w64 cross compilers, from
# Debian's own source of the version that libbenchmark-dev installed, so that the benchmarks
# run under wine measure with the same library as on Linux. Only benchmark builds of the
# Windows form need it (tools/build-windows.sh with -DTONQUIL_BUILD_BENCHMARKS=ON).
#
#   tools/build-benchmark-mingw.sh <cache-folder>
#
# Leaves <cache-folder>/prefix with include/benchmark/, lib/libbenchmark*.a and the CMake
# package files (lib/cmake/benchmark). A finished build of the same version and options is
# reused without touching the network; apt runs on private source entries under the cache
# folder (tools/debian-source-apt.sh).
set -euo pipefail
source "$(dirname "$0")/debian-source-apt.sh"
top=$(cd "$(dirname "$0")/.." && pwd)

die() { echo "build-benchmark-mingw: $*" >&2; exit 1; }

[[ $# -eq 1 && -n $1 ]] || die "usage: $0 <cache-folder>"
mkdir -p "$1" || die "cannot create $1"
cache=$(cd "$1" && pwd)
prefix=$cache/prefix
stamp_file=$prefix/benchmark-build.stamp

status=$(dpkg-query -W -f='${Status}\t${Version}' "libbenchmark-dev:$(dpkg --print-architecture)" 2>/dev/null || true)
[[ $status == "install ok installed"$'\t'* ]] \
  || die "libbenchmark-dev is not installed (run tools/install-packages.sh); its version picks the benchmark source"
version=${status#*$'\t'}

cmake_flags=(
  "-DCMAKE_TOOLCHAIN_FILE=$top/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_INSTALL_PREFIX=$prefix" -DBUILD_SHARED_LIBS=OFF -DBENCHMARK_ENABLE_TESTING=OFF
  -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF
  -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF -DBENCHMARK_ENABLE_LIBPFM=OFF
)
stamp="benchmark $version
cmake ${cmake_flags[*]}"

is_built() { [[ -f $prefix/lib/libbenchmark.a && -f $stamp_file && $(<"$stamp_file") == "$stamp" ]]; }
is_built && exit 0

# One build at a time per cache folder; a second caller waits and then finds the first's result.
begin_locked_build "$cache"

echo "Building Google Benchmark $version for x86_64-w64-mingw32 into $prefix"
start=$SECONDS
private_source_apt "$work/apt" || die "cannot set up the private apt sources"
run apt-get "${apt_opts[@]}" --error-on=any update
mkdir "$work/src"
if ! (cd "$work/src" && apt-get "${apt_opts[@]}" --only-source source "benchmark=$version") >>"$log" 2>&1; then
  die "cannot fetch the benchmark source $version (see $log)"
fi
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'benchmark-*' | head -n 1)
[[ -n $src ]] || die "apt-get source left no benchmark-* folder (see $log)"

jobs=$(nproc)
((jobs > 8)) && jobs=8
stage=$work/stage
# Debian's tree names its version as Debian's rules do: git knows none here.
upstream=${version%-*}
upstream=${upstream#*:}
run cmake -S "$src" -B "$work/build" "${cmake_flags[@]}" "-DGIT_VERSION=$upstream"
run cmake --build "$work/build" -j "$jobs"
run env DESTDIR="$stage" cmake --install "$work/build"
built=$stage$prefix
printf '%s\n' "$stamp" >"$built/benchmark-build.stamp"

# The finished tree replaces the old one in two renames, so an existing prefix is always whole.
[[ -e $prefix ]] && mv "$prefix" "$work/old-prefix"
mv "$built" "$prefix"
echo "Google Benchmark $version ready in $prefix ($((SECONDS - start)) s)"
