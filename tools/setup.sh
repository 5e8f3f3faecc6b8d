#!/usr/bin/env bash
# Brings a Debian 12 machine from nothing to an installed plug-in: installs the missing
# packages (with sudo unless run as root), builds the release bundle with its Linux and
# Windows x64 modules and copies it into the user's VST 3 folder (~/.vst3, or
# TONQUIL_VST3_DIR). TONQUIL_WINDOWS=0 leaves the Windows module out. Its build folders,
# build/release and build/windows-release, are its own: the tests build elsewhere.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tools/install-packages.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTONQUIL_BUILD_TESTS=OFF \
  -DTONQUIL_BUILD_BENCHMARKS=OFF -DTONQUIL_BUILD_FUZZERS=OFF -DTONQUIL_SANITIZE= "$@"
cmake --build build/release -j "$(nproc)"

if [[ "${TONQUIL_WINDOWS:-1}" != 0 ]]; then
  tools/build-windows.sh build/windows-release -DCMAKE_BUILD_TYPE=Release -DTONQUIL_BUILD_TESTS=OFF
  mkdir -p build/release/Tonquil.vst3/Contents/x86_64-win
  cp build/windows-release/Tonquil.vst3/Contents/x86_64-win/Tonquil.vst3 build/release/Tonquil.vst3/Contents/x86_64-win/
  # Both modules share Contents/Resources, which the Linux build made; the Windows module adds
  # the licences of the drawing libraries it carries.
  rm -rf build/release/Tonquil.vst3/Contents/Resources/licences
  cp -R build/windows-release/Tonquil.vst3/Contents/Resources/licences build/release/Tonquil.vst3/Contents/Resources/
fi

dest=${TONQUIL_VST3_DIR:-$HOME/.vst3}
mkdir -p "$dest"
rm -rf "$dest/Tonquil.vst3"
cp -R build/release/Tonquil.vst3 "$dest/"
echo "Installed $dest/Tonquil.vst3"
