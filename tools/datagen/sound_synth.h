// Building blocks for the synthesised sounds of the sample data set: filters,
// wavetable instruments, drums, a small reverb and a formant voice. Everything
// is computed from the arguments and a seeded Rng, so the same call always
// gives the same samples.
#pragma once

#include <cstdint>
#include <vector>

#include "rng.h"
#include "sound_writer.h"

constexpr double kTwoPi = 6.283185307179586;

// Frequency of a MIDI note number (69 = A 440 Hz).
double note_hz(double note);

// A second-order filter (direct form I).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
Biquad lowpass_filter(double hz, double q);
Biquad highpass_filter(double hz, double q);
Biquad bandpass_filter(double hz, double q);  // 0 dB at the centre
double filter_step(Biquad& f, double x);

// sin(2 pi cycles) from a table: quick, and close enough for sound.
double fast_sin(double cycles);

// Left and right gains of a position -1 (left) .. 1 (right), equal power.
struct PanGains {
    double left, right;
};
PanGains pan_gains(double pan);

// Adds a sample at a frame; with wrap the frame is taken modulo the length
// (for loops), else frames outside the buffer are dropped.
void mix_at(SoundBuffer& out, int64_t frame, double value, const PanGains& pan, bool wrap);
void mix_at(SoundBuffer& out, int64_t frame, double value, double pan, bool wrap);

enum class Instrument {
    music_box,       // bright, bell-like, long ring
    electric_piano,  // soft bell attack, warm body
    pluck,           // guitar-like, fast decay
    marimba,         // wooden, short
    pad,             // slow swell of detuned voices
    strings,         // bowed, with vibrato
    bass,            // round, steady
    brass,           // brightens as it swells
    flute,           // breathy, with vibrato
    square_lead,     // hollow, chiptune-like
};

// A note of `length` seconds (its release rings on after) at `start` seconds.
void play_note(SoundBuffer& out, bool wrap, double start, double length, double note, double volume, double pan,
               Instrument instrument);

enum class Drum { kick, snare, closed_hat, open_hat, shaker, clap, low_tom, high_tom, crash };

void play_drum(SoundBuffer& out, bool wrap, double start, double volume, double pan, Drum drum, Rng& rng);

// A stereo room: wet is the share of reverberated sound. With loop the room
// first hears the end of the sound, so the tail of the end rings into the
// start and the loop has no seam.
void add_reverb(SoundBuffer& sound, double wet, double decay, bool loop);

// Fades the last `seconds` of the sound to silence.
void fade_out(SoundBuffer& sound, double seconds);

// Scales the sound so that its loudest sample is `peak`.
void normalise(SoundBuffer& sound, double peak);

// Vowel formants (Hz) of the little voices.
struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel kVowelA{800, 1200, 2800};
constexpr Vowel kVowelE{450, 2000, 2700};
constexpr Vowel kVowelI{300, 2300, 3000};
constexpr Vowel kVowelO{500, 900, 2600};
constexpr Vowel kVowelU{350, 800, 2500};
constexpr Vowel kVowelM{250, 1100, 2400};  // a closed-mouth hum

// A voiced syllable: pitch moves from hz_from to hz_to (with a vibrato of
// vibrato_cents), the vowel's formants shaped by `size` (above 1: a smaller
// creature), `breath` 0..1 of noise. Amplitude rises and falls over `length`.
struct Syllable {
    double start = 0, length = 0.1;
    double hz_from = 400, hz_to = 400;
    Vowel vowel = kVowelA;
    double volume = 0.5;
    double size = 1.3;
    double breath = 0.15;
    double vibrato_cents = 0;
    double vibrato_hz = 6;
    double attack = 0.01;  // seconds
};
void sing(SoundBuffer& out, const Syllable& s, Rng& rng, bool wrap = false);
