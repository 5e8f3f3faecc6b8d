#!/usr/bin/env bash
# Remakes the README's pictures of the editor with the render tool of the test build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake -S . -B build/tests -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/tests --target tonquil-render -j "$(nproc)"
mkdir -p docs/pictures
build/tests/tools/render/tonquil-render --plugin build/tests/Tonquil.vst3/Contents/x86_64-linux/Tonquil.so \
  --out docs/pictures "$@"
