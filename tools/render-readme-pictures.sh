#!/usr/bin/env bash
# Remakes the README's pictures of the editor with the render tool, built in a folder of this
# script's own (build/pictures) with the settings it needs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake -S . -B build/pictures -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONQUIL_BUILD_TESTS=ON \
  -DTONQUIL_BUILD_BENCHMARKS=OFF -DTONQUIL_BUILD_FUZZERS=OFF -DTONQUIL_SANITIZE= >/dev/null
cmake --build build/pictures --target tonquil-render Tonquil -j "$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
plugin="$top/build/pictures/Tonquil.vst3/Contents/x86_64-linux/Tonquil.so"
for scene in takes chords settings-states; do
  build/pictures/tools/render/tonquil-render --plugin "$plugin" --out "$scratch" --scene "$scene" ${1+"$@"} >/dev/null
done
mkdir -p docs/pictures
cp "$scratch/events-takes.png" docs/pictures/events.png
cp "$scratch/chord-major.png" docs/pictures/chord.png
cp "$scratch/settings-newer.png" docs/pictures/settings.png
echo "docs/pictures: events.png chord.png settings.png"
