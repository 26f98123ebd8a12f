// MIDI music rendered by FluidSynth with a General MIDI SoundFont found on the
// system at run time (Debian's soundfont packages). Rendering is driven by the
// samples asked for, never by a timer, so the same file always gives the same
// sound. One synthesiser serves every track and is kept until release_midi_synth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The most events a MIDI file may hold (all tracks): a larger one is not
// played, so that loading it stays quick.
constexpr uint64_t kMaxMidiFileEvents = 50000;

// The most events one render hands to the synthesiser (note-offs: four times
// as many); the rest of a burst at one moment is dropped. The synthesiser's
// voices are capped as well (its polyphony, 256), so no render takes long
// whatever the file holds. Music as written never comes near.
constexpr int kMaxMidiEventsPerRender = 2048;

// The first General MIDI SoundFont present, or empty when there is none.
std::string find_general_midi_soundfont();

// True when the bytes are a Standard MIDI File the synthesiser reads whole:
// a 6-byte "MThd" with format 0 to 2, at least one track and a tick division
// (not SMPTE time), then that many "MTrk" chunks within the file, each a
// sequence of complete events ending with an end-of-track event, meta events
// of fixed size having their size, and at most kMaxMidiFileEvents events.
// Anything else is never given to the synthesiser.
bool midi_file_well_formed(const uint8_t* bytes, size_t size);

// The least time the file can take to play, in microseconds: its longest
// track at the fastest tempo it names. -1 when it is not well formed,
// kMidiTooManyEvents when it holds more than kMaxMidiFileEvents events.
constexpr int64_t kMidiTooManyEvents = -2;
int64_t midi_least_duration_us(const uint8_t* bytes, size_t size);

struct MidiTrack;  // a MIDI file being played by the synthesiser

// Starts a Standard MIDI File held in memory (the bytes are copied). Null when
// there is no SoundFont or the synthesiser cannot start. Only one track plays
// at a time: close the previous one first.
MidiTrack* midi_open(const uint8_t* bytes, size_t size, bool looping);

// Writes up to `frames` mixer frames (44100 Hz stereo 16-bit); fewer once the
// track has played to its end and its last notes have died away (never while
// it loops; a track shorter than a tenth of a second plays once even so).
int midi_render(MidiTrack* track, int16_t* out, int frames);

// The events the last render handed to the synthesiser, and those a track
// has dropped since it started (over kMaxMidiEventsPerRender in one render).
int midi_events_passed(const MidiTrack* track);
int midi_events_dropped(const MidiTrack* track);

void midi_close(MidiTrack* track);

// Frees the synthesiser and its SoundFont (at shutdown).
void release_midi_synth();
