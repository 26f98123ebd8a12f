// The little voices, sung by the formant voice of sound_synth: the imps (kind
// 1 small and high, kind 2 a little bigger and lower) giggle, chatter, sigh and
// hum; the player squeaks. The held, stunned and finished voices are loops:
// their syllables sit inside the loop with silence at its edges.
#include <cmath>
#include <vector>

#include "sound_families.h"
#include "sound_synth.h"

namespace {

constexpr float kVoiceQuality = 0.4f;

// How each imp kind sounds.
struct Creature {
    double pitch;  // typical voice pitch, Hz
    double size;   // formant scale: above 1 is smaller
    Vowel laugh;   // the vowel of its giggle
};
constexpr Creature kImp1{520, 1.4, kVowelE};
constexpr Creature kImp2{340, 1.2, kVowelA};

// A burst of giggle syllables: each a little lower than the one before.
void giggle(SoundBuffer& out, const Creature& c, double start, int syllables, double spacing, double pitch, Rng& rng) {
    for (int k = 0; k < syllables; ++k) {
        Syllable s;
        s.start = start + k * spacing;
        s.length = spacing * 0.62;
        s.hz_from = pitch * std::pow(0.96, k) * 1.08;
        s.hz_to = pitch * std::pow(0.96, k);
        s.vowel = c.laugh;
        s.size = c.size;
        s.breath = 0.25;
        s.volume = 0.5 - 0.03 * k;
        sing(out, s, rng, true);
    }
}

// The held imp's loop: two bursts of giggles (1.6 s).
void held_loop(SoundBuffer& out, const Creature& c, Rng& rng) {
    giggle(out, c, 0.05, 5, 0.11, c.pitch * 1.1, rng);
    giggle(out, c, 0.85, 4, 0.12, c.pitch * 1.2, rng);
}

// The held, stunned imp's loop: slow, dizzy giggles with a wobbling pitch (1.8 s).
void stunned_loop(SoundBuffer& out, const Creature& c, Rng& rng) {
    const double starts[] = {0.05, 0.3, 0.55, 1.05, 1.3};
    for (int k = 0; k < 5; ++k) {
        Syllable s;
        s.start = starts[k];
        s.length = 0.19;
        s.hz_from = c.pitch * (k % 2 ? 1.15 : 0.95);
        s.hz_to = c.pitch * (k % 2 ? 0.9 : 1.2);
        s.vowel = c.size > 1.3 ? kVowelI : kVowelU;
        s.size = c.size;
        s.breath = 0.3;
        s.vibrato_cents = 90;
        s.vibrato_hz = 7;
        s.volume = 0.45;
        sing(out, s, rng, true);
    }
}

// The finished imp's loop: a contented hum, rising and settling (2.4 s).
void finished_loop(SoundBuffer& out, const Creature& c, Rng& rng) {
    Syllable hum;
    hum.start = 0.1;
    hum.length = 0.9;
    hum.hz_from = c.pitch * 0.6;
    hum.hz_to = c.pitch * 0.75;
    hum.vowel = kVowelM;
    hum.size = c.size;
    hum.breath = 0.1;
    hum.vibrato_cents = 25;
    hum.vibrato_hz = 5;
    hum.attack = 0.12;
    hum.volume = 0.5;
    sing(out, hum, rng, true);
    hum.start = 1.2;
    hum.length = 1.0;
    hum.hz_from = c.pitch * 0.8;
    hum.hz_to = c.pitch * 0.58;
    hum.vowel = kVowelU;
    sing(out, hum, rng, true);
}

// Roulette chatter: quick "kya" syllables climbing in pitch (1.0 s).
void chatter(SoundBuffer& out, const Creature& c, Rng& rng) {
    for (int k = 0; k < 6; ++k) {
        const double at = 0.02 + k * 0.15;
        Syllable click;
        click.start = at;
        click.length = 0.02;
        click.hz_from = click.hz_to = c.pitch * 2;
        click.vowel = kVowelI;
        click.size = c.size;
        click.breath = 0.9;
        click.attack = 0.002;
        click.volume = 0.3;
        sing(out, click, rng);
        Syllable s;
        s.start = at + 0.02;
        s.length = 0.09;
        s.hz_from = c.pitch * (1.0 + 0.06 * k);
        s.hz_to = c.pitch * (1.15 + 0.06 * k);
        s.vowel = kVowelA;
        s.size = c.size;
        s.volume = 0.5;
        sing(out, s, rng);
    }
}

// Escaping from the roulette: a disappointed "aww", sinking (0.9 s).
void sigh(SoundBuffer& out, const Creature& c, Rng& rng) {
    Syllable s;
    s.start = 0.02;
    s.length = 0.8;
    s.hz_from = c.pitch * 1.2;
    s.hz_to = c.pitch * 0.65;
    s.vowel = c.size > 1.3 ? kVowelA : kVowelO;
    s.size = c.size;
    s.breath = 0.2;
    s.vibrato_cents = 40;
    s.vibrato_hz = 6;
    s.attack = 0.04;
    s.volume = 0.55;
    sing(out, s, rng);
}

struct VoiceSound {
    const char* name;
    double seconds;
    double peak;
    bool loop;
    void (*make)(SoundBuffer& out, Rng& rng);
};

const VoiceSound kVoices[] = {
    {"sound\\ero01.ogg", 1.6, 0.6, true, [](SoundBuffer& o, Rng& r) { held_loop(o, kImp1, r); }},
    {"sound\\ero02.ogg", 1.6, 0.6, true, [](SoundBuffer& o, Rng& r) { held_loop(o, kImp2, r); }},
    {"sound\\ero_c01.ogg", 1.8, 0.6, true, [](SoundBuffer& o, Rng& r) { stunned_loop(o, kImp1, r); }},
    {"sound\\ero_c02.ogg", 1.8, 0.6, true, [](SoundBuffer& o, Rng& r) { stunned_loop(o, kImp2, r); }},
    {"sound\\em_f01.ogg", 2.4, 0.5, true, [](SoundBuffer& o, Rng& r) { finished_loop(o, kImp1, r); }},
    {"sound\\em_f02.ogg", 2.4, 0.5, true, [](SoundBuffer& o, Rng& r) { finished_loop(o, kImp2, r); }},
    {"sound\\em_a01.ogg", 1.0, 0.6, false, [](SoundBuffer& o, Rng& r) { chatter(o, kImp1, r); }},
    {"sound\\em_a02.ogg", 1.0, 0.6, false, [](SoundBuffer& o, Rng& r) { chatter(o, kImp2, r); }},
    {"sound\\em_d01.ogg", 0.9, 0.65, false, [](SoundBuffer& o, Rng& r) { sigh(o, kImp1, r); }},
    {"sound\\em_d02.ogg", 0.9, 0.65, false, [](SoundBuffer& o, Rng& r) { sigh(o, kImp2, r); }},
    // An ogre's growl (loaded, never played).
    {"sound\\oni_a.ogg", 0.8, 0.7, false,
     [](SoundBuffer& o, Rng& r) {
         Syllable s;
         s.start = 0.02;
         s.length = 0.7;
         s.hz_from = 110;
         s.hz_to = 85;
         s.vowel = kVowelO;
         s.size = 0.85;
         s.breath = 0.45;
         s.vibrato_cents = 120;
         s.vibrato_hz = 11;
         s.attack = 0.05;
         s.volume = 0.7;
         sing(o, s, r);
     }},
    // The player is beaten: "wah, wah, waaah".
    {"sound\\grelp_s.ogg", 1.6, 0.7, false,
     [](SoundBuffer& o, Rng& r) {
         const double from[] = {440, 415, 392}, to[] = {415, 392, 294}, at[] = {0.02, 0.32, 0.62},
                      length[] = {0.26, 0.26, 0.9};
         for (int k = 0; k < 3; ++k) {
             Syllable s;
             s.start = at[k];
             s.length = length[k];
             s.hz_from = from[k];
             s.hz_to = to[k];
             s.vowel = kVowelA;
             s.size = 1.5;
             s.breath = 0.15;
             s.vibrato_cents = k == 2 ? 50 : 0;
             s.attack = 0.03;
             s.volume = 0.55;
             sing(o, s, r);
         }
     }},
    // The player is seized: a startled "eek!".
    {"sound\\grelp_t.ogg", 0.45, 0.7, false,
     [](SoundBuffer& o, Rng& r) {
         Syllable s;
         s.start = 0.01;
         s.length = 0.3;
         s.hz_from = 650;
         s.hz_to = 1150;
         s.vowel = kVowelI;
         s.size = 1.6;
         s.breath = 0.2;
         s.attack = 0.005;
         s.volume = 0.6;
         sing(o, s, r);
     }},
};

}  // namespace

void write_voice_sounds(DataSet& data) {
    uint32_t seed = 900;
    for (const VoiceSound& v : kVoices) {
        if (!data_set_ok(data)) return;
        SoundBuffer out = make_sound_buffer(v.seconds, 1);
        Rng rng{seed++};
        v.make(out, rng);
        add_reverb(out, 0.08, 0.6, v.loop);
        if (!v.loop) fade_out(out, 0.03);
        normalise(out, v.peak);
        save_sound(data, v.name, out, kVoiceQuality);
    }
}
