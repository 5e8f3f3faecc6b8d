#include "editor/event_cell_text.h"

#include "analysis/note_names.h"
#include "editor/event_kind_names.h"
#include "editor/musical_time.h"
#include "recording/event_kind.h"

#include <cstdio>

namespace Dravlin {

namespace {

constexpr char kNothing[] = "-";

bool hasChannel(int32_t kind)
{
    return kind != System && kind != Other;
}

bool hasNote(int32_t kind)
{
    return kind == NoteOn || kind == NoteOff || kind == PolyPressure;
}

void put(EventCellText& cell, const char* text)
{
    std::snprintf(cell.text, sizeof cell.text, "%s", text);
}

void putNumber(EventCellText& cell, int value)
{
    std::snprintf(cell.text, sizeof cell.text, "%d", value);
}

}  // namespace

EventCellText eventCellText(const RecordedEvent& event, int32_t column)
{
    EventCellText cell;
    if (column == 0)
    {
        formatMusicalTime(event.ppq, cell.text, sizeof cell.text);
        return cell;
    }
    const DecodedEvent decoded = decodeEventKind(event.bytes.data(), event.bytes.size());
    switch (column)
    {
        case 1: put(cell, eventKindName(decoded.kind)); break;
        case 2:
            if (hasChannel(decoded.kind))
                putNumber(cell, decoded.channel + 1);
            else
                put(cell, kNothing);
            break;
        case 3:
            if (hasNote(decoded.kind))
            {
                const PitchClassOctave note = noteToPitchClassOctave(decoded.data1);
                writeNoteName(note.pitchClass, note.octave, cell.text);
            }
            else
            {
                put(cell, kNothing);
            }
            break;
        case 4:
            // Velocity or pressure, the pitch bend's most significant bits, or the channel
            // pressure's only data byte.
            if (hasNote(decoded.kind) || decoded.kind == PitchBend)
                putNumber(cell, decoded.data2);
            else if (decoded.kind == ChannelPressure)
                putNumber(cell, decoded.data1);
            else
                put(cell, kNothing);
            break;
        default: break;
    }
    return cell;
}

}  // namespace Dravlin
