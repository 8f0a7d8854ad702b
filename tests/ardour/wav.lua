-- Reads the 32-bit float WAV files that Ardour exports and our host writes, and measures them.
local wav = {}

local valuesPerUnpack = 256

function wav.read (path)
    local file = assert (io.open (path, "rb"))
    local bytes = file:read ("a")
    file:close ()
    assert (bytes:sub (1, 4) == "RIFF" and bytes:sub (9, 12) == "WAVE", path .. " is no WAV file")

    local format, numChannels, rate, bits, dataStart, dataSize
    local pos = 13

    while pos + 8 <= #bytes do
        local id, size = bytes:sub (pos, pos + 3), string.unpack ("<I4", bytes, pos + 4)

        if id == "fmt " then
            format, numChannels, rate = string.unpack ("<I2I2I4", bytes, pos + 8)
            bits = string.unpack ("<I2", bytes, pos + 22)
            if format == 0xfffe then -- extensible: the sub-format's first two bytes
                format = string.unpack ("<I2", bytes, pos + 32)
            end
        elseif id == "data" then
            dataStart, dataSize = pos + 8, math.min (size, #bytes - pos - 7)
        end

        pos = pos + 8 + size + size % 2
    end

    assert (format == 3 and bits == 32, path .. " holds no 32-bit float samples")
    assert (dataStart, path .. " has no data")

    local channels = {}
    for c = 1, numChannels do
        channels[c] = {}
    end

    local numValues = dataSize // 4
    local fullFormat = "<" .. string.rep ("f", valuesPerUnpack)
    local value, at = 0, dataStart

    while value < numValues do
        local count = math.min (valuesPerUnpack, numValues - value)
        local chunk = { string.unpack (count == valuesPerUnpack and fullFormat or "<" .. string.rep ("f", count), bytes, at) }

        for i = 1, count do
            local c = (value + i - 1) % numChannels + 1
            local list = channels[c]
            list[#list + 1] = chunk[i]
        end

        value, at = value + count, at + 4 * count
    end

    return { path = path, rate = rate, channels = channels, frames = #channels[1] }
end

function wav.allFinite (audio, channel)
    for _, s in ipairs (audio.channels[channel]) do
        if s ~= s or s == math.huge or s == -math.huge then
            return false
        end
    end
    return true
end

-- RMS level in dB of one channel between two times in seconds.
function wav.levelDb (audio, channel, fromSeconds, toSeconds)
    local first = math.floor (fromSeconds * audio.rate) + 1
    local last = math.min (math.floor (toSeconds * audio.rate), audio.frames)
    assert (last > first, audio.path .. " is shorter than " .. toSeconds .. " s")

    local samples, sum = audio.channels[channel], 0.0
    for i = first, last do
        sum = sum + samples[i] * samples[i]
    end
    return 10 * math.log (sum / (last - first + 1) + 1e-30, 10)
end

return wav
