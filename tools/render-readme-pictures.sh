#!/usr/bin/env bash
# Remakes the README's pictures of the editor with the render tool of the test build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake -S . -B build/tests -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/tests --target tonquil-render -j "$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
plugin="$top/build/tests/Tonquil.vst3/Contents/x86_64-linux/Tonquil.so"
for scene in takes chords settings-states; do
  build/tests/tools/render/tonquil-render --plugin "$plugin" --out "$scratch" --scene "$scene" ${1+"$@"} >/dev/null
done
mkdir -p docs/pictures
cp "$scratch/events-takes.png" docs/pictures/events.png
cp "$scratch/chord-major.png" docs/pictures/chord.png
cp "$scratch/settings-newer.png" docs/pictures/settings.png
echo "docs/pictures: events.png chord.png settings.png"
