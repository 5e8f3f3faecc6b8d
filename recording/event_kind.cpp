#include "recording/event_kind.h"

namespace Dravlin {

DecodedEvent decodeEventKind(const std::vector<uint8_t>& bytes)
{
    return decodeEventKind(bytes.data(), bytes.size());
}

DecodedEvent decodeEventKind(const uint8_t* bytes, size_t count)
{
    DecodedEvent decoded;
    if (!bytes || count == 0)
        return decoded;

    decoded.data1 = count >= 2 ? bytes[1] : 0;
    decoded.data2 = count >= 3 ? bytes[2] : 0;
    const uint8_t status = bytes[0];
    decoded.channel = status & 0x0F;

    switch (status & 0xF0)
    {
        case 0x80: decoded.kind = NoteOff; break;
        case 0x90: decoded.kind = decoded.data2 != 0 ? NoteOn : NoteOff; break;
        case 0xA0: decoded.kind = PolyPressure; break;
        case 0xB0: decoded.kind = decoded.data1 == 123 ? AllNotesOff : ControlChange; break;
        case 0xC0: decoded.kind = ProgramChange; break;
        case 0xD0: decoded.kind = ChannelPressure; break;
        case 0xE0: decoded.kind = PitchBend; break;
        case 0xF0: decoded.kind = System; break;
        default: decoded.kind = Other; break;
    }
    return decoded;
}

}  // namespace Dravlin
