"""Prints what mido reads from a MIDI file: its type, track count and division, then one
line per message with its absolute tick and its bytes (or the meta event's type).
Exits with 77 when mido is not installed."""
import sys

try:
    import mido
except ImportError:
    sys.exit(77)

midi = mido.MidiFile(sys.argv[1])
print("type {} tracks {} ticks_per_beat {}".format(midi.type, len(midi.tracks), midi.ticks_per_beat))
for track in midi.tracks:
    tick = 0
    for message in track:
        tick += message.time
        if message.is_meta:
            print(tick, "meta", message.type)
        else:
            print(tick, " ".join("{:02X}".format(b) for b in message.bytes()))
