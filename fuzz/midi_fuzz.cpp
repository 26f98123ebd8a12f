// Fuzz target of MIDI loading: the input is a music file that starts with
// "MThd". The check that decides whether the synthesiser may see it runs on
// every input; a file it passes is loaded by the synthesiser's player and
// rendered for two short pieces (looping or once), as the music player does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/midi_synth.h"
#include "platform/mixer.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "midi: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int64_t least = midi_least_duration_us(data, size);
    const bool well_formed = midi_file_well_formed(data, size);
    if (well_formed != (least >= 0)) broken("the check and the duration disagree");
    MidiTrack* track = midi_open(data, size, (size & 1) != 0);
    if (!well_formed && track) broken("a file that failed the check reached the synthesiser");
    if (!track) return 0;
    // The player reads the file at its first tick; two short pieces play its
    // first events.
    static std::vector<int16_t> out(256 * kMixChannels);
    for (int k = 0; k < 2; ++k) {
        const int got = midi_render(track, out.data(), 256);
        if (got < 0 || got > 256) broken("a render made a strange count");
    }
    midi_close(track);
    return 0;
}
