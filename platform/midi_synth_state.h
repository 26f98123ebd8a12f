// The synthesiser behind midi_synth.h: one record, seen only by midi_synth.cpp.
#pragma once

#include <fluidsynth.h>

#include <vector>

struct SynthState {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;  // started at the first MIDI track
    bool failed = false;             // it could not start: MIDI stays silent until released
    // The rendered channels of midi_render (used under the audio lock, by
    // whichever thread mixes), kept to reuse their memory.
    std::vector<float> left, right;
};

SynthState& synth_state();
