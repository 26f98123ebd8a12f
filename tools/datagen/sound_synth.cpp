/*
 * Synthesises the sounds the data tools mix into SoundBuffers: wavetable and FM notes, noise-based
 * drums and a formant voice, plus a comb and allpass reverb, fades and peak normalising. Every
 * source writes sample by sample through mix_at, which applies equal-power pan gains and either
 * drops frames outside the buffer or wraps them, so looping tracks get notes that spill past their
 * end. Biquad filters carry their own history, so each note, hit or syllable makes fresh ones.
 * Wavetables are built once in function-local statics and only read after that. Reverb runs on a
 * finished mix, and normalise sets the final peak.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

// Converts a MIDI note to hertz: 69 is 440 Hz and every 12 steps doubles it, so 81 gives 880 Hz
// and 57 gives 220 Hz. Fractional notes are allowed.
double note_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// ---------------------------------------------------------------- filters

namespace {

// Divides every coefficient by a0 so filter_step can treat a0 as 1. For a positive q and cut-off,
// a0 = 1 + alpha is above 1.
Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

}  // namespace

Biquad lowpass_filter(double hz, double q) {
    // The cut-off is capped at 45% of the sample rate, which keeps w below pi. q sets the
    // resonance; around 0.7 gives little peaking.
    const double w = kTwoPi * std::min(hz, kSoundRate * 0.45) / kSoundRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad highpass_filter(double hz, double q) {
    const double w = kTwoPi * std::min(hz, kSoundRate * 0.45) / kSoundRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The gain peaks at 1 at hz, and a larger q narrows the band, as the voice formants do with 5, 8
// and 10.
Biquad bandpass_filter(double hz, double q) {
    const double w = kTwoPi * std::min(hz, kSoundRate * 0.45) / kSoundRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// Runs one sample of direct form I. The two previous inputs and outputs live in the Biquad, so a
// filter must follow a single signal, one sample per call.
double filter_step(Biquad& f, double x) {
    const double y = f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2;
    f.x2 = f.x1;
    f.x1 = x;
    f.y2 = f.y1;
    f.y1 = y;
    return y;
}

// Maps pan -1..1 to an angle of 0..90 degrees. Cosine and sine keep left squared plus right
// squared at 2, so pan 0 gives 1.0 on both sides and pan -1 gives 1.414 left and 0 right. Pans out
// of range are clamped.
PanGains pan_gains(double pan) {
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * kTwoPi / 8;  // equal power
    return {std::cos(angle) * 1.41421356, std::sin(angle) * 1.41421356};
}

// Adds one sample. With wrap, frames past either end fold back modulo the length, so -1 in a
// 100-frame buffer becomes 99; without wrap they are dropped. Mono buffers ignore the pan, and an
// empty buffer takes nothing.
void mix_at(SoundBuffer& out, int64_t frame, double value, const PanGains& pan, bool wrap) {
    const int64_t n = static_cast<int64_t>(out.left.size());
    if (n == 0) return;
    if (wrap) {
        if (frame >= n || frame < 0) {
            frame %= n;
            if (frame < 0) frame += n;
        }
    } else if (frame < 0 || frame >= n) {
        return;
    }
    if (out.channels == 1) {
        out.left[frame] += static_cast<float>(value);
        return;
    }
    out.left[frame] += static_cast<float>(value * pan.left);
    out.right[frame] += static_cast<float>(value * pan.right);
}

// Works out the gains on every call; play_note works them out once per note instead.
void mix_at(SoundBuffer& out, int64_t frame, double value, double pan, bool wrap) {
    mix_at(out, frame, value, pan_gains(pan), wrap);
}

// ---------------------------------------------------------------- instruments

namespace {

// The length is a power of two so table_at can wrap indices with a mask.
constexpr int kTableSize = 4096;

// An exponential decay stepped once per sample.
struct Decay {
    double value = 1, factor = 1;
    double next() {
        const double v = value;
        value *= factor;
        return v;
    }
};

// Gives a per-sample factor for a rate per second, so after one second the value is e^-per_second.
// For example, decay(2.2) has fallen to about 0.11 after one second.
Decay decay(double per_second) { return {1.0, std::exp(-per_second / kSoundRate)}; }

struct Wavetable {
    std::vector<float> samples;
};

// Builds one cycle that sums sine harmonics k = 1, 2, ... with the given amplitudes, then scales
// it so the largest absolute sample is 1. All-zero amplitudes leave a silent table instead of
// dividing by zero.
Wavetable harmonic_table(const std::vector<double>& amplitudes) {
    Wavetable t;
    t.samples.assign(kTableSize, 0.0f);
    double peak = 0;
    std::vector<double> v(kTableSize, 0.0);
    for (int i = 0; i < kTableSize; ++i) {
        for (size_t k = 0; k < amplitudes.size(); ++k) {
            v[i] += amplitudes[k] * std::sin(kTwoPi * static_cast<double>(k + 1) * i / kTableSize);
        }
        peak = std::max(peak, std::abs(v[i]));
    }
    for (int i = 0; i < kTableSize; ++i) t.samples[i] = static_cast<float>(v[i] / (peak > 0 ? peak : 1));
    return t;
}

// Phases may be a little negative (a modulated phase): an offset of whole
// cycles keeps the index positive without a floor().
constexpr double kPhaseOffset = 1024.0 * kTableSize;

// Phase is in cycles, so 0.25 is a quarter period. The position between two neighbouring samples
// is blended linearly, and the mask also wraps the last sample's neighbour to index 0.
double table_at(const Wavetable& t, double phase) {
    const double p = phase * kTableSize + kPhaseOffset;
    const int64_t i = static_cast<int64_t>(p);
    const double f = p - static_cast<double>(i);
    const float a = t.samples[i & (kTableSize - 1)], b = t.samples[(i + 1) & (kTableSize - 1)];
    return a + (b - a) * f;
}

const Wavetable& sine_table() {
    static const Wavetable table = harmonic_table({1});
    return table;
}

// Each amplitude is 1/k raised to tilt. Tilt 1 is a sawtooth's spectrum, and larger tilts dim the
// upper harmonics faster.
std::vector<double> saw_harmonics(int count, double tilt) {
    std::vector<double> h;
    for (int k = 1; k <= count; ++k) h.push_back(std::pow(1.0 / k, tilt));
    return h;
}

// Odd harmonics only, each at 1/k: a square wave's spectrum.
std::vector<double> odd_harmonics(int count) {
    std::vector<double> h;
    for (int k = 1; k <= count; ++k) h.push_back(k % 2 ? 1.0 / k : 0.0);
    return h;
}

// The tables are made once and shared (safe to first use from several threads).
const Wavetable& table_for(Instrument instrument, bool bright) {
    // Function-local statics are built on the first call and only read afterwards. Pads and
    // strings read the dark saw for their main voice and the bright one for the second, brass
    // blends the two, and instruments without a case read the sine.
    static const Wavetable sine = harmonic_table({1});
    static const Wavetable warm = harmonic_table({1, 0.35, 0.12, 0.05});
    static const Wavetable saw_dark = harmonic_table(saw_harmonics(8, 1.6));
    static const Wavetable saw_bright = harmonic_table(saw_harmonics(24, 1.0));
    static const Wavetable square = harmonic_table(odd_harmonics(15));
    static const Wavetable flute = harmonic_table({1, 0.25, 0.08, 0.03});
    switch (instrument) {
        case Instrument::pad:
        case Instrument::strings:
            return bright ? saw_bright : saw_dark;
        case Instrument::brass:
            return bright ? saw_bright : saw_dark;
        case Instrument::bass:
            return warm;
        case Instrument::square_lead:
            return square;
        case Instrument::flute:
            return flute;
        default:
            return sine;
    }
}

// Rises linearly to 1 over attack, falls linearly to sustain over fall, then holds. After length,
// a quadratic release brings the level to 0 at length + release. For example, with release 0.6 and
// t = length + 0.3, r = 0.5 and the factor is 0.25.
double envelope(double t, double length, double attack, double fall, double sustain, double release) {
    double level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + fall)
        level = 1 - (1 - sustain) * (t - attack) / fall;
    else
        level = sustain;
    if (t > length) {
        const double r = (t - length) / release;
        level *= r >= 1 ? 0 : (1 - r) * (1 - r);
    }
    return level;
}

}  // namespace

// Takes a phase in cycles, so fast_sin(0.25) is 1.
double fast_sin(double cycles) { return table_at(sine_table(), cycles); }

void play_note(SoundBuffer& out, bool wrap, double start, double length, double note, double volume, double pan,
               Instrument instrument) {
    const double hz = note_hz(note);
    const int64_t first = static_cast<int64_t>(std::llround(start * kSoundRate));
    // Sets how long each instrument rings past length; bass and square lead keep 0.08 s. The note
    // renders length + release seconds, so the music box's 1.6 s overlaps later notes and, with
    // wrap, the loop start.
    double release = 0.08;
    switch (instrument) {
        case Instrument::music_box:
            release = 1.6;
            break;
        case Instrument::electric_piano:
            release = 0.6;
            break;
        case Instrument::pluck:
            release = 0.5;
            break;
        case Instrument::marimba:
            release = 0.3;
            break;
        case Instrument::pad:
            release = 0.9;
            break;
        case Instrument::strings:
            release = 0.35;
            break;
        case Instrument::brass:
            release = 0.12;
            break;
        case Instrument::flute:
            release = 0.1;
            break;
        default:
            break;
    }
    const int64_t frames = static_cast<int64_t>((length + release) * kSoundRate);
    const Wavetable& dark = table_for(instrument, false);
    const Wavetable& bright = table_for(instrument, true);
    const PanGains gains = pan_gains(pan);
    const double step = hz / kSoundRate;
    double phase = 0, phase2 = 0.31, mod_phase = 0;
    // Seeds the breath noise from pitch and start, so a note at the same moment always gets the
    // same noise whatever the caller's rng holds.
    Rng rng{static_cast<uint32_t>(note * 977 + start * 131)};
    Biquad breath = bandpass_filter(hz * 2, 2.0);
    // Decays used by the struck instruments.
    Decay d1 = decay(2.2), d2 = decay(5), d3 = decay(9), d4 = decay(40);
    Decay partials[7];
    // The default decay rates are 2.2, 5, 9 and 40 per second. The electric piano speeds d1 up to
    // 6, and the marimba speeds d1 up to 7 and d2 up to 28.
    if (instrument == Instrument::electric_piano) d1 = decay(6);
    if (instrument == Instrument::marimba) d1 = decay(7), d2 = decay(28);
    // Pluck partial k + 1 decays at 2.5 + 2.2(k + 1) per second, from 4.7 for the fundamental to
    // 17.9 for the seventh, so the tone darkens as it fades.
    for (int k = 0; k < 7; ++k) partials[k] = decay(2.5 + 2.2 * (k + 1));
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // A linear fade over the release, used by the music box and the pluck, which have no
        // envelope.
        const double fade = t > length ? std::max(0.0, 1 - (t - length) / release) : 1.0;
        double v = 0;
        double vib = 1;
        switch (instrument) {
            case Instrument::music_box: {
                // The music box uses FM with a modulator at 3.5 times the pitch. Its depth starts
                // at 2.2 and dies at 9 per second, giving a bright strike that settles to a sine.
                // Dividing by 2 pi turns the depth into cycles, and a 2 ms ramp softens the onset.
                const double mod = fast_sin(mod_phase) * 2.2 * d3.next();
                mod_phase += step * 3.5;
                v = fast_sin(phase + mod / kTwoPi) * d1.next() * std::min(1.0, t / 0.002);
                v += 0.25 * fast_sin(phase * 2) * d2.next();
                v *= fade;
                break;
            }
            case Instrument::electric_piano: {
                // The electric piano's modulator runs at the pitch itself, with a depth of 1.2
                // that decays plus a steady 0.15. The 14th-partial click fades at 40 per second.
                const double mod = fast_sin(mod_phase) * (1.2 * d1.next() + 0.15);
                mod_phase += step;
                v = fast_sin(phase + mod / kTwoPi) * envelope(t, length, 0.004, 1.2, 0.35, release);
                v += 0.2 * fast_sin(phase * 14) * d4.next();  // tine click
                break;
            }
            case Instrument::pluck: {
                double sum = 0;
                for (int k = 0; k < 7; ++k) sum += fast_sin(phase * (k + 1)) / (k + 1) * partials[k].next();
                v = sum * std::min(1.0, t / 0.003) * fade;
                break;
            }
            case Instrument::marimba:
                // The marimba is a fundamental plus a partial at 3.93 times it, with its own
                // faster decay. No release fade is applied, and the note is cut at length + 0.3 s.
                v = (fast_sin(phase) * d1.next() + 0.35 * fast_sin(phase * 3.93) * d2.next()) *
                    std::min(1.0, t / 0.002);
                break;
            case Instrument::pad:
            case Instrument::strings: {
                const bool strings = instrument == Instrument::strings;
                // Gives a 5.5 Hz vibrato of ±0.4% (fast_sin takes cycles) that fades in over the
                // first third of a second.
                if (strings) vib = 1 + 0.004 * fast_sin(5.5 * t) * std::min(1.0, t * 3);
                // Two voices a little apart in pitch; the second one brighter.
                const double shine = strings ? 0.45 : 0.3;
                v = table_at(dark, phase) * (1 - shine) + table_at(bright, phase2) * shine;
                v *= envelope(t, length, strings ? 0.12 : 0.45, 0.3, 0.85, release);
                // The second voice runs 0.5% sharp (about 8.6 cents) and starts from a different
                // phase, 0.31.
                phase2 += step * 1.005 * vib;
                break;
            }
            case Instrument::bass:
                v = table_at(dark, phase) * envelope(t, length, 0.006, 0.25, 0.7, release);
                break;
            case Instrument::brass: {
                // Brass brightens over 90 ms, moving 60% of the signal from the dark saw to the
                // bright one. A 5.2 Hz vibrato of ±0.5% starts at 0.25 s and reaches full depth a
                // third of a second later.
                const double swell = std::min(1.0, t / 0.09);
                vib = 1 + 0.005 * fast_sin(5.2 * t) * std::min(1.0, std::max(0.0, t - 0.25) * 3);
                v = (table_at(dark, phase) * (1 - 0.6 * swell) + table_at(bright, phase) * 0.6 * swell) *
                    envelope(t, length, 0.05, 0.2, 0.8, release);
                break;
            }
            case Instrument::flute:
                vib = 1 + 0.006 * fast_sin(5 * t) * std::min(1.0, t * 2);
                v = table_at(dark, phase) * envelope(t, length, 0.06, 0.1, 0.85, release);
                // Adds breath noise band-passed around twice the pitch, with a lower sustain than
                // the tone.
                v += 0.08 * filter_step(breath, rng_range(rng, -1, 1)) * envelope(t, length, 0.02, 0.1, 0.5, release);
                break;
            case Instrument::square_lead:
                v = table_at(dark, phase) * 0.6 * envelope(t, length, 0.005, 0.1, 0.7, release);
                break;
        }
        // vib scales only the step, so vibrato bends the pitch without resetting the phase.
        phase += step * vib;
        mix_at(out, first + i, v * volume, gains, wrap);
    }
}

// ---------------------------------------------------------------- drums

void play_drum(SoundBuffer& out, bool wrap, double start, double volume, double pan, Drum drum, Rng& rng) {
    const int64_t first = static_cast<int64_t>(std::llround(start * kSoundRate));
    // Sets the length of each hit in seconds; exactly that many frames are rendered, so the tail
    // is cut there.
    double seconds = 0.3;
    switch (drum) {
        case Drum::kick:
            seconds = 0.35;
            break;
        case Drum::snare:
            seconds = 0.25;
            break;
        case Drum::closed_hat:
            seconds = 0.06;
            break;
        case Drum::open_hat:
            seconds = 0.3;
            break;
        case Drum::shaker:
            seconds = 0.09;
            break;
        case Drum::clap:
            seconds = 0.25;
            break;
        case Drum::low_tom:
        case Drum::high_tom:
            seconds = 0.35;
            break;
        case Drum::crash:
            seconds = 1.6;
            break;
    }
    // Filters are made fresh for each hit: a 7 kHz high-pass for the hats and crash, and a
    // band-pass at 6 kHz for the shaker or 1.8 kHz for the snare and clap.
    Biquad high = highpass_filter(7000, 0.7);
    Biquad band = bandpass_filter(drum == Drum::shaker ? 6000 : 1800, drum == Drum::shaker ? 1.5 : 0.8);
    double phase = 0;
    const int64_t frames = static_cast<int64_t>(seconds * kSoundRate);
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // One noise value is drawn per frame for every drum, so each hit advances the caller's rng
        // by its frame count. Later random draws in an arrangement depend on which drums came
        // before.
        const double noise = rng_range(rng, -1, 1);
        double v = 0;
        switch (drum) {
            case Drum::kick: {
                // The kick's pitch falls from 135 Hz towards 45 Hz, and the noise click is gone
                // within a few milliseconds.
                const double hz = 45 + 90 * std::exp(-t * 30);
                phase += hz / kSoundRate;
                v = std::sin(kTwoPi * phase) * std::exp(-t * 9) + 0.3 * noise * std::exp(-t * 300);
                break;
            }
            case Drum::snare:
                phase += 185.0 / kSoundRate;
                v = 0.5 * std::sin(kTwoPi * phase) * std::exp(-t * 25) +
                    0.7 * filter_step(band, noise) * std::exp(-t * 16);
                break;
            case Drum::closed_hat:
                v = filter_step(high, noise) * std::exp(-t * 60);
                break;
            case Drum::open_hat:
                v = filter_step(high, noise) * std::exp(-t * 11);
                break;
            case Drum::shaker:
                v = filter_step(band, noise) * std::min(1.0, t / 0.02) * std::exp(-std::max(0.0, t - 0.02) * 45);
                break;
            case Drum::clap: {
                // Noise bursts restart every 11 ms during the first 35 ms, which makes four
                // bursts, and a decaying tail takes over from 33 ms.
                const double bursts = std::exp(-std::fmod(t, 0.011) * 350) * (t < 0.035 ? 1 : 0);
                v = filter_step(band, noise) * (bursts + std::exp(-t * 18) * (t >= 0.033 ? 1 : 0));
                break;
            }
            case Drum::low_tom:
            case Drum::high_tom: {
                // Toms start 60% above their base, 176 Hz for the low tom, and glide down to 110
                // or 170 Hz.
                const double base = drum == Drum::low_tom ? 110 : 170;
                phase += (base + base * 0.6 * std::exp(-t * 20)) / kSoundRate;
                v = std::sin(kTwoPi * phase) * std::exp(-t * 9) + 0.15 * noise * std::exp(-t * 60);
                break;
            }
            case Drum::crash:
                v = 0.8 * filter_step(high, noise) * std::exp(-t * 2.5);
                break;
        }
        mix_at(out, first + i, v * volume, pan, wrap);
    }
}

// ---------------------------------------------------------------- reverb

namespace {

// A feedback comb with a one-pole low-pass in its loop. damp is how much of the previous filtered
// value is kept, so a higher damp dulls the tail faster.
struct Comb {
    std::vector<double> line;
    size_t at = 0;
    double feedback = 0.8, damp = 0.25, store = 0;
};

struct Allpass {
    std::vector<double> line;
    size_t at = 0;
};

double comb_step(Comb& c, double x) {
    const double y = c.line[c.at];
    c.store = y * (1 - c.damp) + c.store * c.damp;
    c.line[c.at] = x + c.store * c.feedback;
    if (++c.at == c.line.size()) c.at = 0;
    return y;
}

// An allpass with gain 0.5. It outputs the delayed value minus the input and stores the input plus
// half the delayed value.
double allpass_step(Allpass& a, double x) {
    const double delayed = a.line[a.at];
    const double y = -x + delayed;
    a.line[a.at] = x + delayed * 0.5;
    if (++a.at == a.line.size()) a.at = 0;
    return y;
}

struct Room {
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
};

// Lengths are in samples. spread adds the same amount to every line; the right room uses 23 so it
// differs from the left. decay is the comb feedback, so values near 1 ring longer.
Room make_room(int spread, double decay) {
    static const int comb_lengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int allpass_lengths[] = {556, 441, 341};
    Room room;
    for (int length : comb_lengths) {
        Comb c;
        c.line.assign(static_cast<size_t>(length + spread), 0.0);
        c.feedback = decay;
        room.combs.push_back(c);
    }
    for (int length : allpass_lengths) {
        Allpass a;
        a.line.assign(static_cast<size_t>(length + spread), 0.0);
        room.allpasses.push_back(a);
    }
    return room;
}

// The combs run in parallel on the same input, and their sum passes through the allpasses in
// series. Dividing by the comb count keeps the level near the input's.
double room_step(Room& room, double x) {
    double sum = 0;
    for (Comb& c : room.combs) sum += comb_step(c, x);
    for (Allpass& a : room.allpasses) sum = allpass_step(a, sum);
    return sum / static_cast<double>(room.combs.size());
}

}  // namespace

// Both rooms hear the same mono mix of the channels. With wet 0.22, each channel keeps 78% of its
// dry sound and adds the room at 0.22 * 2.2 = 0.484.
void add_reverb(SoundBuffer& sound, double wet, double decay, bool loop) {
    const size_t n = sound.left.size();
    Room left_room = make_room(0, decay), right_room = make_room(23, decay);
    const bool stereo = sound.channels == 2;
    auto input = [&](size_t i) { return stereo ? (sound.left[i] + sound.right[i]) * 0.5 : sound.left[i]; };
    // For a loop the room first hears the loop's last seconds (what it still
    // rings with when the loop comes round); older sound has died away by then.
    if (loop) {
        // Up to 4 seconds of the end prime the rooms, or the whole sound if it is shorter, and
        // that output is discarded.
        const size_t warm = std::min(n, static_cast<size_t>(4 * kSoundRate));
        for (size_t i = n - warm; i < n; ++i) {
            room_step(left_room, input(i));
            if (stereo) room_step(right_room, input(i));
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const double in = input(i);
        const double l = room_step(left_room, in);
        sound.left[i] = static_cast<float>(sound.left[i] * (1 - wet) + l * wet * 2.2);
        if (stereo) {
            const double r = room_step(right_room, in);
            sound.right[i] = static_cast<float>(sound.right[i] * (1 - wet) + r * wet * 2.2);
        }
    }
}

// A linear fade over the last seconds: the final frame is scaled by 0, and the frame at the start
// of the fade by nearly 1. A fade longer than the sound covers all of it.
void fade_out(SoundBuffer& sound, double seconds) {
    const size_t n = sound.left.size();
    const size_t frames = std::min(n, static_cast<size_t>(seconds * kSoundRate));
    for (size_t i = 0; i < frames; ++i) {
        const float level = static_cast<float>(i) / static_cast<float>(frames);
        sound.left[n - 1 - i] *= level;
        if (sound.channels == 2) sound.right[n - 1 - i] *= level;
    }
}

// Scales both channels by one factor so the loudest sample becomes peak. A mix peaking at 2.0 with
// peak 0.8 is multiplied by 0.4, and a silent buffer is left as it is.
void normalise(SoundBuffer& sound, double peak) {
    double loudest = 0;
    for (float v : sound.left) loudest = std::max(loudest, static_cast<double>(std::abs(v)));
    for (float v : sound.right) loudest = std::max(loudest, static_cast<double>(std::abs(v)));
    if (loudest <= 0) return;
    const double scale = peak / loudest;
    for (float& v : sound.left) v = static_cast<float>(v * scale);
    for (float& v : sound.right) v = static_cast<float>(v * scale);
}

// ---------------------------------------------------------------- voice

void sing(SoundBuffer& out, const Syllable& s, Rng& rng, bool wrap) {
    // A pulse low-passed at 5 kHz is blended with noise in proportion to s.breath. It then runs
    // through three band-passes at the vowel's formants scaled by s.size, with gains 1, 0.6 and
    // 0.25, and is mixed at pan 0.
    const int64_t first = static_cast<int64_t>(std::llround(s.start * kSoundRate));
    const int64_t frames = static_cast<int64_t>(s.length * kSoundRate);
    Biquad formants[3] = {bandpass_filter(s.vowel.f1 * s.size, 5), bandpass_filter(s.vowel.f2 * s.size, 8),
                          bandpass_filter(s.vowel.f3 * s.size, 10)};
    const double gains[3] = {1.0, 0.6, 0.25};
    Biquad tone = lowpass_filter(5000, 0.7);
    double phase = 0;
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        const double x = t / s.length;
        // Pitch glides with an ease, plus vibrato.
        double hz = s.hz_from + (s.hz_to - s.hz_from) * (x * x * (3 - 2 * x));
        // Vibrato depth is in cents, so 50 cents bends the pitch by up to 2^(50/1200), about 2.9%.
        hz *= std::pow(2.0, s.vibrato_cents / 1200 * std::sin(kTwoPi * s.vibrato_hz * t));
        phase += hz / kSoundRate;
        // A glottal pulse: a rounded saw, rich in harmonics.
        const double p = phase - std::floor(phase);
        // The pulse rises as a half-sine over the first 60% of the cycle and falls as a negative
        // half-sine over the rest, so it is continuous at 0, 0.6 and 1.
        const double pulse = (p < 0.6 ? std::sin(kTwoPi * p / 1.2) : -std::sin(kTwoPi * (p - 0.6) / 0.8));
        const double source = filter_step(tone, pulse) * (1 - s.breath) + rng_range(rng, -1, 1) * s.breath;
        double v = 0;
        for (int k = 0; k < 3; ++k) v += gains[k] * filter_step(formants[k], source);
        // Fades in over s.attack and out over the last 40 ms, or over 40% of a shorter syllable:
        // 25 ms for one of 62.5 ms.
        const double rise = std::min(1.0, t / s.attack);
        const double fall = std::min(1.0, (s.length - t) / std::min(0.04, s.length * 0.4));
        mix_at(out, first + i, v * s.volume * 2.5 * rise * std::max(0.0, fall), 0, wrap);
    }
}
