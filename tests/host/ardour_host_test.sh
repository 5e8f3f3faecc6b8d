#!/usr/bin/env bash
# Tonquil in a real host: Ardour 7's VST 3 scanner indexes the bundle, then Ardour's headless Lua
# session tool plays, saves and reloads a session with Tonquil as a track's instrument.
#   ardour_host_test.sh PLUGIN_SO LUA_SCRIPT VERSION
# PLUGIN_SO is Tonquil.vst3/Contents/x86_64-linux/Tonquil.so inside the built bundle.
# When Ardour's tools are not installed, it fails where the test command or CI installed
# everything, and exits 77 (skipped) elsewhere.
set -euo pipefail
source "$(dirname "$0")/../support/missing_tool.sh"

so=$1
script=$2
version=$3

ardour_lib=/usr/lib/ardour7
scanner=$ardour_lib/ardour-vst3-scanner
luasession=$ardour_lib/luasession
for tool in "$scanner" "$luasession"; do
  if [[ ! -x $tool ]]; then
    missing_tool "$tool (Debian package ardour)"
  fi
done

bundle=$(cd "$(dirname "$so")/../.." && pwd)
if [[ $(basename "$bundle") != Tonquil.vst3 || ! -f $so ]]; then
  echo "FAIL: $so is not inside a Tonquil.vst3 bundle" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tonquil-ardour.XXXXXX")
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# Ardour reads and writes only inside the temporary home: settings, the scanner's cache, the session.
export HOME=$work
export XDG_CONFIG_HOME=$work/.config XDG_CACHE_HOME=$work/.cache XDG_DATA_HOME=$work/.local/share
unset XDG_RUNTIME_DIR VST3_PATH
# What Debian's ardour7-lua wrapper sets up for luasession.
export LD_LIBRARY_PATH=$ardour_lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
export ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7 ARDOUR_DLL_PATH=$ardour_lib
export VAMP_PATH=$ardour_lib/vamp

# Installed the way the README installs it: a copy in ~/.vst3.
mkdir -p "$HOME/.vst3"
cp -R "$bundle" "$HOME/.vst3/"
installed=$HOME/.vst3/Tonquil.vst3
# Ardour keeps the cache's time in whole seconds and takes a module changed later than its cache
# for a new one that needs scanning again: a bundle copied in the same second as the scan would
# not be loaded. The copy is therefore dated a minute back.
find "$installed" -exec touch -h -d '1 minute ago' {} +

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# Ardour prints a warning for each of the hidden parameters it was given automation data for;
# the logs are shown without those lines.
show_log() {
  echo "---- $1" >&2
  grep -v -e 'Ignored automation data for non-automatable parameter' "$1" >&2 || true
  local scan_log=$XDG_CONFIG_HOME/ardour7/plugin_metadata/scan_log
  if [[ -f $scan_log ]]; then
    echo "---- Ardour's plug-in scan log, VST 3 entries" >&2
    grep 'type="VST3"' "$scan_log" >&2 || true
  fi
}

# Runs a command bounded in time; a hang is killed and counts as a failure like a crash does.
bounded() {
  local seconds=$1 log=$2
  shift 2
  local rc=0
  timeout --kill-after=5 "$seconds" "$@" >"$log" 2>&1 || rc=$?
  if [[ $rc -eq 124 || $rc -eq 137 ]]; then
    fail "$(basename "$1") did not finish within ${seconds}s"
  elif [[ $rc -ne 0 ]]; then
    fail "$(basename "$1") exited with $rc"
  fi
  return $rc
}

# 1. The scanner indexes the bundle and caches what it found.
if ! bounded 20 "$work/scan.log" "$scanner" --force --verbose "$installed"; then
  show_log "$work/scan.log"
  exit 1
fi
if grep -q '\[ERROR\]' "$work/scan.log"; then
  show_log "$work/scan.log"
  fail "the scanner reported errors"
  exit 1
fi
shopt -s nullglob
caches=("$HOME"/.cache/ardour7/vst/*.v3i)
shopt -u nullglob
if [[ ${#caches[@]} -ne 1 ]]; then
  show_log "$work/scan.log"
  fail "expected one scanner cache file, found ${#caches[@]}"
  exit 1
fi
if ! uid=$(python3 - "${caches[0]}" "$installed" "$version" <<'EOF'
import sys
import xml.etree.ElementTree as ET

cache, bundle, version = sys.argv[1:4]
root = ET.parse(cache).getroot()
problems = []
if root.tag != "VST3Cache" or root.get("bundle") != bundle:
    problems.append(f"cache is not for {bundle}: {root.tag} {root.attrib}")
infos = root.findall("VST3Info")
if len(infos) != 1:
    problems.append(f"expected one class in the cache, found {len(infos)}")
else:
    info = infos[0]
    expected = {"name": "Tonquil", "vendor": "Dravlin", "category": "Instrument", "version": version,
                "n_midi_inputs": "1"}
    for key, value in expected.items():
        if info.get(key) != value:
            problems.append(f"{key} is {info.get(key)!r}, expected {value!r}")
    if not problems:
        print(info.get("uid"))
for p in problems:
    print("scanner cache:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
); then
  show_log "$work/scan.log"
  cat "${caches[0]}" >&2
  fail "the scanner did not report Tonquil as expected"
  exit 1
fi
echo "scanner: Tonquil by Dravlin, Instrument, version $version, class $uid"

# Checks that the Tonquil processor in a saved session carries the component state
# "bypass on, Main Mode 0.5" (2-byte bool 1, float 0.5) and the class id in the state's header.
check_saved_state() {
  python3 - "$1" "$uid" <<'EOF'
import base64
import struct
import sys
import xml.etree.ElementTree as ET

path, uid = sys.argv[1:3]
procs = [p for p in ET.parse(path).getroot().iter("Processor")
         if p.get("type") == "vst3" and p.get("unique-id") == uid]
if len(procs) != 1:
    sys.exit(f"{path}: expected one Tonquil processor, found {len(procs)}")
chunk = procs[0].find("vst3/chunk")
if chunk is None or not chunk.text:
    sys.exit(f"{path}: no saved plug-in state")
blob = base64.b64decode(chunk.text)
# Ardour stores the state in the VST 3 preset layout: "VST3", version, class id, offset of the
# chunk list; the list names each chunk with its offset and size.
if blob[:4] != b"VST3" or blob[8:40].decode("ascii") != uid:
    sys.exit(f"{path}: state header {blob[:40]!r} is not for class {uid}")
list_at = struct.unpack_from("<q", blob, 40)[0]
if blob[list_at:list_at + 4] != b"List":
    sys.exit(f"{path}: no chunk list in the saved state")
count = struct.unpack_from("<i", blob, list_at + 4)[0]
chunks = {}
for i in range(count):
    tag, offset, size = struct.unpack_from("<4sqq", blob, list_at + 8 + 20 * i)
    chunks[tag] = blob[offset:offset + size]
component = chunks.get(b"Comp")
expected = struct.pack("<hf", 1, 0.5)
if component != expected:
    sys.exit(f"{path}: component state {component!r}, expected {expected!r}")
EOF
}

session=$work/session
name=tonquil

# One phase of the Lua script; it has passed when luasession exits with 0 after the script's
# last report line says "ok" (luasession exits with 0 even when a script fails).
run_session() {
  local phase=$1 seconds=$2 log=$work/$1.log rc=0 start=$SECONDS
  bounded "$seconds" "$log" "$luasession" "$script" "$phase" "$session" "$name" "$uid" || rc=$?
  grep '^tonquil-host:' "$log" || true
  if [[ $rc -ne 0 || $(grep '^tonquil-host:' "$log" | tail -n 1) != "tonquil-host: ok" ]]; then
    show_log "$log"
    fail "the $phase run did not pass"
    exit 1
  fi
  echo "$phase: passed in $((SECONDS - start))s"
}

# 2. Create, play, set, save, close and load again, all in one luasession process.
run_session create 50
for snapshot in "$name" reloaded; do
  check_saved_state "$session/$snapshot.ardour" || fail "saved state of snapshot $snapshot"
done
# Ardour turned the played controller 1 and pitch bend on channel 1 into changes of the
# parameters that Tonquil assigns to them (ids 1001 and 1128); the last values were 127 and 15360.
python3 - "$session/$name.ardour" "$uid" <<'EOF' || fail "MIDI controllers did not reach their parameters"
import sys
import xml.etree.ElementTree as ET

path, uid = sys.argv[1:3]
values = {}
for proc in ET.parse(path).getroot().iter("Processor"):
    if proc.get("type") == "vst3" and proc.get("unique-id") == uid:
        values = {port.get("id"): float(port.get("value")) for port in proc.iter("Port")}
expected = {"1001": 127 / 127, "1128": 15360 / 16383}
for pid, value in expected.items():
    if abs(values.get(pid, -1.0) - value) > 1e-6:
        sys.exit(f"parameter {pid} is {values.get(pid)}, expected {value}")
EOF

# 3. A fresh process opens the session. Ardour also keeps its own copy of each parameter's value
# in the session; those of Main Mode (id 1) and Bypass (id 101) are reset first, so that the
# values can only come back from Tonquil's component state.
if ! python3 - "$session/$name.ardour" "$uid" <<'EOF'
import sys
import xml.etree.ElementTree as ET

path, uid = sys.argv[1:3]
tree = ET.parse(path)
reset = 0
for proc in tree.getroot().iter("Processor"):
    if proc.get("type") == "vst3" and proc.get("unique-id") == uid:
        for port in proc.iter("Port"):
            if port.get("id") in ("1", "101") and port.get("value") is not None:
                port.set("value", "0")
                reset += 1
if reset != 2:
    sys.exit(f"{path}: expected the saved values of parameters 1 and 101, found {reset}")
tree.write(path, encoding="UTF-8", xml_declaration=True)
EOF
then
  fail "could not reset Ardour's copies of the values"
  exit 1
fi
run_session reopen 40
check_saved_state "$session/reopened.ardour" || fail "saved state of snapshot reopened"

exit $failed
