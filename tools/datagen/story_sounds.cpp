// The story's sound effects ("adv\se\*.ogg"), made from the shared synthesis building
// blocks: the shrine bell, a magic chime, a pop, rustling leaves, rain (a seamless
// loop), thunder, the imps' giggle, a splash and the boss's stamp.
#include <cmath>

#include "rng.h"
#include "sound_synth.h"
#include "sound_writer.h"
#include "story_audio.h"

namespace {

SoundBuffer bell() {
    SoundBuffer s = make_sound_buffer(3.0, 1);
    play_note(s, false, 0, 1.8, 57, 0.6, 0, Instrument::music_box);
    play_note(s, false, 0, 1.8, 69.3, 0.25, 0, Instrument::music_box);  // a slightly sour partial
    play_note(s, false, 0, 1.2, 76, 0.15, 0, Instrument::electric_piano);
    add_reverb(s, 0.35, 0.86, false);
    return s;
}

SoundBuffer chime() {
    SoundBuffer s = make_sound_buffer(2.0, 1);
    const double notes[5] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) play_note(s, false, i * 0.08, 0.5, notes[i], 0.4, 0, Instrument::music_box);
    add_reverb(s, 0.4, 0.8, false);
    return s;
}

SoundBuffer pop() {
    SoundBuffer s = make_sound_buffer(0.3, 1);
    Rng rng{601};
    Syllable puff;
    puff.length = 0.14;
    puff.hz_from = 300;
    puff.hz_to = 1100;
    puff.vowel = kVowelO;
    puff.volume = 0.7;
    puff.size = 1.8;
    puff.breath = 0.05;
    sing(s, puff, rng);
    return s;
}

// Leaves: a flurry of soft shaker hits swelling and dying away.
SoundBuffer rustle() {
    SoundBuffer s = make_sound_buffer(1.3, 1);
    Rng rng{602};
    for (int i = 0; i < 70; ++i) {
        const double t = rng_range(rng, 0, 1.1);
        const double swell = 1 - std::abs(t - 0.55) / 0.6;
        play_drum(s, false, t, 0.25 + 0.35 * swell * rng_next(rng), 0, Drum::shaker, rng);
    }
    return s;
}

// Rain: a dense patter of tiny hits laid around the loop (wrapping), then a room
// that hears the end before the start, so the loop has no seam.
SoundBuffer rain() {
    SoundBuffer s = make_sound_buffer(4.0, 1);
    Rng rng{603};
    for (int i = 0; i < 700; ++i) {
        play_drum(s, true, rng_range(rng, 0, 4.0), rng_range(rng, 0.05, 0.22), 0,
                  i % 3 ? Drum::shaker : Drum::closed_hat, rng);
    }
    add_reverb(s, 0.5, 0.7, true);
    return s;
}

SoundBuffer thunder() {
    SoundBuffer s = make_sound_buffer(3.5, 1);
    Rng rng{604};
    play_drum(s, false, 0, 0.8, 0, Drum::crash, rng);
    for (int i = 0; i < 9; ++i) {
        play_drum(s, false, 0.05 + i * 0.22 + rng_range(rng, 0, 0.1), 0.9 - i * 0.08, 0,
                  i % 2 ? Drum::low_tom : Drum::kick, rng);
    }
    add_reverb(s, 0.6, 0.88, false);
    fade_out(s, 0.8);
    return s;
}

// "ke-ke-ke": short, high, falling syllables of a small creature.
SoundBuffer giggle() {
    SoundBuffer s = make_sound_buffer(1.4, 1);
    Rng rng{605};
    for (int k = 0; k < 7; ++k) {
        Syllable ke;
        ke.start = 0.04 + k * 0.15;
        ke.length = 0.1;
        ke.hz_from = 760 - k * 30;
        ke.hz_to = 620 - k * 30;
        ke.vowel = kVowelE;
        ke.volume = 0.6;
        ke.size = 1.7;
        ke.breath = 0.2;
        sing(s, ke, rng);
    }
    return s;
}

SoundBuffer splash() {
    SoundBuffer s = make_sound_buffer(1.2, 1);
    Rng rng{606};
    play_drum(s, false, 0, 0.5, 0, Drum::crash, rng);
    for (int i = 0; i < 25; ++i) play_drum(s, false, rng_range(rng, 0, 0.35), 0.4, 0, Drum::shaker, rng);
    Syllable bloop;
    bloop.length = 0.2;
    bloop.hz_from = 320;
    bloop.hz_to = 140;
    bloop.vowel = kVowelU;
    bloop.volume = 0.5;
    bloop.breath = 0.3;
    sing(s, bloop, rng);
    fade_out(s, 0.4);
    return s;
}

SoundBuffer stomp() {
    SoundBuffer s = make_sound_buffer(0.8, 1);
    Rng rng{607};
    play_drum(s, false, 0, 1.0, 0, Drum::kick, rng);
    play_drum(s, false, 0.01, 0.7, 0, Drum::low_tom, rng);
    add_reverb(s, 0.25, 0.6, false);
    return s;
}

}  // namespace

void write_story_sounds(DataSet& data) {
    const struct {
        const char* name;
        SoundBuffer (*make)();
    } kSounds[] = {
        {"adv\\se\\bell.ogg", bell},     {"adv\\se\\chime.ogg", chime},   {"adv\\se\\pop.ogg", pop},
        {"adv\\se\\rustle.ogg", rustle}, {"adv\\se\\rain.ogg", rain},     {"adv\\se\\thunder.ogg", thunder},
        {"adv\\se\\giggle.ogg", giggle}, {"adv\\se\\splash.ogg", splash}, {"adv\\se\\stomp.ogg", stomp},
    };
    for (const auto& sound : kSounds) {
        SoundBuffer buffer = sound.make();
        normalise(buffer, 0.8);
        save_sound(data, sound.name, buffer, 0.4f);
    }
}
