#!/usr/bin/env bash
# Builds the drawing libraries for 64-bit Windows, static, with the mingw-w64 cross compilers:
# libpng, pixman, FreeType, HarfBuzz and cairo from Debian's own sources of the versions that
# their Linux -dev packages installed, so that both forms draw with the same code and the same
# Debian fixes; zlib is Debian's libz-mingw-w64-dev.
#
#   tools/build-drawing-libs-mingw.sh <cache-folder>
#
# Leaves <cache-folder>/prefix with include/, lib/*.a and lib/pkgconfig/*.pc, libs.txt (the
# Windows system libraries a static link needs, one a line), licences/<library>/ (the texts
# to ship beside the module) and sources.txt (what was built from what). cairo draws image
# surfaces, reads and writes PNG and draws FreeType faces: no fontconfig, no X, no Windows
# surfaces or fonts. HarfBuzz shapes with FreeType only (no glib, ICU, cairo or graphite).
# FreeType reads zlib-compressed and PNG glyphs, without brotli, bzip2 or HarfBuzz. Programs
# using cairo define CAIRO_WIN32_STATIC_BUILD. A finished build of the same versions and
# options is reused without touching the network; apt runs on private source entries under
# the cache folder (tools/debian-source-apt.sh).
set -euo pipefail
source "$(dirname "$0")/debian-source-apt.sh"

die() { echo "build-drawing-libs-mingw: $*" >&2; exit 1; }
note() { echo "build-drawing-libs-mingw: $*" >&2; }

[[ $# -eq 1 && -n $1 ]] || die "usage: $0 <cache-folder>"
mkdir -p "$1" || die "cannot create $1"
cache=$(cd "$1" && pwd)
prefix=$cache/prefix
stamp_file=$prefix/drawing-build.stamp
host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix
mingw_root=/usr/$host
arch=$(dpkg --print-architecture)

installed_version() {
  local status
  status=$(dpkg-query -W -f='${Status}\t${Version}' "$1" 2>/dev/null || true)
  [[ $status == "install ok installed"$'\t'* ]] \
    || die "$1 is not installed (run tools/install-packages.sh); $2"
  printf '%s\n' "${status#*$'\t'}"
}

# Source package, and the Linux package whose installed version picks its version.
sources=(libpng1.6 pixman freetype harfbuzz cairo)
declare -A linux_package=(
  [libpng1.6]=libpng-dev [pixman]=libpixman-1-dev [freetype]=libfreetype-dev
  [harfbuzz]=libharfbuzz-dev [cairo]=libcairo2-dev
)
declare -A version
for name in "${sources[@]}"; do
  version[$name]=$(installed_version "${linux_package[$name]}:$arch" "its version picks the $name source")
done
zlib_version=$(installed_version libz-mingw-w64-dev "it is the zlib for Windows")

# Debian's hardening flags where they mean something in a static Windows library: fortified
# string functions and stack protection, both of which need libssp in the final link.
cflags="-O2 -fstack-protector-strong"
cppflags="-D_FORTIFY_SOURCE=2"
autotools_common=("--host=$host" "--prefix=$prefix" --disable-shared --enable-static
  --disable-dependency-tracking)
libpng_flags=("${autotools_common[@]}")
pixman_flags=("${autotools_common[@]}" --disable-gtk --disable-libpng --disable-openmp)
freetype_flags=("${autotools_common[@]}" --with-zlib=yes --with-png=yes --without-bzip2
  --without-brotli --without-harfbuzz)
harfbuzz_flags=(--buildtype=plain -Ddefault_library=static --wrap-mode=nodownload
  -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled -Dchafa=disabled
  -Dicu=disabled -Dgraphite=disabled -Dgraphite2=disabled -Dgdi=disabled
  -Ddirectwrite=disabled -Dcoretext=disabled -Dtests=disabled -Dintrospection=disabled
  -Ddocs=disabled -Dbenchmark=disabled)
# CAIRO_WIN32_STATIC_BUILD: a static cairo must not carry a DllMain of its own. On Windows
# cairo opens files by their UTF-16 names, but its header declares the UTF-8 to UTF-16
# conversion only along with the Windows font or PDF backends, both left out here.
cairo_cppflags="-DCAIRO_WIN32_STATIC_BUILD=1 -DCAIRO_HAS_UTF8_TO_UTF16=1"
cairo_flags=("${autotools_common[@]}" --enable-png=yes --enable-ft=yes --disable-fc
  --disable-win32 --disable-win32-font --without-x --disable-xlib --disable-xlib-xrender
  --disable-xcb --disable-xlib-xcb --disable-xcb-shm --disable-qt --disable-quartz
  --disable-quartz-font --disable-quartz-image --disable-os2 --disable-beos --disable-drm
  --disable-gallium --disable-gl --disable-glesv2 --disable-glesv3 --disable-cogl
  --disable-directfb --disable-vg --disable-egl --disable-glx --disable-wgl --disable-script
  --disable-ps --disable-pdf --disable-svg --disable-test-surfaces --disable-tee --disable-xml
  --disable-gobject --disable-trace --disable-interpreter --disable-symbol-lookup
  --disable-valgrind --disable-gtk-doc)

stamp="zlib $zlib_version (libz-mingw-w64-dev)"
for name in "${sources[@]}"; do stamp+=$'\n'"$name ${version[$name]}"; done
stamp+="
cflags $cflags $cppflags
libpng ${libpng_flags[*]}
pixman ${pixman_flags[*]}
freetype ${freetype_flags[*]}
harfbuzz ${harfbuzz_flags[*]}
cairo $cairo_cppflags ${cairo_flags[*]}"

is_built() { [[ -f $prefix/lib/libcairo.a && -f $stamp_file && $(<"$stamp_file") == "$stamp" ]]; }
is_built && exit 0

for tool in "$cc" "$cxx"; do
  command -v "$tool" >/dev/null || die "$tool not found (install mingw-w64: tools/install-packages.sh)"
done
for tool in dpkg-source:dpkg-dev meson:meson ninja:ninja-build pkg-config:pkg-config; do
  command -v "${tool%%:*}" >/dev/null \
    || die "${tool%%:*} not found (install ${tool#*:}: tools/install-packages.sh)"
done
[[ -f $mingw_root/lib/libz.a && -f $mingw_root/include/zlib.h ]] \
  || die "no zlib in $mingw_root (install libz-mingw-w64-dev: tools/install-packages.sh)"

begin_locked_build "$cache"

echo "Building zlib, libpng, pixman, FreeType, HarfBuzz and cairo for $host into $prefix"
start=$SECONDS

private_source_apt "$work/apt" || die "cannot set up the private apt sources"
run apt-get "${apt_opts[@]}" --error-on=any update

# Newest first, by Debian's ordering of versions.
sort_versions() {
  local sorted=() v i
  for v in "$@"; do
    for ((i = 0; i < ${#sorted[@]}; i++)); do
      dpkg --compare-versions "$v" gt "${sorted[i]}" && break
    done
    sorted=("${sorted[@]:0:i}" "$v" "${sorted[@]:i}")
  done
  printf '%s\n' "${sorted[@]}"
}

# Fetches and unpacks Debian's source of package $1 at version $2 into its own folder and sets
# src to the unpacked tree. An archive keeps only the latest revisions of a stable release, so
# when it no longer serves the installed one, the newest revision of the same upstream version
# that it does serve is built (the same upstream code, with Debian's fixes of that revision). When Debian's changes
# alone cannot be fetched, the original tarball is built as it is, after checking it against
# the source description.
src=
built_from=()
fetch_source() {
  local name=$1 wanted=$2 upstream v u dir dsc candidates=() others=()
  upstream=${wanted#*:}
  upstream=${upstream%-*}
  while read -r v; do
    u=${v#*:}
    u=${u%-*}
    [[ $u == "$upstream" && $v != "$wanted" ]] && others+=("$v")
  done < <(apt-cache "${apt_opts[@]}" showsrc --only-source "$name" 2>>"$log" | sed -n 's/^Version: //p')
  candidates=("$wanted")
  if ((${#others[@]})); then mapfile -t -O 1 candidates < <(sort_versions "${others[@]}"); fi

  for v in "${candidates[@]}"; do
    dir=$work/src/$name/$v
    mkdir -p "$dir"
    echo "== apt-get source $name=$v" >>"$log"
    if (cd "$dir" && apt-get "${apt_opts[@]}" --only-source source "$name=$v") >>"$log" 2>&1; then
      src=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
      [[ -n $src ]] || die "apt-get source left no folder for $name $v (see $log)"
      if [[ $v == "$wanted" ]]; then
        built_from+=("$name $v")
      else
        note "the archive no longer serves $name $wanted; building $v, the newest revision of $upstream it serves"
        built_from+=("$name $v (the archive no longer serves the installed $wanted)")
      fi
      return
    fi
  done

  local file sum orig
  for v in "${candidates[@]}"; do
    dir=$work/src/$name/$v
    dsc=$dir/${name}_${v#*:}.dsc
    [[ -f $dsc ]] || continue
    orig=
    while read -r sum _ file; do
      [[ $file == *.orig.tar.* && $file != *.asc ]] || continue
      [[ -f $dir/$file && $(sha256sum "$dir/$file" | cut -d' ' -f1) == "$sum" ]] || continue 2
      [[ $file == "${name}_${upstream}.orig.tar."* ]] && orig=$dir/$file
    done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$dsc")
    [[ -n $orig ]] || continue
    run tar -xf "$orig" -C "$dir"
    src=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [[ -n $src ]] || die "the original tarball of $name left no folder"
    note "Debian's changes to $name $v are not served; building its original tarball"
    built_from+=("$name $v: its original tarball (the archive does not serve Debian's changes)")
    return
  done
  local available
  available=$(apt-cache "${apt_opts[@]}" showsrc --only-source "$name" 2>/dev/null \
    | sed -n 's/^Version: //p' | tr '\n' ' ')
  die "cannot fetch $name source $wanted (archive has: ${available:-none}; see $log)"
}

declare -A tree
for name in "${sources[@]}"; do
  fetch_source "$name" "${version[$name]}"
  tree[$name]=$src
done

# Debian's patches touch configure.ac and Makefile.am in some of these trees; the shipped
# generated files still fit the options used here, so they are marked newer than their
# inputs rather than made again (which would need autotools of other versions).
keep_generated_files() {
  find "$1" -name aclocal.m4 -exec touch {} +
  find "$1" -name configure -exec touch {} +
  find "$1" \( -name config.h.in -o -name Makefile.in \) -exec touch {} +
}

jobs=$(nproc)
((jobs > 6)) && jobs=6
stage=$work/stage
built=$stage$prefix
mkdir -p "$built/include" "$built/lib/pkgconfig"
# Each library finds the ones built before it in the stage, through pkg-config files that
# name the final prefix: the sysroot puts the stage in front of their paths.
export PKG_CONFIG=pkg-config PKG_CONFIG_LIBDIR=$built/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=$stage
unset PKG_CONFIG_PATH
export CC=$cc CXX=$cxx CFLAGS=$cflags CXXFLAGS=$cflags
export CPPFLAGS="-I$built/include $cppflags" LDFLAGS="-L$built/lib $cflags"

timings=()
timed() {
  local name=$1 began=$SECONDS
  shift
  echo "== $name" >>"$log"
  "$@"
  timings+=("$name $((SECONDS - began)) s")
}

install_zlib() {
  cp "$mingw_root/include/zlib.h" "$mingw_root/include/zconf.h" "$built/include/"
  cp "$mingw_root/lib/libz.a" "$built/lib/"
  sed -e "s|^prefix=.*|prefix=$prefix|" -e 's|^exec_prefix=.*|exec_prefix=${prefix}|' \
    -e 's|^libdir=.*|libdir=${exec_prefix}/lib|' -e 's|^sharedlibdir=.*|sharedlibdir=${libdir}|' \
    -e 's|^includedir=.*|includedir=${prefix}/include|' \
    "$mingw_root/lib/pkgconfig/zlib.pc" >"$built/lib/pkgconfig/zlib.pc"
}

build_libpng() {
  cd "${tree[libpng1.6]}"
  keep_generated_files .
  run ./configure "${libpng_flags[@]}"
  run make -j "$jobs"
  run make install DESTDIR="$stage"
}

build_pixman() {
  cd "${tree[pixman]}"
  keep_generated_files .
  run ./configure "${pixman_flags[@]}"
  run make -C pixman -j "$jobs"
  run make -C pixman install DESTDIR="$stage"
  run make install-pkgconfigDATA DESTDIR="$stage"
}

build_freetype() {
  cd "${tree[freetype]}"
  keep_generated_files .
  run ./configure "${freetype_flags[@]}"
  run make -j "$jobs"
  run make install DESTDIR="$stage"
}

build_harfbuzz() {
  cd "${tree[harfbuzz]}"
  local cross=$work/mingw-w64.meson
  # meson takes the pkg-config paths and the flags from here, not from the environment.
  cat >"$cross" <<EOF
[binaries]
c = '$cc'
cpp = '$cxx'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'

[properties]
pkg_config_libdir = '$built/lib/pkgconfig'
sys_root = '$stage'

[built-in options]
c_args = [$(printf "'%s', " $cflags $cppflags)]
cpp_args = [$(printf "'%s', " $cflags $cppflags)]
c_link_args = [$(printf "'%s', " "-L$built/lib" $cflags)]
cpp_link_args = [$(printf "'%s', " "-L$built/lib" $cflags)]

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  run env -u CC -u CXX -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS \
    meson setup "$work/harfbuzz-build" . --cross-file "$cross" --prefix="$prefix" --libdir=lib \
    "${harfbuzz_flags[@]}"
  run ninja -C "$work/harfbuzz-build" -j "$jobs"
  run env DESTDIR="$stage" meson install -C "$work/harfbuzz-build" --no-rebuild
}

build_cairo() {
  cd "${tree[cairo]}"
  keep_generated_files .
  run env CPPFLAGS="$CPPFLAGS $cairo_cppflags" ./configure "${cairo_flags[@]}"
  run make -C src -j "$jobs"
  run make -C src install DESTDIR="$stage"
}

drop_libtool_archives() { rm -f "$built"/lib/*.la; }

timed zlib install_zlib
for name in libpng pixman freetype harfbuzz cairo; do
  timed "$name" "build_$name"
  drop_libtool_archives
done
cd "$work"

# Programs, manuals and documentation of the Linux kind are of no use in this prefix.
rm -rf "$built/bin" "$built/share"

# The licence texts of everything a program linking the prefix carries.
licences=$built/licences
mkdir -p "$licences"/{zlib,libpng,pixman,freetype,harfbuzz,cairo}
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$licences/zlib/copyright"
cp "${tree[libpng1.6]}/LICENSE" "$licences/libpng/"
cp "${tree[pixman]}/COPYING" "$licences/pixman/"
cp "${tree[freetype]}/LICENSE.TXT" "${tree[freetype]}/docs/FTL.TXT" "$licences/freetype/"
cp "${tree[harfbuzz]}/COPYING" "$licences/harfbuzz/"
cp "${tree[cairo]}/COPYING" "${tree[cairo]}/COPYING-LGPL-2.1" "${tree[cairo]}/COPYING-MPL-1.1" \
  "$licences/cairo/"

# The system libraries, in the order the generated pkg-config files name them, then libssp
# for the fortified and stack-protected code.
ours=" cairo harfbuzz freetype pixman-1 png16 z "
system_libs=()
for flag in $(pkg-config --static --libs-only-l cairo cairo-ft cairo-png harfbuzz); do
  lib=${flag#-l}
  [[ $ours == *" $lib "* || " ${system_libs[*]} " == *" $lib "* ]] || system_libs+=("$lib")
done
system_libs+=(ssp)
printf '%s\n' "${system_libs[@]}" >"$built/libs.txt"

{
  echo "zlib $zlib_version: Debian's libz-mingw-w64-dev"
  printf '%s\n' "${built_from[@]}"
} >"$built/sources.txt"
printf '%s\n' "$stamp" >"$built/drawing-build.stamp"

# The finished tree replaces the old one in two renames, so an existing prefix is always whole.
[[ -e $prefix ]] && mv "$prefix" "$work/old-prefix"
mv "$built" "$prefix"

summary=$(printf '%s, ' "${timings[@]}")
echo "Drawing libraries ready in $prefix, $(du -sh "$prefix" | cut -f1)," \
  "in $((SECONDS - start)) s (${summary%, })"
