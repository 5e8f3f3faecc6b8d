// Audio thread: a VST 3 event as raw MIDI, stamped with its place in the project.

#include "processor/wrenfold_processor.h"

#include "processor/midi_conversion.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

namespace {

// Signed additions of host-supplied positions wrap instead of overflowing.
int64_t wrappingAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace

void WrenfoldProcessor::stamp(int32_t sampleOffset, int64_t projectSamples, double projectMusic,
                              RecordedEvent& out) const
{
    out.samplePos = wrappingAdd(projectSamples, sampleOffset);
    out.tempo = tempo;
    out.ppq =
        (static_cast<double>(sampleOffset) / static_cast<double>(sampleRate)) * tempo * 0.016666666666666666
        + projectMusic;
}

void WrenfoldProcessor::eventToMidiBytes(const Event& event, int64_t projectSamples, double projectMusic,
                                         RecordedEvent& out)
{
    out.bytes.clear();
    stamp(event.sampleOffset, projectSamples, projectMusic, out);

    auto channelOf = [this](int32 noteId, int16_t fallback, bool& found) -> uint8_t {
        const int16_t* entry = noteChannels.find(noteId);
        found = entry != nullptr;
        return static_cast<uint8_t>((found ? *entry : fallback) & 0x0F);
    };
    bool found = false;

    switch (event.type)
    {
        case Event::kNoteOnEvent:
        {
            const uint8_t ch = channelOf(event.noteOn.noteId, event.noteOn.channel, found);
            out.bytes.setMessage(static_cast<uint8_t>(0x90 | ch),
                                 static_cast<uint8_t>(event.noteOn.pitch & 0x7F),
                                 toMidiDataByte(event.noteOn.velocity));
            break;
        }
        case Event::kNoteOffEvent:
        {
            const uint8_t ch = channelOf(event.noteOff.noteId, 0, found);
            out.bytes.setMessage(static_cast<uint8_t>(0x80 | ch),
                                 static_cast<uint8_t>(event.noteOff.pitch & 0x7F),
                                 toMidiDataByte(event.noteOff.velocity));
            break;
        }
        case Event::kDataEvent:
            if (event.data.size > 0 && event.data.bytes)
                out.bytes.borrow(event.data.bytes, event.data.size);
            break;
        case Event::kPolyPressureEvent:
            out.bytes.setMessage(static_cast<uint8_t>(0xA0 | (event.polyPressure.channel & 0x0F)),
                                 static_cast<uint8_t>(event.polyPressure.pitch & 0x7F),
                                 toMidiDataByte(event.polyPressure.pressure));
            break;
        case Event::kNoteExpressionValueEvent:
        {
            const uint8_t ch = channelOf(event.noteExpressionValue.noteId, 0, found);
            if (found)
                noteExpressionToMidiBytes(event.noteExpressionValue.typeId, event.noteExpressionValue.value,
                                          ch, out.bytes);
            break;
        }
        case Event::kLegacyMIDICCOutEvent:
            legacyControllerToMidiBytes(event.midiCCOut.controlNumber, event.midiCCOut.channel,
                                        event.midiCCOut.value, event.midiCCOut.value2, out.bytes);
            break;
        default: break;
    }
}

}  // namespace Dravlin
