#!/usr/bin/env bash
# Brings a Debian 12 machine from nothing to a built plug-in.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tools/install-packages.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTONQUIL_BUILD_TESTS=OFF -DTONQUIL_BUILD_BENCHMARKS=OFF
cmake --build build/release -j "$(nproc)"
