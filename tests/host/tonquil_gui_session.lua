-- Makes a session for the GUI test in Ardour's headless Lua session tool (luasession):
--   SESSION_DIR SESSION_NAME PLUGIN_UID
-- one MIDI track with Tonquil as its instrument, on the dummy backend, saved. The last report
-- line is "tonquil-host: ok" when it worked.

local session_dir, session_name, plugin_uid = arg[1], arg[2], arg[3]
io.stdout:setvbuf("line")

local function report(...) print("tonquil-host:", ...) end

if AudioEngine:set_backend("None (Dummy)", "", ""):isnil() then
  report("FAIL the None (Dummy) backend")
elseif create_session(session_dir, session_name, 48000) == nil then
  report("FAIL session not created")
else
  local ok = (function()
    local info = ARDOUR.LuaAPI.new_plugin_info(plugin_uid, ARDOUR.PluginType.VST3)
    if info:isnil() then return false end
    local midi = ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1)
    local stereo = ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2)
    local tracks = Session:new_midi_track(midi, stereo, true, info, nil, nil, 1, "Tonquil",
                                          ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                          false, false)
    return tracks:size() == 1
  end)()
  collectgarbage()
  collectgarbage()
  if ok and Session:save_state("", false, false, false, false, false) == 0 then
    report("ok")
  else
    report("FAIL track with Tonquil not made or not saved")
  end
  close_session()
end
