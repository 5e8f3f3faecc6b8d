#!/usr/bin/env bash
# midicsv_readback_test.sh <file>: the take that the Windows module saved under wine is a
# Standard MIDI File that Linux's midicsv reads, holding the notes played.
set -euo pipefail
source "$(dirname "$0")/../support/missing_tool.sh"
file=$1
midicsv=$(command -v midicsv) || missing_tool "midicsv (Debian package midicsv)"
[[ -s "$file" ]] || { echo "no take file at $file" >&2; exit 1; }
csv=$("$midicsv" "$file")
echo "$csv"
for expected in "Header, 0, 1, 480" "Note_on_c, 0, 60, 102" "Control_c, 0, 1, 0" "End_track"; do
  grep -qF "$expected" <<<"$csv" || { echo "missing: $expected" >&2; exit 1; }
done
