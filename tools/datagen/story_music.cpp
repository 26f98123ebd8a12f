// The story's six music tracks as Standard MIDI files (format 0, 480 ticks a beat),
// composed here from a chord progression each: a melody made of phrases (A, A', B, A
// ...) that lean on the chord tones, an accompaniment (broken chords, held chords or
// short beats), a bass line and, for some, light percussion. About 60 to 100 seconds
// each; the game loops them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "rng.h"
#include "story_audio.h"
#include "story_files.h"

namespace {

constexpr int kTicksPerBeat = 480;
constexpr int kEighth = kTicksPerBeat / 2;
constexpr int kBar = kTicksPerBeat * 4;

enum class Accompaniment { broken, held, beats };
enum class Percussion { none, light, wood, taiko };

struct Song {
    const char* file;
    int tonic;  // MIDI note of the key's first degree, melody octave
    bool minor;
    int bpm;
    int bars;            // a multiple of 8
    int progression[8];  // chord degree (0..6) per bar of a phrase
    int melody_program, chord_program, bass_program;
    Accompaniment accompaniment;
    Percussion percussion;
    uint32_t seed;
};

// clang-format off
const Song kSongs[] = {
    // Morning at the shrine: flute over a nylon guitar.
    {"adv\\bgm\\forest.mid", 72, false, 96, 32, {0, 4, 5, 3, 0, 3, 4, 0},
     73, 24, 32, Accompaniment::broken, Percussion::none, 11},
    // The imps: clarinet and marimba, bouncy, with a wood block.
    {"adv\\bgm\\imps.mid", 77, false, 132, 40, {0, 5, 1, 4, 0, 5, 1, 4},
     71, 12, 58, Accompaniment::beats, Percussion::wood, 23},
    // Rain and the boss: oboe over strings, minor.
    {"adv\\bgm\\storm.mid", 74, true, 110, 32, {0, 5, 6, 0, 0, 3, 4, 0},
     68, 48, 43, Accompaniment::held, Percussion::light, 37},
    // Night: celesta over a harp.
    {"adv\\bgm\\night.mid", 75, false, 72, 24, {0, 2, 3, 4, 0, 2, 3, 0},
     8, 46, 32, Accompaniment::broken, Percussion::none, 41},
    // The lost orb: piano over strings, minor and slow.
    {"adv\\bgm\\sad.mid", 69, true, 70, 24, {0, 3, 6, 2, 5, 3, 4, 0},
     0, 48, 43, Accompaniment::held, Percussion::none, 53},
    // The festival: flute, koto and drums.
    {"adv\\bgm\\festival.mid", 79, false, 120, 40, {0, 3, 4, 0, 5, 3, 4, 0},
     73, 107, 33, Accompaniment::broken, Percussion::taiko, 67},
};
// clang-format on

struct Event {
    int tick;
    int order;  // note-offs (0) before other events (1) at the same tick
    std::vector<uint8_t> bytes;
};

struct Track {
    std::vector<Event> events;
    void add(int tick, int order, std::vector<uint8_t> bytes) { events.push_back({tick, order, std::move(bytes)}); }
    void note(int channel, int tick, int length, int key, int velocity) {
        key = std::clamp(key, 0, 127);
        velocity = std::clamp(velocity, 1, 127);
        add(tick, 1, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
        add(tick + length, 0, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 0});
    }
};

int scale_note(const Song& song, int degree) {
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int step = degree - octave * 7;
    return song.tonic + 12 * octave + (song.minor ? minor[step] : major[step]);
}

// The three notes of the chord on a degree (the minor key's fifth chord is major).
void chord_notes(const Song& song, int degree, int out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = scale_note(song, degree + 2 * i);
    if (song.minor && degree % 7 == 4) out[1] += 1;
}

bool is_chord_degree(int chord, int degree) {
    const int d = ((degree - chord) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// Rhythms of one bar in eighths.
const std::vector<std::vector<int>> kRhythms = {
    {2, 2, 2, 2}, {1, 1, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {4, 2, 2}, {2, 2, 4}, {1, 1, 1, 1, 4}, {3, 1, 4},
};

struct MelodyNote {
    int start, length, degree;
};

// One phrase of eight bars, degrees relative to the tonic.
std::vector<MelodyNote> make_phrase(const Song& song, uint32_t seed) {
    Rng rng{seed};
    std::vector<MelodyNote> notes;
    int degree = 2;
    for (int bar = 0; bar < 8; ++bar) {
        const int chord = song.progression[bar];
        const bool last = bar == 7;
        const std::vector<int>& rhythm =
            last
                ? kRhythms[4]
                : kRhythms[static_cast<size_t>(rng_next(rng) * static_cast<double>(kRhythms.size())) % kRhythms.size()];
        int at = bar * 8;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const bool strong = (at % 4) == 0;
            if (last && i + 1 == rhythm.size()) {
                degree = degree > 3 ? 7 : 0;  // home on the tonic
            } else if (strong) {
                // Nearest chord tone up or down.
                int best = degree, best_distance = 99;
                for (int d = degree - 4; d <= degree + 4; ++d) {
                    if (!is_chord_degree(chord, d)) continue;
                    const int distance = std::abs(d - degree) + (rng_next(rng) < 0.3 ? 1 : 0);
                    if (distance < best_distance && d != degree) {
                        best = d;
                        best_distance = distance;
                    }
                }
                degree = best;
            } else {
                const double r = rng_next(rng);
                degree += r < 0.4 ? 1 : r < 0.8 ? -1 : r < 0.9 ? 2 : -2;
            }
            degree = std::clamp(degree, -2, 9);
            notes.push_back({at, rhythm[i], degree});
            at += rhythm[i];
        }
    }
    return notes;
}

std::string vlq(uint32_t value) {
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<char>((value & 0x7F) | 0x80));
    return bytes;
}

void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

std::string midi_file(const Song& song) {
    Track track;
    const uint32_t tempo = 60000000u / static_cast<uint32_t>(song.bpm);
    track.add(0, 1,
              {0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
               static_cast<uint8_t>(tempo)});
    track.add(0, 1, {0xC0, static_cast<uint8_t>(song.melody_program)});
    track.add(0, 1, {0xC1, static_cast<uint8_t>(song.chord_program)});
    track.add(0, 1, {0xC2, static_cast<uint8_t>(song.bass_program)});
    track.add(0, 1, {0xB0, 7, 127});
    track.add(0, 1, {0xB1, 7, 100});
    track.add(0, 1, {0xB2, 7, 112});
    track.add(0, 1, {0xB9, 7, 100});

    // Sections: A, A' (a new ending), B, A, then B' for longer songs.
    const std::vector<MelodyNote> a = make_phrase(song, song.seed * 101);
    std::vector<MelodyNote> a2 = a;
    {
        const std::vector<MelodyNote> ending = make_phrase(song, song.seed * 101 + 7);
        a2.erase(std::remove_if(a2.begin(), a2.end(), [](const MelodyNote& n) { return n.start >= 48; }), a2.end());
        for (const MelodyNote& n : ending) {
            if (n.start >= 48) a2.push_back(n);
        }
    }
    const std::vector<MelodyNote> b = make_phrase(song, song.seed * 101 + 13);
    const std::vector<MelodyNote> b2 = make_phrase(song, song.seed * 101 + 29);
    const std::vector<const std::vector<MelodyNote>*> sections = {&a, &a2, &b, &a, &b2};

    Rng feel{song.seed};
    for (int section = 0; section * 8 < song.bars; ++section) {
        const int base = section * 8 * kBar;
        for (const MelodyNote& n : *sections[static_cast<size_t>(section) % sections.size()]) {
            const int velocity = 96 + static_cast<int>(rng_range(feel, -8, 8)) + ((n.start % 8) == 0 ? 10 : 0);
            track.note(0, base + n.start * kEighth, n.length * kEighth - 20, scale_note(song, n.degree), velocity);
        }
        for (int bar = 0; bar < 8; ++bar) {
            const int at = base + bar * kBar;
            int notes[3];
            chord_notes(song, song.progression[bar], notes);
            for (int& k : notes) k -= 12;
            switch (song.accompaniment) {
                case Accompaniment::broken: {
                    static const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
                    for (int e = 0; e < 8; ++e) {
                        const int key = notes[order[e]] + (e == 4 ? 12 : 0);
                        track.note(1, at + e * kEighth, kEighth - 10, key, 58 + (e % 4 == 0 ? 10 : 0));
                    }
                    break;
                }
                case Accompaniment::held:
                    for (int key : notes) track.note(1, at, kBar - 30, key, 54);
                    break;
                case Accompaniment::beats:
                    for (int beat = 1; beat < 4; beat += 2) {
                        for (int key : notes) track.note(1, at + beat * kTicksPerBeat, kEighth, key, 62);
                    }
                    break;
            }
            const int root = scale_note(song, song.progression[bar] % 7) - 24;
            track.note(2, at, kTicksPerBeat * 2 - 30, root, 90);
            track.note(2, at + 2 * kTicksPerBeat, kTicksPerBeat * 2 - 30, root + (bar % 2 ? 7 : 0), 80);
            // Percussion on the drum channel.
            switch (song.percussion) {
                case Percussion::none:
                    break;
                case Percussion::light:
                    for (int e = 0; e < 8; ++e) track.note(9, at + e * kEighth, 60, 42, e % 2 ? 40 : 56);
                    track.note(9, at, 120, 36, 70);
                    break;
                case Percussion::wood:
                    for (int beat = 0; beat < 4; ++beat) {
                        track.note(9, at + beat * kTicksPerBeat + kEighth, 60, 76, 70);
                        if (beat % 2 == 0) track.note(9, at + beat * kTicksPerBeat, 100, 36, 80);
                    }
                    break;
                case Percussion::taiko:
                    track.note(9, at, 200, 41, 100);
                    track.note(9, at + kTicksPerBeat * 2, 200, 43, 90);
                    track.note(9, at + kTicksPerBeat * 3 + kEighth, 100, 43, 70);
                    for (int beat = 0; beat < 4; ++beat) track.note(9, at + beat * kTicksPerBeat + kEighth, 60, 75, 50);
                    break;
            }
        }
    }
    const int end = song.bars * kBar;
    track.add(end, 2, {0xFF, 0x2F, 0x00});

    std::stable_sort(track.events.begin(), track.events.end(), [](const Event& x, const Event& y) {
        return x.tick != y.tick ? x.tick < y.tick : x.order < y.order;
    });
    std::string body;
    int last = 0;
    for (const Event& e : track.events) {
        body += vlq(static_cast<uint32_t>(e.tick - last));
        body.append(e.bytes.begin(), e.bytes.end());
        last = e.tick;
    }
    std::string file = "MThd";
    put32(file, 6);
    file += std::string("\x00\x00\x00\x01", 4);  // format 0, one track
    file += static_cast<char>(kTicksPerBeat >> 8);
    file += static_cast<char>(kTicksPerBeat & 0xFF);
    file += "MTrk";
    put32(file, static_cast<uint32_t>(body.size()));
    file += body;
    return file;
}

}  // namespace

void write_story_music(DataSet& data) {
    for (const Song& song : kSongs) save_bytes(data, song.file, midi_file(song));
}
