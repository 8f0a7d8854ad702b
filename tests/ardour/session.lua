-- One headless Ardour session around one of our plug-ins, run by ardour-check.sh through
-- ardour7-lua: a stereo track whose generated sine goes through the plug-in, some parameters set by
-- name, an automation ramp on one of them, a 32-bit float export and a saved session ("create");
-- then the session loaded again, its parameters compared with those saved and a second export
-- compared with the first ("reload"). Arguments are key=value; "set" may repeat. Any failed check
-- ends the script with an error, so the process exits with 1; a clean pass prints "session ok".
--
--   mode=create|reload  session=DIR  name=NAME  plugin="Tarvo Bus"  rate=48000  sine=1000:-30
--   set="Limiter In=0" ...  ramp="Output Trim=0.5:0.75"  reference=FROM.wav,TO.wav
--   [nominal=12]  preset=UUID  out=DIR

local here = debug.getinfo (1, "S").source:match ("^@(.*)/[^/]*$") or "."
local wav = dofile (here .. "/wav.lua")

local seconds = 4.0
local rampStart, rampEnd = 1.5, 2.5
local early = { 0.5, 1.5 }  -- before the ramp, once the generator and the plug-in have settled
local late = { 3.0, 4.0 }   -- after it
local levelToleranceDb = 0.1
local silentDb = -60
local restoreTolerance = 1e-4

local function parseArguments ()
    local options = { set = {} }
    for _, a in ipairs (arg) do
        local key, value = a:match ("^([%w_]+)=(.*)$")
        assert (key, "argument without key=value: " .. a)
        if key == "set" then
            local name, number = value:match ("^(.-)=([-%d.e]+)$")
            assert (name, "set wants NAME=VALUE: " .. value)
            options.set[#options.set + 1] = { name = name, value = tonumber (number) }
        else
            options[key] = value
        end
    end
    return options
end

local options = parseArguments ()
local rate = tonumber (options.rate)

local function check (condition, message)
    if not condition then
        error (options.plugin .. " at " .. options.rate .. " Hz, " .. options.mode .. ": " .. message, 0)
    end
end

-- The plug-in's parameters by host name.
local function parameterIndices (insert)
    local plugin, indices = insert:plugin (0), {}
    for i = 0, plugin:parameter_count () - 1 do
        indices[plugin:parameter_label (i)] = i
    end
    return indices
end

local function parameterValues (insert)
    local plugin, values = insert:plugin (0), {}
    for i = 0, plugin:parameter_count () - 1 do
        local ok = false
        values[#values + 1] = { index = i, name = plugin:parameter_label (i),
                                value = ARDOUR.LuaAPI.get_plugin_insert_param (insert, i, ok) }
    end
    return values
end

local function findPlugin (track)
    for n = 0, 16 do
        local processor = track:nth_plugin (n)
        if processor:isnil () then
            break
        end
        if processor:display_name () == options.plugin then
            return processor
        end
    end
    check (false, "the session holds no " .. options.plugin)
end

local function export (file)
    local e = Session:simple_export ()
    e:set_name (file)
    e:set_folder (options.out)
    e:set_range (0, math.floor (seconds * rate))
    check (e:set_preset (options.preset), "Ardour does not know the export preset")
    check (e:check_outputs (), "nothing to export")
    check (e:run_export (), "the export failed")
    return wav.read (options.out .. "/" .. file .. ".wav")
end

local channelNames = { "left", "right" }

-- Each channel finite, not silent, and moved by the ramp as far as our own host says it should: a
-- plug-in may well break one channel only. Returns the levels before and after the ramp per channel.
local function checkExport (audio, expectedChangesDb)
    check (audio.rate == rate and audio.frames == math.floor (seconds * rate) and #audio.channels == 2,
           audio.path .. ": expected " .. seconds .. " s of stereo at " .. rate .. " Hz")

    local levels = {}
    for c, channel in ipairs (channelNames) do
        check (wav.allFinite (audio, c), audio.path .. " holds samples that are not finite on the " .. channel .. " channel")

        local before = wav.levelDb (audio, c, early[1], early[2])
        local after = wav.levelDb (audio, c, late[1], late[2])
        check (before > silentDb and after > silentDb,
               string.format ("%s is silent on the %s channel (%.1f and %.1f dB)", audio.path, channel, before, after))
        check (math.abs ((after - before) - expectedChangesDb[c]) <= levelToleranceDb,
               string.format ("the ramp changed the level of the %s channel by %.2f dB, our host by %.2f dB", channel,
                              after - before, expectedChangesDb[c]))
        levels[c] = { before = before, after = after }
    end
    return levels
end

-- What the ramp should do to each channel: our host rendered the same sine at both ends of it.
local function expectedChangesDb ()
    local from, to = options.reference:match ("^(.*),(.*)$")
    local fromAudio, toAudio = wav.read (from), wav.read (to)
    local length = fromAudio.frames / fromAudio.rate
    local changes = {}
    for c = 1, #channelNames do
        changes[c] = wav.levelDb (toAudio, c, length - 1, length) - wav.levelDb (fromAudio, c, length - 1, length)
    end
    return changes
end

local rampName, rampFrom, rampTo = options.ramp:match ("^(.-)=([-%d.e]+):([-%d.e]+)$")
local parametersFile = options.session .. "/parameters.txt"

local function isMeter (name)
    return name:find ("Meter") ~= nil
end

if options.mode == "create" then
    check (create_session (options.session, options.name, rate), "no session")
    check (Session:nominal_sample_rate () == rate, "the session runs at " .. Session:nominal_sample_rate () .. " Hz")

    local track = Session:new_audio_track (2, 2, nil, 1, "Source", -1, ARDOUR.TrackMode.Normal, true):front ()

    -- Ardour's own sine generator (frequency in Hz, gain in dB), then the plug-in.
    local hz, db = options.sine:match ("^([%d.]+):([-%d.]+)$")
    local generator = ARDOUR.LuaAPI.new_luaproc (Session, "SinGen")
    check (not generator:isnil (), "no SinGen")
    ARDOUR.LuaAPI.set_processor_param (generator, 0, tonumber (hz))
    ARDOUR.LuaAPI.set_processor_param (generator, 1, tonumber (db))
    track:add_processor_by_index (generator, 0, nil, true)

    local fx = ARDOUR.LuaAPI.new_plugin (Session, options.plugin, ARDOUR.PluginType.LXVST, "")
    check (not fx:isnil (), "Ardour cannot create the plug-in (not scanned?)")
    track:add_processor_by_index (fx, 1, nil, true)
    local insert = fx:to_plugininsert ()
    local indices = parameterIndices (insert)

    for _, s in ipairs (options.set) do
        check (indices[s.name], "no parameter " .. s.name)
        check (ARDOUR.LuaAPI.set_processor_param (fx, indices[s.name], s.value), "cannot set " .. s.name)
    end

    local rampIndex = indices[rampName]
    check (rampIndex, "no parameter " .. rampName)
    local list = ARDOUR.LuaAPI.plugin_automation (fx, rampIndex)
    check (not list:isnil (), rampName .. " cannot be automated")
    for _, point in ipairs ({ { 0, rampFrom }, { rampStart, rampFrom }, { rampEnd, rampTo }, { seconds, rampTo } }) do
        list:add (Temporal.timepos_t (math.floor (point[1] * rate)), tonumber (point[2]), false, true)
    end
    local control = insert:to_automatable ():automation_control (
        Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, rampIndex), false)
    control:set_automation_state (ARDOUR.AutoState.Play)

    local expected = expectedChangesDb ()
    for c, change in ipairs (expected) do
        check (not options.nominal or math.abs (change - tonumber (options.nominal)) <= levelToleranceDb,
               string.format ("our host changes the level of the %s channel by %.2f dB, not by %s dB", channelNames[c],
                              change, options.nominal))
    end
    local report = {}
    for c, level in ipairs (checkExport (export ("first"), expected)) do
        report[c] = string.format ("%s %.2f and %.2f dB, changed by %.2f dB (our host %.2f dB)", channelNames[c],
                                   level.before, level.after, level.after - level.before, expected[c])
    end
    print ("levels " .. table.concat (report, "; "))

    -- What the chunk must bring back.
    local file = assert (io.open (parametersFile, "w"))
    for _, p in ipairs (parameterValues (insert)) do
        file:write (string.format ("%d\t%.9g\t%s\n", p.index, p.value, p.name))
    end
    file:close ()

    check (Session:save_state ("", false, false, false, false, false) == 0, "the session was not saved")
    close_session ()
elseif options.mode == "reload" then
    check (load_session (options.session, options.name), "the session does not load")
    local fx = findPlugin (Session:route_by_name ("Source"):to_track ())
    local insert = fx:to_plugininsert ()
    local values = parameterValues (insert)

    local wrong = {}
    for line in io.lines (parametersFile) do
        local index, value, name = line:match ("^(%d+)\t(%S+)\t(.*)$")
        local now = values[tonumber (index) + 1]
        if name ~= rampName and not isMeter (name)
            and (now.name ~= name or math.abs (now.value - tonumber (value)) > restoreTolerance) then
            wrong[#wrong + 1] = string.format ("%s: %s, saved %s", name, now.value, value)
        end
    end
    check (#wrong == 0, "parameters not restored: " .. table.concat (wrong, "; "))

    local first = wav.read (options.out .. "/first.wav")
    local second = export ("second")
    checkExport (second, expectedChangesDb ())
    for c, channel in ipairs (channelNames) do
        for _, window in ipairs ({ early, late }) do
            local a, b = wav.levelDb (first, c, window[1], window[2]), wav.levelDb (second, c, window[1], window[2])
            check (math.abs (a - b) <= levelToleranceDb,
                   string.format ("the reloaded session exports %.2f dB on the %s channel, the first %.2f dB (%.1f-%.1f s)",
                                  b, channel, a, window[1], window[2]))
        end
    end
    close_session ()
else
    check (false, "unknown mode " .. tostring (options.mode))
end

print ("session ok")
