// The four music tracks: title, stage, gallery and ranking. Each is a seamless
// stereo loop of at least a minute, composed from a chord progression, a melody
// made of repeated phrases, and a few instruments and drums. Notes that ring
// past the end of the loop are wrapped onto its start, and the reverb hears the
// loop's end before its start, so the loop point cannot be heard.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "sound_families.h"
#include "sound_synth.h"

namespace {

// Chord qualities; chord_intervals turns each one into semitone offsets above the root.
enum ChordKind { major, minor, major7, minor7, dominant7, sus4 };

struct Chord {
    int root;  // MIDI note of the root in the bass octave (C2 = 36 .. B2 = 47)
    ChordKind kind;
};

// Returns the semitones above the root for each kind, so minor7 gives {0, 3, 7, 10}. The trailing
// return runs only for a value outside the enum.
std::vector<int> chord_intervals(ChordKind kind) {
    switch (kind) {
        case major:
            return {0, 4, 7};
        case minor:
            return {0, 3, 7};
        case major7:
            return {0, 4, 7, 11};
        case minor7:
            return {0, 3, 7, 10};
        case dominant7:
            return {0, 4, 7, 10};
        case sus4:
            return {0, 5, 7};
    }
    return {0, 4, 7};
}

// Compares pitch classes, so any octave of a chord tone counts. For an A minor root of 45, note 76
// gives 76 - 45 - 7 = 24, which is 0 mod 12, so the E matches. The added 12 keeps the remainder
// non-negative for notes below the root.
bool in_chord(const Chord& chord, int note) {
    for (int i : chord_intervals(chord.kind)) {
        if (((note - chord.root - i) % 12 + 12) % 12 == 0) return true;
    }
    return false;
}

// Scales are lists of pitch classes 0..11, with 0 as C. The note is folded into that range the
// same way before the lookup.
bool in_scale(const std::vector<int>& scale, int note) {
    const int pc = (note % 12 + 12) % 12;
    return std::find(scale.begin(), scale.end(), pc) != scale.end();
}

// Chord tones voiced closely around `centre`.
std::vector<int> voicing(const Chord& chord, int centre) {
    std::vector<int> notes;
    for (int i : chord_intervals(chord.kind)) {
        // Each tone is moved by octaves into [centre - 6, centre + 6), so C major (root 36) around
        // 62 becomes 60, 64, 67. Sorting puts the lowest first, and the title arpeggio relies on
        // that order.
        int n = chord.root + i;
        while (n < centre - 6) n += 12;
        while (n >= centre + 6) n -= 12;
        notes.push_back(n);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

// A composed note in absolute beats. pitch is a MIDI note number; Arrangement::melody can
// transpose it at playback.
struct Note {
    double beat;    // from the start of the track
    double length;  // beats
    int pitch;
};

// One bar's rhythm: note starts and lengths in beats.
using Rhythm = std::vector<std::pair<double, double>>;

// A melody over the given bars: chord tones on the strong beats, scale notes
// between, following an arch (up through the phrase, then down) with small
// steps, and ending on the root of the last chord.
std::vector<Note> compose_phrase(const std::vector<Chord>& chords, int first_bar, int beats_per_bar,
                                 const std::vector<Rhythm>& rhythms, const std::vector<int>& scale, int low, int high,
                                 int start_pitch, Rng& rng) {
    // chords must hold at least one entry per rhythm bar. chords[bar] is read relative to the
    // slice, while first_bar only places the notes in time. Both memories start at start_pitch, so
    // the first note is scored against it.
    std::vector<Note> notes;
    int last = start_pitch, before_last = start_pitch;
    size_t total = 0;
    // The total note count lets x run from 0 at the first note to 1 at the last, which shapes the
    // arch.
    for (const Rhythm& r : rhythms) total += r.size();
    size_t index = 0;
    for (size_t bar = 0; bar < rhythms.size(); ++bar) {
        const Chord& chord = chords[bar];
        for (const auto& [at, length] : rhythms[bar]) {
            // A note on beat 0 or 2, or one held for 1.5 beats or more, is strong and must be a
            // chord tone. Every other note only has to be in the scale.
            const bool strong = std::fmod(at, 2.0) == 0.0 || length >= 1.5;
            const bool final_note = index + 1 == total;
            const double x = total > 1 ? static_cast<double>(index) / static_cast<double>(total - 1) : 0;
            // The arch climbs from 25% of the range to 85% at the middle and back down. With low
            // 72 and high 86 it is 75.5 at the first note and 83.9 at the midpoint.
            const double arch = low + (high - low) * (0.25 + 0.6 * std::sin(3.14159265 * x));
            // The target leans 60/40 towards the arch rather than the previous pitch, with up to
            // two semitones of drift from the shared rng. Reordering the calls therefore changes
            // every phrase that follows.
            const double target = 0.6 * arch + 0.4 * last + rng_range(rng, -2.0, 2.0);
            // If no pitch in range fits, the previous pitch is repeated.
            int best = last;
            double best_score = 1e9;
            for (int n = low; n <= high; ++n) {
                const bool fits = final_note ? ((n - chord.root) % 12 + 12) % 12 == 0
                                             : (strong ? in_chord(chord, n) : in_scale(scale, n));
                if (!fits) continue;
                // Repeating the last note costs 2.5 and returning to the one before costs 1.5. A
                // leap wider than 7 semitones costs 8, so steps beat jumps. Only a strictly
                // smaller score replaces the best, so ties keep the lowest pitch.
                double score = std::abs(n - target);
                if (n == last) score += 2.5;
                if (n == before_last) score += 1.5;
                if (std::abs(n - last) > 7) score += 8;
                if (score < best_score) {
                    best_score = score;
                    best = n;
                }
            }
            // Bar 1 of a phrase that starts at bar 4 in 4/4, with at = 2, lands on beat (4 + 1) *
            // 4 + 2 = 22.
            notes.push_back({(first_bar + static_cast<double>(bar)) * beats_per_bar + at, length, best});
            before_last = last;
            last = best;
            ++index;
        }
    }
    return notes;
}

// Works on a copy and moves every note by the same number of beats; 16 beats is four 4/4 bars.
std::vector<Note> shifted(std::vector<Note> notes, double beats) {
    for (Note& n : notes) n.beat += beats;
    return notes;
}

// Builds one track. Every part mixes into out, and note and drum pass wrap = true, so anything
// still ringing after the last frame continues at the buffer's start. rng feeds both composing and
// drum noise, so the result depends on the call order as well as the seed.
struct Arrangement {
    double bpm = 120;
    int beats_per_bar = 4;
    std::vector<Chord> chords;  // one per bar
    SoundBuffer out;
    Rng rng{1};

    // At 96 beats a minute, beat 16 falls at 10 seconds.
    double seconds(double beat) const { return beat * 60.0 / bpm; }

    void note(double beat, double beats, double pitch, double volume, double pan, Instrument instrument) {
        play_note(out, true, seconds(beat), seconds(beats), pitch, volume, pan, instrument);
    }
    void drum(double beat, double volume, double pan, Drum d) {
        play_drum(out, true, seconds(beat), volume, pan, d, rng);
    }
    void melody(const std::vector<Note>& notes, double volume, double pan, Instrument instrument, int transpose = 0) {
        for (const Note& n : notes) note(n.beat, n.length, n.pitch + transpose, volume, pan, instrument);
    }
};

// The buffer is exactly as long as the chord list. For example, 24 bars of 4 beats at 96 bpm is 96
// beats, which is 60 stereo seconds. The chord count therefore sets the loop length.
Arrangement start(double bpm, const std::vector<Chord>& chords, uint32_t seed) {
    Arrangement a;
    a.bpm = bpm;
    a.chords = chords;
    a.rng = Rng{seed};
    a.out = make_sound_buffer(a.seconds(static_cast<double>(chords.size()) * a.beats_per_bar), 2);
    return a;
}

// Every bar from..to (exclusive) of a part.
template <typename Part>
void each_bar(int from, int to, Part part) {
    for (int bar = from; bar < to; ++bar) part(bar);
}

const std::vector<int> kMajorScale = {0, 2, 4, 5, 7, 9, 11};

// Cycles the pattern until there are bars entries, so 8 chords become 32 bars in four passes. The
// pattern must be non-empty whenever bars is positive.
std::vector<Chord> repeat_chords(const std::vector<Chord>& pattern, size_t bars) {
    std::vector<Chord> out;
    while (out.size() < bars) out.push_back(pattern[out.size() % pattern.size()]);
    return out;
}

// Copies count chords starting at index from, and that range must lie inside chords. Each
// compose_phrase call gets only the chords of its own bars this way.
std::vector<Chord> slice(const std::vector<Chord>& chords, int from, int count) {
    return std::vector<Chord>(chords.begin() + from, chords.begin() + from + count);
}

// ---------------------------------------------------------------- title

// C major, 96 beats a minute, 24 bars (60 s): a calm, hopeful theme on a music
// box over an electric piano, a pad and a soft beat.
SoundBuffer title_music() {
    // Roots sit in the bass octave. Dm is built here as a minor seventh, and Gs as a suspended
    // fourth on G.
    const Chord C{36, major}, Am{45, minor}, F{41, major}, G{43, major}, Em{40, minor}, Dm{38, minor7}, Gs{43, sus4};
    const std::vector<Chord> chords = {C,  Am, F, G,                  // intro
                                       C,  Am, F, G, C,  Em, F,  G,   // A
                                       Am, F,  C, G, Am, F,  Dm, Gs,  // B
                                       F,  G,  C, G};                 // outro
    Arrangement a = start(96, chords, 11);
    const Rhythm long_short = {{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}};
    const Rhythm flowing = {{0, 1}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}};
    const Rhythm held = {{0, 3}, {3, 1}};
    const Rhythm end = {{0, 4}};
    // The phrases draw from a.rng in this order, each starting from its own pitch. The last note
    // of each lands on its final chord's root.
    const std::vector<Note> phrase_a = compose_phrase(
        slice(chords, 4, 4), 4, 4, {long_short, flowing, long_short, held}, kMajorScale, 72, 86, 76, a.rng);
    const std::vector<Note> phrase_a2 =
        compose_phrase(slice(chords, 8, 4), 8, 4, {long_short, flowing, flowing, end}, kMajorScale, 72, 86, 79, a.rng);
    const std::vector<Note> phrase_b =
        compose_phrase(slice(chords, 12, 4), 12, 4, {held, flowing, long_short, held}, kMajorScale, 74, 88, 81, a.rng);
    const std::vector<Note> phrase_b2 =
        compose_phrase(slice(chords, 16, 4), 16, 4, {held, flowing, flowing, end}, kMajorScale, 72, 88, 84, a.rng);
    a.melody(phrase_a, 0.30, 0.15, Instrument::music_box);
    a.melody(phrase_a2, 0.30, 0.15, Instrument::music_box);
    a.melody(phrase_b, 0.30, 0.15, Instrument::music_box);
    a.melody(phrase_b2, 0.30, 0.15, Instrument::music_box);
    a.melody(phrase_b, 0.10, -0.4, Instrument::flute, -12);  // a soft echo an octave down
    // The intro and outro recall the first phrase, an octave lower on the flute.
    a.melody(shifted(phrase_a, -16), 0.16, -0.2, Instrument::flute, -12);
    // phrase_a begins on beat 16, so the copy above moves it to beat 0 (the intro) and this one to
    // beat 80, bar 20 (the outro).
    a.melody(shifted(phrase_a, 64), 0.16, -0.2, Instrument::flute, -12);
    each_bar(0, 24, [&](int bar) {
        const Chord& c = chords[bar];
        const double b = bar * 4.0;
        // A pad holds the bar's chord around D4 (62), while the electric piano plays eighth-note
        // arpeggios from a voicing around 66.
        for (int n : voicing(c, 62)) a.note(b, 4, n, 0.07, -0.3, Instrument::pad);
        const std::vector<int> v = voicing(c, 66);
        // These index the sorted voicing as low, middle, high, middle, and the third eighth (k =
        // 2) jumps up an octave. Only the lowest three tones are used, so the four-note Dm loses
        // its top tone. The modulo keeps each index inside the voicing.
        const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int k = 0; k < 8; ++k) {
            a.note(b + k * 0.5, 0.5, v[arp[k] % v.size()] + (k == 2 ? 12 : 0), 0.09, 0.35, Instrument::electric_piano);
        }
        // The bass enters after the four-bar intro: the root for a dotted quarter, then the fifth,
        // then the octave for two beats.
        if (bar >= 4) {
            a.note(b, 1.5, c.root, 0.22, 0, Instrument::bass);
            a.note(b + 1.5, 0.5, c.root + 7, 0.16, 0, Instrument::bass);
            a.note(b + 2, 2, c.root + 12, 0.18, 0, Instrument::bass);
        }
        // Drums play only in bars 4..19, leaving the intro and outro bare. Claps on beats 2 and 4
        // join at bar 12, and off-beat shakers play quieter (0.05 against 0.08).
        if (bar >= 4 && bar < 20) {
            for (int k = 0; k < 8; ++k) a.drum(b + k * 0.5, k % 2 ? 0.05 : 0.08, 0.3, Drum::shaker);
            a.drum(b, 0.35, 0, Drum::kick);
            a.drum(b + 2.5, 0.2, 0, Drum::kick);
            if (bar >= 12) {
                a.drum(b + 1, 0.14, -0.1, Drum::clap);
                a.drum(b + 3, 0.14, -0.1, Drum::clap);
            }
        }
    });
    // Reverb goes on the finished mix with loop = true, and the peak is then scaled to 0.8.
    add_reverb(a.out, 0.22, 0.84, true);
    normalise(a.out, 0.8);
    return a.out;
}

// ---------------------------------------------------------------- stage

// A minor, 128 beats a minute, 32 bars (60 s): a playful, sneaking tune on a
// marimba with staccato bass, off-beat plucks and a busy beat.
SoundBuffer stage_music() {
    const Chord Am{45, minor}, F{41, major}, G{43, major}, Em{40, minor}, Dm{38, minor}, E{40, major};
    const std::vector<Chord> cycle = {Am, F, G, Em, Am, F, Dm, E};
    // Four passes of the eight-bar cycle. Bar 31 ends on E, and bar 0's Am follows it when the
    // loop comes round.
    const std::vector<Chord> chords = repeat_chords(cycle, 32);
    const std::vector<int> minor_scale = {9, 11, 0, 2, 4, 5, 7, 8};  // A minor with its raised seventh
    Arrangement a = start(128, chords, 22);
    const Rhythm hop = {{0, 0.5}, {0.5, 0.5}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}};
    const Rhythm skip = {{0, 0.75}, {0.75, 0.25}, {1, 0.5}, {1.5, 0.5}, {2, 0.5}, {3, 1}};
    const Rhythm rest = {{0, 1.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}};
    const Rhythm land = {{0, 2}, {2, 0.5}, {3, 1}};
    // a1 and a2 cover bars 0..7, and b1 and b2 cover bars 16..23. Off-beat starts such as skip's
    // 0.75 are weak, so they get scale notes.
    const std::vector<Note> a1 =
        compose_phrase(slice(chords, 0, 4), 0, 4, {hop, skip, hop, rest}, minor_scale, 69, 84, 76, a.rng);
    const std::vector<Note> a2 =
        compose_phrase(slice(chords, 4, 4), 4, 4, {hop, skip, rest, land}, minor_scale, 69, 84, 72, a.rng);
    const std::vector<Note> b1 =
        compose_phrase(slice(chords, 16, 4), 16, 4, {skip, skip, hop, rest}, minor_scale, 72, 88, 81, a.rng);
    const std::vector<Note> b2 =
        compose_phrase(slice(chords, 20, 4), 20, 4, {hop, skip, rest, land}, minor_scale, 69, 86, 79, a.rng);
    // section is a bar number, and shifting by section * 4 beats replays the A phrases at bars 0,
    // 8 and 24. The form is A A B A.
    for (int section : {0, 8, 24}) {
        a.melody(shifted(a1, section * 4), 0.32, 0.2, Instrument::marimba);
        a.melody(shifted(a2, section * 4), 0.32, 0.2, Instrument::marimba);
    }
    // In the second A (bars 8..15), a quiet square lead doubles the marimba an octave up.
    a.melody(shifted(a1, 32), 0.10, -0.35, Instrument::square_lead, 12);
    a.melody(shifted(a2, 32), 0.10, -0.35, Instrument::square_lead, 12);
    a.melody(b1, 0.30, 0.2, Instrument::marimba);
    a.melody(b2, 0.30, 0.2, Instrument::marimba);
    a.melody(b1, 0.12, -0.3, Instrument::flute);
    a.melody(b2, 0.12, -0.3, Instrument::flute);
    each_bar(0, 32, [&](int bar) {
        const Chord& c = chords[bar];
        const double b = bar * 4.0;
        for (int k = 0; k < 8; ++k) {
            // Eighth-note bass in each half bar: root, root, octave, fifth.
            const int pitch = c.root + ((k % 4 == 2) ? 12 : (k % 4 == 3 ? 7 : 0));
            a.note(b + k * 0.5, 0.3, pitch, 0.2, 0, Instrument::bass);
        }
        for (int k = 0; k < 4; ++k) {
            // Short chord stabs land on the second half of every beat.
            for (int n : voicing(c, 64)) a.note(b + k + 0.5, 0.2, n, 0.06, -0.25, Instrument::pluck);
        }
        // The last bar of every eight (7, 15, 23, 31) drops the beat-4 snare and the open hat for
        // a four-tom fill in sixteenths.
        const bool fill = bar % 8 == 7;
        a.drum(b, 0.38, 0, Drum::kick);
        a.drum(b + 2, 0.38, 0, Drum::kick);
        a.drum(b + 2.5, 0.22, 0, Drum::kick);
        a.drum(b + 1, 0.26, 0.1, Drum::snare);
        if (!fill) a.drum(b + 3, 0.26, 0.1, Drum::snare);
        for (int k = 0; k < 8; ++k) a.drum(b + k * 0.5, k % 2 ? 0.05 : 0.08, 0.35, Drum::closed_hat);
        // The open hat sounds only on odd bars.
        if (bar % 2 == 1 && !fill) a.drum(b + 3.5, 0.08, 0.35, Drum::open_hat);
        if (fill) {
            a.drum(b + 3, 0.28, -0.3, Drum::high_tom);
            a.drum(b + 3.25, 0.26, -0.1, Drum::high_tom);
            a.drum(b + 3.5, 0.3, 0.2, Drum::low_tom);
            a.drum(b + 3.75, 0.3, 0.3, Drum::low_tom);
        }
    });
    add_reverb(a.out, 0.14, 0.78, true);
    normalise(a.out, 0.8);
    return a.out;
}

// ---------------------------------------------------------------- gallery

// F major, 80 beats a minute, 20 bars (60 s): slow seventh chords on an
// electric piano, strings and a sparse music box, with no drums.
SoundBuffer gallery_music() {
    const Chord Fmaj7{41, major7}, Em7{40, minor7}, Dm7{38, minor7}, Cmaj7{36, major7}, Bbmaj7{46, major7},
        Am7{45, minor7}, Gm7{43, minor7}, C7{36, dominant7};
    const std::vector<Chord> chords = {Fmaj7, Em7,   Dm7,    Cmaj7, Bbmaj7, Am7, Gm7,    C7, Fmaj7, Em7,
                                       Dm7,   Cmaj7, Bbmaj7, Am7,   Gm7,    C7,  Bbmaj7, C7, Fmaj7, C7};
    // Pitch classes of F major, with B flat as 10.
    const std::vector<int> f_major = {5, 7, 9, 10, 0, 2, 4};
    Arrangement a = start(80, chords, 33);
    const Rhythm slow = {{0, 2}, {2, 1}, {3, 1}};
    const Rhythm breathe = {{0, 3}, {3, 1}};
    const Rhythm turn = {{0, 1}, {1, 1}, {2, 2}};
    const Rhythm long_note = {{0, 4}};
    const std::vector<Note> p1 =
        compose_phrase(slice(chords, 0, 4), 0, 4, {slow, breathe, turn, long_note}, f_major, 72, 84, 77, a.rng);
    const std::vector<Note> p2 =
        compose_phrase(slice(chords, 4, 4), 4, 4, {slow, turn, breathe, long_note}, f_major, 70, 84, 81, a.rng);
    const std::vector<Note> p3 =
        compose_phrase(slice(chords, 8, 4), 8, 4, {turn, breathe, slow, long_note}, f_major, 74, 88, 84, a.rng);
    const std::vector<Note> p4 =
        compose_phrase(slice(chords, 16, 4), 16, 4, {slow, turn, breathe, long_note}, f_major, 70, 84, 77, a.rng);
    // The form is p1 on bars 0..3, p2 on 4..7, p3 on 8..11, p2 again on 12..15 (shifted 32 beats),
    // and p4 on 16..19. Strings echo p3 an octave down.
    a.melody(p1, 0.26, 0.2, Instrument::music_box);
    a.melody(p2, 0.26, 0.2, Instrument::music_box);
    a.melody(p3, 0.24, 0.2, Instrument::music_box);
    a.melody(shifted(p2, 32), 0.24, 0.2, Instrument::music_box);
    a.melody(p4, 0.22, 0.2, Instrument::music_box);
    a.melody(p3, 0.09, -0.3, Instrument::strings, -12);
    each_bar(0, 20, [&](int bar) {
        const Chord& c = chords[bar];
        const double b = bar * 4.0;
        const std::vector<int> v = voicing(c, 60);
        for (int n : v) {
            // Each bar the electric piano strikes the chord at the downbeat and again 2.5 beats
            // in. Strings hold a lower voicing around G3 (55) for the whole bar.
            a.note(b, 1.8, n, 0.09, -0.2, Instrument::electric_piano);
            a.note(b + 2.5, 1.3, n, 0.06, -0.2, Instrument::electric_piano);
        }
        for (int n : voicing(c, 55)) a.note(b, 4, n, 0.05, 0.3, Instrument::strings);
        // The bass holds the root for most of the bar, then plays the fifth as a half-beat pickup
        // into the next.
        a.note(b, 3.5, c.root, 0.18, 0, Instrument::bass);
        a.note(b + 3.5, 0.5, c.root + 7, 0.1, 0, Instrument::bass);
    });
    add_reverb(a.out, 0.3, 0.86, true);
    normalise(a.out, 0.75);
    return a.out;
}

// ---------------------------------------------------------------- ranking

// G major, 112 beats a minute, 28 bars (60 s): a proud march with a brass
// melody over strings, a marching snare and timpani-like toms.
SoundBuffer ranking_music() {
    const Chord G{43, major}, D{38, major}, Em{40, minor}, C{36, major}, Am{45, minor}, D7{38, dominant7};
    const std::vector<Chord> chords = {G,  C, D7, G,                  // fanfare
                                       G,  D, Em, C, G, D,  C,  D,    // A
                                       Em, C, G,  D, C, Am, D7, G,    // B
                                       G,  D, Em, C, C, D,  G,  D7};  // A'
    // Pitch classes of G major, with F sharp as 6.
    const std::vector<int> g_major = {7, 9, 11, 0, 2, 4, 6};
    Arrangement a = start(112, chords, 44);
    const Rhythm march = {{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}};
    const Rhythm call = {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 2}};
    // These three notes fill one beat. None starts on beat 0 or 2 or lasts 1.5 beats, so all three
    // are scale notes.
    const Rhythm triplet = {{0, 1}, {1, 0.333}, {1.333, 0.333}, {1.667, 0.333}, {2, 2}};
    const Rhythm whole = {{0, 4}};
    const std::vector<Note> a1 =
        compose_phrase(slice(chords, 4, 4), 4, 4, {march, call, march, whole}, g_major, 67, 83, 74, a.rng);
    const std::vector<Note> a2 =
        compose_phrase(slice(chords, 8, 4), 8, 4, {march, triplet, call, whole}, g_major, 67, 83, 79, a.rng);
    const std::vector<Note> b1 =
        compose_phrase(slice(chords, 12, 4), 12, 4, {call, march, triplet, whole}, g_major, 69, 86, 76, a.rng);
    const std::vector<Note> b2 =
        compose_phrase(slice(chords, 16, 4), 16, 4, {march, call, triplet, whole}, g_major, 67, 86, 81, a.rng);
    a.melody(a1, 0.22, 0.1, Instrument::brass);
    a.melody(a2, 0.22, 0.1, Instrument::brass);
    a.melody(b1, 0.22, 0.1, Instrument::brass);
    a.melody(b2, 0.22, 0.1, Instrument::brass);
    // a1 sits on bars 4..7, and 64 beats later it returns on bars 20..23, doubled by the flute an
    // octave up. Bars 24..27 carry no composed melody.
    const std::vector<Note> a3 = shifted(a1, 64);
    a.melody(a3, 0.22, 0.1, Instrument::brass);
    a.melody(a3, 0.1, -0.3, Instrument::flute, 12);
    a.melody(b1, 0.08, -0.3, Instrument::flute, 12);
    // The fanfare: a rising call on the brass.
    const int call_notes[] = {67, 71, 74, 79, 76, 74, 72, 74, 79, 78, 79};
    const double call_beats[] = {0, 0.5, 1, 2, 4, 5, 6, 8, 10, 11, 12};
    for (int k = 0; k < 11; ++k) {
        // Each fanfare note lasts until the next one starts, so the note at beat 2 lasts 2 beats.
        // The last one, at beat 12, holds 4 beats to the end of bar 3. A quieter copy plays an
        // octave lower.
        const double length = k + 1 < 11 ? call_beats[k + 1] - call_beats[k] : 4;
        a.note(call_beats[k], length, call_notes[k], 0.22, 0.1, Instrument::brass);
        a.note(call_beats[k], length, call_notes[k] - 12, 0.14, -0.1, Instrument::brass);
    }
    each_bar(0, 28, [&](int bar) {
        const Chord& c = chords[bar];
        const double b = bar * 4.0;
        for (int n : voicing(c, 60)) a.note(b, 4, n, 0.06, -0.3, Instrument::strings);
        // The bass alternates root and fifth on every beat, each held 0.9 beats so the notes stay
        // detached.
        a.note(b, 0.9, c.root, 0.2, 0, Instrument::bass);
        a.note(b + 1, 0.9, c.root + 7, 0.16, 0, Instrument::bass);
        a.note(b + 2, 0.9, c.root, 0.2, 0, Instrument::bass);
        a.note(b + 3, 0.9, c.root + 7, 0.16, 0, Instrument::bass);
        // The fanfare bars use low toms on beats 1 and 3 instead of the kit. From bar 4 on, a
        // kick, a snare backbeat and a two-sixteenth pickup take over.
        if (bar < 4) {
            a.drum(b, 0.35, -0.2, Drum::low_tom);
            a.drum(b + 2, 0.3, -0.2, Drum::low_tom);
        } else {
            a.drum(b, 0.32, 0, Drum::kick);
            a.drum(b + 2, 0.3, 0, Drum::kick);
            a.drum(b + 1, 0.2, 0.15, Drum::snare);
            a.drum(b + 3, 0.2, 0.15, Drum::snare);
            a.drum(b + 3.5, 0.1, 0.15, Drum::snare);
            a.drum(b + 3.75, 0.12, 0.15, Drum::snare);
        }
        // A crash marks the first bar of each section after the fanfare: bars 4, 12 and 20.
        if (bar % 8 == 4) a.drum(b, 0.16, 0.4, Drum::crash);
    });
    add_reverb(a.out, 0.2, 0.82, true);
    normalise(a.out, 0.8);
    return a.out;
}

}  // namespace

// Each entry pairs the saved path with its generator; the encoder fills bytes.
void write_music_tracks(DataSet& data) {
    struct Track {
        const char* name;
        SoundBuffer (*make)();
        std::vector<uint8_t> bytes;
    };
    Track tracks[] = {{"sound\\title_bgm.ogg", title_music, {}},
                      {"sound\\g_bgm01.ogg", stage_music, {}},
                      {"sound\\gly_bgm.ogg", gallery_music, {}},
                      {"sound\\cha_bgm.ogg", ranking_music, {}}};
    // Two at a time (each track is made and encoded on its own, so the bytes
    // do not depend on the order in which they finish).
    auto make = [](Track* track) {
        // Encodes at quality 0.3 with a serial number computed from the path name alone.
        track->bytes = encode_ogg_vorbis(track->make(), 0.3f, sound_serial_number(track->name));
    };
    // Works in pairs, 0 and 1 then 2 and 3. A worker thread makes the odd entry while this thread
    // makes the even one, and join waits for both before the next pair starts. The step of 2 needs
    // an even track count.
    for (size_t i = 0; i < 4; i += 2) {
        std::thread second(make, &tracks[i + 1]);
        make(&tracks[i]);
        second.join();
    }
    // Saving runs on this thread only, in table order, after every track has been encoded.
    for (const Track& t : tracks) save_encoded_sound(data, t.name, t.bytes);
}
