#!/usr/bin/env bash
# Tonquil's editor inside Ardour 7's own window: Ardour's GUI runs on an Xvfb of the test's
# own with a session holding Tonquil on a MIDI track, opens Tonquil's editor as the session
# says (its plug-in window was open when it was saved), and the probe photographs the editor
# there and clicks its page selector.
#   ardour_gui_test.sh PLUGIN_SO LUA_SCRIPT PROBE OUT_DIR
# When Ardour or Xvfb is not installed or no X server starts, it fails where the test command
# or CI installed everything, and exits 77 (skipped) elsewhere.
set -euo pipefail
source "$(dirname "$0")/../support/missing_tool.sh"

so=$1
script=$2
probe=$3
out=$4

ardour_lib=/usr/lib/ardour7
ardour=$(ls "$ardour_lib"/ardour-7* 2>/dev/null | head -n 1 || true)
scanner=$ardour_lib/ardour-vst3-scanner
luasession=$ardour_lib/luasession
for tool in "$ardour" "$scanner" "$luasession"; do
  if [[ -z $tool || ! -x $tool ]]; then
    missing_tool "Ardour 7 (Debian package ardour)"
  fi
done
if ! command -v Xvfb >/dev/null; then
  missing_tool "Xvfb (Debian package xvfb)"
fi

bundle=$(cd "$(dirname "$so")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tonquil-ardour-gui.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Ardour reads and writes only inside the temporary home.
export HOME=$work
export XDG_CONFIG_HOME=$work/.config XDG_CACHE_HOME=$work/.cache XDG_DATA_HOME=$work/.local/share
unset XDG_RUNTIME_DIR VST3_PATH
export LD_LIBRARY_PATH=$ardour_lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
export ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7 VAMP_PATH=$ardour_lib/vamp
export GTK_PATH=/etc/ardour7:$ardour_lib

# Ardour's modules, but of the audio backends only the dummy one: with no other to choose
# from, and the preference to start the engine by itself, no setup dialog waits for a click.
modules=$work/ardour-modules
mkdir -p "$modules/backends"
for entry in "$ardour_lib"/*; do
  [[ $(basename "$entry") == backends ]] || ln -s "$entry" "$modules/"
done
ln -s "$ardour_lib/backends/libdummy_audiobackend.so" "$modules/backends/"
export ARDOUR_DLL_PATH=$modules

mkdir -p "$HOME/.vst3"
cp -R "$bundle" "$HOME/.vst3/"
installed=$HOME/.vst3/Tonquil.vst3
find "$installed" -exec touch -h -d '1 minute ago' {} +

bounded() {
  local seconds=$1 log=$2
  shift 2
  timeout --kill-after=5 "$seconds" "$@" >"$log" 2>&1
}

# 1. Scan, and make the session headless.
if ! bounded 20 "$work/scan.log" "$scanner" --force "$installed"; then
  cat "$work/scan.log" >&2
  echo "FAIL: the VST 3 scanner" >&2
  exit 1
fi
uid=$(grep -o 'uid="[^"]*"' "$HOME"/.cache/ardour7/vst/*.v3i | head -n 1 | cut -d'"' -f2)
session=$work/session
bounded 40 "$work/create.log" "$luasession" "$script" "$session" tonquil "$uid" || true
if [[ $(grep '^tonquil-host:' "$work/create.log" | tail -n 1) != "tonquil-host: ok" ]]; then
  cat "$work/create.log" >&2
  echo "FAIL: the session was not made" >&2
  exit 1
fi

# 2. The session remembers Tonquil's plug-in window as open; Ardour's settings are those of
# a user who has been through the first-run pages and chose the dummy backend.
python3 - "$session/tonquil.ardour" "$uid" <<'PY'
import sys
import xml.etree.ElementTree as ET

path, uid = sys.argv[1:3]
tree = ET.parse(path)
root = tree.getroot()
window = None
for route in root.iter("Route"):
    for proc in route.iter("Processor"):
        if proc.get("type") == "vst3" and proc.get("unique-id") == uid:
            window = f"P-{route.get('id')}-{proc.get('id')}"
if window is None:
    sys.exit("no Tonquil processor in the session")
extra = root.find("Extra")
if extra is None:
    extra = ET.SubElement(root, "Extra")
ui = extra.find("UI")
if ui is None:
    ui = ET.SubElement(extra, "UI")
ET.SubElement(ui, "Window", {"name": window, "visible": "1", "x-off": "0", "y-off": "0",
                             "x-size": "-1", "y-size": "-1", "custom-ui": "1"})
tree.write(path, encoding="UTF-8", xml_declaration=True)
PY
mkdir -p "$XDG_CONFIG_HOME/ardour7"
touch "$XDG_CONFIG_HOME/ardour7/.a7"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1"/>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML

# 3. An X server, Ardour's GUI on it, and the probe.
Xvfb -displayfd 5 -screen 0 2560x1600x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 1 150); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
if [[ ! -s $work/display ]]; then
  missing_tool "a running X server (Xvfb did not start: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' '))"
fi
export DISPLAY=:$(head -n 1 "$work/display")

timeout --kill-after=5 120 "$ardour" --no-splash --no-announcements "$session/tonquil.ardour" >"$work/ardour.log" 2>&1 &
pids+=($!)

mkdir -p "$out"
if ! result=$(timeout 100 "$probe" --title "Tonquil" --out "$out" --timeout 80); then
  echo "$result" >&2
  echo "---- Ardour's log" >&2
  tail -n 40 "$work/ardour.log" >&2
  exit 1
fi
echo "Tonquil's editor in Ardour: $result; pictures in $out"
