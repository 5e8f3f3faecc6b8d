#!/usr/bin/env bash
# Runs a Windows program of the cross-build under wine: wine-run.sh <wine-prefix> <program> [args...].
# CTest uses it as the emulator of the Windows tests. The prefix is made on first use, once,
# even when several tests start at the same moment. A prefix remembers the fonts that it was
# made with (FONTCONFIG_FILE, the Linux system's fonts when unset), so one made with other
# fonts than now is made again. With TONQUIL_WINE_STREAM=1 the program takes this script's
# place and its output flows as it comes, for programs that a test talks to a line at a time
# (the script's pid is then the program's).
set -euo pipefail
prefix=$1; shift
wine=${TONQUIL_WINE:-/usr/lib/wine/wine64}
wineserver=${TONQUIL_WINESERVER:-/usr/lib/wine/wineserver}

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here needs them, and wine would offer to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

made_for="fonts: ${FONTCONFIG_FILE:-system}"
ready() { [[ -f "$prefix/.tonquil-ready" && $(<"$prefix/.tonquil-ready") == "$made_for" ]]; }
if ! ready; then
  mkdir -p "$prefix"
  (
    flock 9
    if ! ready; then
      if [[ -f "$prefix/.tonquil-ready" ]]; then
        "$wineserver" -k </dev/null >/dev/null 2>&1 9>&- || true
        find "$prefix" -mindepth 1 -delete
      fi
      "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&-
      "$wineserver" -w 9>&-
      printf '%s\n' "$made_for" >"$prefix/.tonquil-ready"
    fi
  ) 9>"$prefix.lock"
fi
"$wineserver" -p60 </dev/null >/dev/null 2>&1 || true
if [[ ${TONQUIL_WINE_STREAM:-0} == 1 ]]; then
  exec "$wine" "$@"
fi
# The program's output goes through a file: the servers and services that wine starts on
# the way keep whatever output they inherit open until they quit, long after the program.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
"$wine" "$@" >"$output" 2>&1 || status=$?
# Windows programs end their lines with CR LF; the test runner reads test names from them.
tr -d '\r' <"$output"
exit "$status"
