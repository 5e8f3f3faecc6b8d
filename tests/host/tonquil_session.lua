-- Drives Tonquil inside Ardour's headless Lua session tool (luasession), one phase a run:
--   create SESSION_DIR SESSION_NAME PLUGIN_UID
--     makes a session on the dummy backend, adds a MIDI track with Tonquil as its instrument,
--     records one second of notes through it, sets "Main Mode" and "Bypass", saves, closes,
--     loads the session again in the same process, checks both values, saves the snapshot
--     "reloaded" and closes.
--   reopen SESSION_DIR SESSION_NAME PLUGIN_UID
--     loads the saved session in a fresh process, checks both values, saves the snapshot
--     "reopened" and closes.
-- Every result is a line starting with "tonquil-host:"; a run has passed only if its last such
-- line is "tonquil-host: ok". luasession itself exits with 0 even when a script fails.

local phase, session_dir, session_name, plugin_uid = arg[1], arg[2], arg[3], arg[4]

-- Reports reach the log line by line, so that a crash or a hang still shows how far it got.
io.stdout:setvbuf("line")

-- Ardour shows VST 3 parameters in plain units: "Main Mode" runs 0 to 2 in steps of 1, so plain 1
-- is the chord and scale page (normalized 0.5); "Bypass" is a toggle.
local MAIN_MODE_PLAIN = 1.0
local BYPASS_ON = 1.0
local NOTE_COUNT = 8

local failures = 0

local function report(...)
  print("tonquil-host:", ...)
end

local function check(condition, what)
  if condition then
    report("pass", what)
  else
    failures = failures + 1
    report("FAIL", what)
  end
  return condition
end

local function wait_until(predicate, seconds)
  for _ = 1, math.floor(seconds * 100) do
    if predicate() then return true end
    ARDOUR.LuaAPI.usleep(10000)
  end
  return predicate()
end

-- Ardour's control index of the plug-in parameter titled `title`, or nil.
local function control_index(proc, title)
  local plugin = proc:to_insert():plugin(0)
  local n = 0
  for j = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_is_control(j) then
      if plugin:parameter_is_input(j) and plugin:parameter_label(j) == title then return n end
      n = n + 1
    end
  end
  return nil
end

local function parameter(proc, title)
  local index = control_index(proc, title)
  if index == nil then return nil end
  return (ARDOUR.LuaAPI.get_processor_param(proc, index, true))
end

local function set_parameter(proc, title, value)
  local index = control_index(proc, title)
  return index ~= nil and ARDOUR.LuaAPI.set_processor_param(proc, index, value)
end

local function find_route(name)
  for route in Session:get_routes():iter() do
    if route:name() == name then return route end
  end
  return nil
end

local function note_count(track)
  local n = 0
  for region in track:playlist():region_list():iter() do
    for _ in ARDOUR.LuaAPI.note_list(region:to_midiregion():model()):iter() do n = n + 1 end
  end
  return n
end

-- Sends raw MIDI bytes through one of Ardour's own asynchronous output ports.
local function midi_sender(port_name)
  local _, lists = Session:engine():get_ports(ARDOUR.DataType("midi"), ARDOUR.PortList())
  local port
  for p in lists[2]:iter() do
    if p:name() == port_name then port = p:to_asyncmidiport() end
  end
  if port == nil or port:isnil() then return nil end
  local parser = ARDOUR.RawMidiParser()
  return function(...)
    for _, byte in ipairs({...}) do
      if parser:process_byte(byte) then port:write(parser:midi_buffer(), parser:buffer_size(), 0) end
    end
  end
end

local function stop_transport()
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  return wait_until(function() return not Session:transport_rolling() end, 5)
end

local function check_tonquil(what)
  local route = find_route("Tonquil")
  if not check(route ~= nil, what .. ": the track is there") then return end
  local proc = route:nth_plugin(0)
  if not check(not proc:isnil() and proc:display_name() == "Tonquil",
               what .. ": Tonquil is the track's plug-in") then return end
  check(proc:to_insert():plugin(0):get_info().unique_id == plugin_uid, what .. ": with its class id")
  check(proc:active(), what .. ": and active")
  local main_mode, bypass = parameter(proc, "Main Mode"), parameter(proc, "Bypass")
  check(main_mode == MAIN_MODE_PLAIN, what .. ": Main Mode restored (" .. tostring(main_mode) .. ")")
  check(bypass == BYPASS_ON, what .. ": Bypass restored (" .. tostring(bypass) .. ")")
end

-- An empty snapshot name saves the session itself.
local function save(snapshot)
  check(Session:save_state(snapshot, false, false, false, false, false) == 0,
        "saved " .. (snapshot == "" and "the session" or "snapshot " .. snapshot))
end

local function create_and_record()
  local info = ARDOUR.LuaAPI.new_plugin_info(plugin_uid, ARDOUR.PluginType.VST3)
  if not check(not info:isnil(), "Ardour lists the scanned plug-in") then return end
  check(info.name == "Tonquil" and info.creator == "Dravlin" and info:is_instrument(),
        "as the instrument Tonquil by Dravlin")

  local midi = ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1)
  local stereo = ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2)
  local tracks = Session:new_midi_track(midi, stereo, true, info, nil, nil, 1, "Tonquil",
                                        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                        false, false)
  if not check(tracks:size() == 1, "MIDI track with Tonquil added") then return end
  local track = tracks:front()
  local proc = track:nth_plugin(0)
  if not check(not proc:isnil() and proc:display_name() == "Tonquil", "Tonquil is its instrument") then
    return
  end
  check(control_index(proc, "Main Mode") ~= nil and control_index(proc, "Bypass") ~= nil,
        "Ardour shows Main Mode and Bypass")

  -- A second track records what Tonquil passes on, so the notes are known to have gone through it.
  local checks = Session:new_midi_track(midi, midi, false, ARDOUR.PluginInfo(), nil, nil, 1, "Thru",
                                        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                        false, false)
  local thru = checks:front()
  thru:input():disconnect_all(nil)
  track:input():disconnect_all(nil)
  local send = midi_sender("x-virtual-keyboard")
  if not check(send ~= nil, "Ardour's virtual keyboard port") then return end
  check(track:input():midi(0):connect("x-virtual-keyboard") == 0
        and track:output():midi(0):connect(thru:input():midi(0):name()) == 0,
        "keyboard -> Tonquil -> recording track connected")
  thru:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  Session:maybe_enable_record(false)

  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  if not check(wait_until(function() return Session:actively_recording() end, 5), "transport rolls") then
    stop_transport()
    return
  end
  ARDOUR.LuaAPI.usleep(100000)
  -- Notes, and a controller and pitch bend, which Ardour hands to Tonquil as changes of the
  -- parameters Tonquil maps them to.
  for i = 1, NOTE_COUNT do
    send(0x90, 59 + i, 100)
    send(0xB0, 1, 16 * i - 1)
    ARDOUR.LuaAPI.usleep(50000)
    send(0x80, 59 + i, 0)
    send(0xE0, 0, 64 + 7 * i)
    ARDOUR.LuaAPI.usleep(50000)
  end
  check(set_parameter(proc, "Main Mode", MAIN_MODE_PLAIN) and set_parameter(proc, "Bypass", BYPASS_ON),
        "Main Mode and Bypass set")
  -- Let a few blocks carry the changes to the processor before stopping.
  ARDOUR.LuaAPI.usleep(250000)
  check(stop_transport(), "transport stops")
  check(Session:transport_sample() >= Session:nominal_sample_rate(),
        "rolled for a second (" .. Session:transport_sample() .. " samples)")
  -- The recorded region appears once Ardour has written the capture, a little after the stop.
  wait_until(function() return note_count(thru) >= NOTE_COUNT end, 5)
  local recorded = note_count(thru)
  check(recorded == NOTE_COUNT, "notes recorded from Tonquil's output: " .. recorded)
  check(parameter(proc, "Main Mode") == MAIN_MODE_PLAIN and parameter(proc, "Bypass") == BYPASS_ON,
        "values read back before saving")
  thru:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
  save("")
end

-- References to session objects must be gone before the session closes, or Ardour crashes or
-- hangs at shutdown; each step therefore runs in its own function and the garbage is collected.
local function step(name, fn)
  local ok, err = pcall(fn)
  if not ok then check(false, name .. ": " .. tostring(err)) end
  collectgarbage()
  collectgarbage()
end

local function close()
  collectgarbage()
  collectgarbage()
  close_session()
end

local function open(fn)
  if not check(fn() ~= nil and Session ~= nil, "session open") then return false end
  return true
end

if phase ~= "create" and phase ~= "reopen" or not session_dir or not session_name or not plugin_uid then
  check(false, "usage: create|reopen SESSION_DIR SESSION_NAME PLUGIN_UID")
elseif AudioEngine:set_backend("None (Dummy)", "", ""):isnil() then
  check(false, "the None (Dummy) backend")
elseif phase == "create" then
  if open(function() return create_session(session_dir, session_name, 48000) end) then
    step("create", create_and_record)
    close()
    if open(function() return load_session(session_dir, session_name) end) then
      step("reload", function() check_tonquil("reloaded") end)
      step("save", function() save("reloaded") end)
      close()
    end
  end
else
  if open(function() return load_session(session_dir, session_name) end) then
    step("reopen", function() check_tonquil("reopened") end)
    step("save", function() save("reopened") end)
    close()
  end
end

if failures == 0 then report("ok") else report("failed", failures) end
