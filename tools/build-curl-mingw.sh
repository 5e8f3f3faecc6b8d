#!/usr/bin/env bash
# Builds a static libcurl for 64-bit Windows (Schannel TLS, no other dependencies) with the
# mingw-w64 cross compiler, from Debian's own source of the curl that libcurl4-openssl-dev
# installed, so the Linux and Windows forms run the same curl with the same Debian fixes.
#
#   tools/build-curl-mingw.sh <cache-folder>
#
# Leaves <cache-folder>/prefix with include/curl/*.h, lib/libcurl.a, lib/pkgconfig/libcurl.pc
# and libs.txt (the Windows system libraries a static link needs, one a line). Programs using
# it define CURL_STATICLIB. A finished build of the same curl and flags is reused without
# touching the network. apt runs on private source entries under the cache folder
# (tools/debian-source-apt.sh); the system's apt setup is untouched.
set -euo pipefail
source "$(dirname "$0")/debian-source-apt.sh"

die() { echo "build-curl-mingw: $*" >&2; exit 1; }

[[ $# -eq 1 && -n $1 ]] || die "usage: $0 <cache-folder>"
mkdir -p "$1" || die "cannot create $1"
cache=$(cd "$1" && pwd)
prefix=$cache/prefix
stamp_file=$prefix/curl-build.stamp
host=x86_64-w64-mingw32
cc=$host-gcc-posix

status=$(dpkg-query -W -f='${Status}\t${Version}' "libcurl4-openssl-dev:$(dpkg --print-architecture)" \
  2>/dev/null || true)
[[ $status == "install ok installed"$'\t'* ]] \
  || die "libcurl4-openssl-dev is not installed (run tools/install-packages.sh); its version picks the curl source"
version=${status#*$'\t'}

# Win32 threads rather than winpthreads for the resolver, and no CA bundle path: Schannel
# verifies against the Windows certificate store unless the program names a CA file.
configure_flags=(
  "--host=$host" "CC=$cc" "--prefix=$prefix"
  --disable-shared --enable-static --disable-dependency-tracking
  --with-schannel --disable-pthreads --without-ca-bundle --without-ca-path
  --without-zlib --without-brotli --without-zstd --without-libpsl --without-libgsasl
  --without-libidn2 --without-winidn --without-nghttp2 --without-ngtcp2 --without-nghttp3
  --without-quiche --without-msh3 --without-hyper --without-librtmp
  --without-libssh2 --without-libssh --without-wolfssh
  --disable-ldap --disable-ldaps --disable-manual
  --without-zsh-functions-dir --without-fish-functions-dir
)
stamp="curl $version
configure ${configure_flags[*]}"

is_built() { [[ -f $prefix/lib/libcurl.a && -f $stamp_file && $(<"$stamp_file") == "$stamp" ]]; }
is_built && exit 0

command -v "$cc" >/dev/null || die "$cc not found (install mingw-w64: tools/install-packages.sh)"
command -v dpkg-source >/dev/null || die "dpkg-source not found (install dpkg-dev: tools/install-packages.sh)"

begin_locked_build "$cache"

echo "Building libcurl $version for $host into $prefix"
start=$SECONDS

private_source_apt "$work/apt" || die "cannot set up the private apt sources"
run apt-get "${apt_opts[@]}" --error-on=any update
mkdir "$work/src"
if ! (cd "$work/src" && apt-get "${apt_opts[@]}" --only-source source "curl=$version") >>"$log" 2>&1; then
  available=$(apt-cache "${apt_opts[@]}" showsrc --only-source curl 2>/dev/null \
    | sed -n 's/^Version: //p' | tr '\n' ' ')
  die "cannot fetch curl source $version (archive has: ${available:-none}; see $log)"
fi
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'curl-*' | head -n 1)
[[ -n $src ]] || die "apt-get source left no curl-* folder (see $log)"

cd "$src"
# The last two patches of the series turn the tree into Debian's GnuTLS and NSS flavours;
# Debian's rules take them off again for the OpenSSL build, and so does this one.
for patch in 99_nss.patch 90_gnutls.patch; do
  if grep -qx "$patch" debian/patches/series; then
    run patch -R -p1 -s -i "debian/patches/$patch"
  fi
done

# The shipped configure is used as is: Debian's changes to configure.ac and Makefile.am only
# concern GSS-API, LDAP and zsh, all left out here, and maintainer mode stays off.
run ./configure "${configure_flags[@]}"
jobs=$(nproc)
((jobs > 8)) && jobs=8
run make -C lib -j "$jobs"

stage=$work/stage
run make -C lib install DESTDIR="$stage"
run make -C include install DESTDIR="$stage"
run make install-pkgconfigDATA DESTDIR="$stage"
built=$stage$prefix
rm -f "$built"/lib/libcurl.la

libs=$(sed -n 's/^Libs\.private:[[:space:]]*//p' libcurl.pc)
for flag in $libs; do
  if [[ $flag == -l* ]]; then echo "${flag#-l}"; fi
done >"$built/libs.txt"
[[ -s $built/libs.txt ]] || die "the generated libcurl.pc names no system libraries"
printf '%s\n' "$stamp" >"$built/curl-build.stamp"

# The finished tree replaces the old one in two renames, so an existing prefix is always whole.
[[ -e $prefix ]] && mv "$prefix" "$work/old-prefix"
mv "$built" "$prefix"

echo "libcurl $version ready in $prefix ($((SECONDS - start)) s); link with:" \
  "$(sed 's/^/-l/' "$prefix/libs.txt" | tr '\n' ' ')"
