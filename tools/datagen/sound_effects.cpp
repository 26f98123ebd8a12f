// The effects of the menus and of stage play: short mono sounds made of a few
// notes, drums, glides and filtered noise.
#include <algorithm>
#include <cmath>

#include "sound_families.h"
#include "sound_synth.h"

namespace {

constexpr float kEffectQuality = 0.4f;

// Filtered noise whose band glides from hz_from to hz_to, shaped by a rise and a decay.
void noise_sweep(SoundBuffer& out, double start, double length, double hz_from, double hz_to, double q, double volume,
                 double rise, Rng& rng) {
    const int64_t first = static_cast<int64_t>(start * kSoundRate);
    const int64_t frames = static_cast<int64_t>(length * kSoundRate);
    Biquad band = bandpass_filter(hz_from, q);
    for (int64_t i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / frames;
        if (i % 64 == 0) {
            const Biquad next = bandpass_filter(hz_from * std::pow(hz_to / hz_from, x), q);
            band.b0 = next.b0, band.b1 = next.b1, band.b2 = next.b2, band.a1 = next.a1, band.a2 = next.a2;
        }
        const double t = x * length;
        const double level = std::min(1.0, t / rise) * (1 - x) * (1 - x);
        mix_at(out, first + i, filter_step(band, rng_range(rng, -1, 1)) * level * volume, 0, false);
    }
}

// A sine whose pitch glides exponentially from hz_from to hz_to, decaying at `decay` per second.
void glide(SoundBuffer& out, double start, double length, double hz_from, double hz_to, double volume, double decay,
           double attack = 0.003) {
    const int64_t first = static_cast<int64_t>(start * kSoundRate);
    const int64_t frames = static_cast<int64_t>(length * kSoundRate);
    double phase = 0;
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        const double x = t / length;
        phase += hz_from * std::pow(hz_to / hz_from, x) / kSoundRate;
        const double level = std::min(1.0, t / attack) * std::exp(-t * decay) * std::min(1.0, (length - t) / 0.01);
        mix_at(out, first + i, std::sin(kTwoPi * phase) * level * volume, 0, false);
    }
}

void note(SoundBuffer& out, double start, double length, int pitch, double volume, Instrument instrument) {
    play_note(out, false, start, length, pitch, volume, 0, instrument);
}

struct Effect {
    const char* name;
    double seconds;
    double peak;
    void (*make)(SoundBuffer& out, Rng& rng);
};

const Effect kEffects[] = {
    // Menu decision: a bright two-note chime going up.
    {"sound\\ok.ogg", 0.6, 0.7,
     [](SoundBuffer& out, Rng&) {
         note(out, 0.0, 0.12, 88, 0.5, Instrument::music_box);
         note(out, 0.07, 0.25, 95, 0.5, Instrument::music_box);
     }},
    // Ready: a rising whoosh under three climbing notes and a held chord.
    {"sound\\rdy.ogg", 1.6, 0.7,
     [](SoundBuffer& out, Rng& rng) {
         noise_sweep(out, 0.0, 0.7, 300, 3500, 2.5, 0.5, 0.4, rng);
         note(out, 0.0, 0.15, 79, 0.45, Instrument::marimba);
         note(out, 0.18, 0.15, 84, 0.45, Instrument::marimba);
         note(out, 0.36, 0.15, 88, 0.45, Instrument::marimba);
         for (int p : {72, 76, 79, 84}) note(out, 0.55, 0.5, p, 0.22, Instrument::music_box);
     }},
    // The player walking: two soft footfalls.
    {"sound\\grelp_w.ogg", 0.3, 0.45,
     [](SoundBuffer& out, Rng& rng) {
         for (double at : {0.0, 0.14}) {
             glide(out, at, 0.09, 110, 70, 0.6, 35);
             noise_sweep(out, at, 0.05, 1500, 900, 1.2, 0.5, 0.002, rng);
         }
     }},
    // A grab: a quick swish, then a pop.
    {"sound\\grelp_a.ogg", 0.4, 0.7,
     [](SoundBuffer& out, Rng& rng) {
         noise_sweep(out, 0.0, 0.16, 700, 4500, 3, 0.8, 0.08, rng);
         glide(out, 0.12, 0.08, 700, 320, 0.7, 20);
     }},
    // An imp starts walking: a little hop.
    {"sound\\em_w.ogg", 0.35, 0.5,
     [](SoundBuffer& out, Rng&) {
         glide(out, 0.0, 0.12, 260, 620, 0.6, 4);
         glide(out, 0.12, 0.18, 620, 330, 0.5, 12);
     }},
    // Splash: a falling bloop, a burst of water and a few drops.
    {"sound\\dobon.ogg", 1.0, 0.75,
     [](SoundBuffer& out, Rng& rng) {
         glide(out, 0.0, 0.3, 340, 85, 0.9, 7);
         noise_sweep(out, 0.01, 0.6, 3500, 500, 0.7, 0.9, 0.01, rng);
         for (int k = 0; k < 6; ++k) {
             const double at = 0.15 + rng_range(rng, 0, 0.55);
             const double hz = rng_range(rng, 1100, 2300);
             glide(out, at, 0.035, hz, hz * 1.6, 0.25, 40, 0.002);
         }
     }},
    // Smoke: a soft poof with a low rumble.
    {"sound\\smoke.ogg", 0.9, 0.7,
     [](SoundBuffer& out, Rng& rng) {
         noise_sweep(out, 0.0, 0.85, 600, 250, 0.6, 1.0, 0.06, rng);
         noise_sweep(out, 0.02, 0.3, 1800, 2600, 1.0, 0.35, 0.05, rng);
         glide(out, 0.0, 0.5, 80, 55, 0.5, 5, 0.03);
     }},
    // Escape in the smoke: a sparkling arpeggio over a rising breath of air.
    {"sound\\fenri_k.ogg", 1.2, 0.65,
     [](SoundBuffer& out, Rng& rng) {
         noise_sweep(out, 0.0, 0.6, 2000, 8000, 1.5, 0.35, 0.3, rng);
         const int notes[] = {84, 88, 91, 96, 100, 103};
         for (int k = 0; k < 6; ++k) note(out, k * 0.045, 0.1, notes[k], 0.3, Instrument::music_box);
     }},
    // Landing: a thud and a small bounce.
    {"sound\\grelp_d.ogg", 0.45, 0.7,
     [](SoundBuffer& out, Rng& rng) {
         glide(out, 0.0, 0.25, 130, 48, 1.0, 14);
         noise_sweep(out, 0.0, 0.06, 900, 400, 0.8, 0.5, 0.002, rng);
         glide(out, 0.16, 0.12, 300, 420, 0.25, 18);
     }},
    // The roulette stops: three rising notes and a held one.
    {"sound\\r_up.ogg", 1.2, 0.7,
     [](SoundBuffer& out, Rng&) {
         const int notes[] = {79, 83, 86};
         for (int k = 0; k < 3; ++k) {
             note(out, k * 0.09, 0.08, notes[k], 0.4, Instrument::marimba);
             note(out, k * 0.09, 0.08, notes[k] + 12, 0.15, Instrument::music_box);
         }
         note(out, 0.27, 0.5, 91, 0.4, Instrument::music_box);
         note(out, 0.27, 0.5, 79, 0.3, Instrument::marimba);
     }},
    // An imp reached the goal: a drooping alarm.
    {"sound\\go.ogg", 1.7, 0.7,
     [](SoundBuffer& out, Rng& rng) {
         const int notes[] = {67, 66, 65};
         for (int k = 0; k < 3; ++k) note(out, k * 0.3, 0.25, notes[k], 0.35, Instrument::square_lead);
         note(out, 0.9, 0.7, 64, 0.35, Instrument::brass);
         note(out, 0.9, 0.7, 52, 0.25, Instrument::brass);
         play_drum(out, false, 0.9, 0.5, 0, Drum::low_tom, rng);
     }},
    // Stage clear: a fanfare up to a held chord.
    {"sound\\clr.ogg", 2.8, 0.8,
     [](SoundBuffer& out, Rng& rng) {
         const int notes[] = {72, 76, 79, 72, 76, 79};
         for (int k = 0; k < 6; ++k) note(out, k * 0.11, 0.1, notes[k] + (k >= 3 ? 12 : 0), 0.3, Instrument::brass);
         for (int p : {72, 76, 79, 84}) note(out, 0.7, 1.3, p, 0.22, Instrument::brass);
         for (int p : {60, 67, 72}) note(out, 0.7, 1.4, p, 0.12, Instrument::strings);
         note(out, 0.7, 1.4, 96, 0.2, Instrument::music_box);
         play_drum(out, false, 0.7, 0.35, 0, Drum::crash, rng);
         play_drum(out, false, 0.7, 0.5, 0, Drum::kick, rng);
         for (int k = 0; k < 4; ++k) play_drum(out, false, 0.44 + k * 0.065, 0.2, 0, Drum::snare, rng);
     }},
    // Start: a bright chord stab with a cymbal.
    {"sound\\st.ogg", 1.2, 0.8,
     [](SoundBuffer& out, Rng& rng) {
         for (int p : {72, 76, 79, 84}) note(out, 0.0, 0.28, p, 0.25, Instrument::brass);
         note(out, 0.0, 0.3, 96, 0.2, Instrument::music_box);
         play_drum(out, false, 0.0, 0.4, 0, Drum::crash, rng);
         play_drum(out, false, 0.0, 0.6, 0, Drum::kick, rng);
     }},
};

}  // namespace

void write_sound_effects(DataSet& data) {
    uint32_t seed = 500;
    for (const Effect& e : kEffects) {
        if (!data_set_ok(data)) return;
        SoundBuffer out = make_sound_buffer(e.seconds, 1);
        Rng rng{seed++};
        e.make(out, rng);
        add_reverb(out, 0.1, 0.7, false);
        fade_out(out, 0.03);
        normalise(out, e.peak);
        save_sound(data, e.name, out, kEffectQuality);
    }
}
