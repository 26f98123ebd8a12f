// The music slot on the headless platform's virtual clock: streamed tracks sound
// exactly like the whole file decoded, loops, volume, stopping, and MIDI.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi_synth.h"
#include "platform/sound_decode.h"
#include "tests/platform/sound_fixture.h"

namespace {

using namespace sound_test;

// Adds nothing to SoundFixture; it only groups the music tests under one name.
class MusicSlot : public SoundFixture {};

// A noisy 16-bit stereo signal of `frames` frames at `rate`.
std::string noise_wave(int frames, int rate) {
    std::vector<int32_t> samples;
    uint32_t seed = 99;
    // Samples are interleaved left then right, so two are pushed for each frame.
    for (int i = 0; i < frames * 2; ++i) {
        // A fixed-seed linear congruential step: every call makes the same sequence, so a file
        // written twice has the same bytes.
        seed = seed * 1664525u + 1013904223u;
        // The top 14 bits of the state give values from 0 to 16383, which fit int16_t without
        // wrapping.
        samples.push_back(static_cast<int16_t>(seed >> 18));
    }
    return make_wave(samples, rate, 2, 16);
}

Pcm decoded(const std::string& bytes) {
    Pcm pcm;
    // The whole file decoded in one go is the reference a streamed track must equal; a failed
    // decode is reported but pcm is still returned.
    EXPECT_TRUE(decode_sound(std::make_shared<const std::vector<uint8_t>>(bytes_of(bytes)), pcm));
    return pcm;
}

TEST_F(MusicSlot, AStreamedTrackSoundsLikeTheWholeFileDecoded) {
    std::vector<std::string> files = {"m22.wav", "m44.wav"};
    put_file("m22.wav", noise_wave(6615, 22050));  // 300 ms, resampled while it streams
    put_file("m44.wav", noise_wave(13230, 44100));
    if (tool_available("oggenc")) {
        write_file("tone.wav", noise_wave(20000, 48000));
        // The Ogg case runs only where the encoder exists; a nonzero exit status fails the test at
        // once.
        ASSERT_EQ(std::system("oggenc -Q -o m.ogg tone.wav"), 0);
        files.push_back("m.ogg");
    }
    std::vector<int> starts;
    int ms = 0;
    for (const std::string& name : files) {
        // Each track starts where the virtual clock stands, 500 ms after the one before.
        starts.push_back(ms);
        EXPECT_EQ(PlayMusicFile(name.c_str(), PlayMode::once), 0) << name;
        EXPECT_EQ(IsMusicPlaying(), 1) << name;
        EXPECT_EQ(current_music_path(), name);
        // Every track is shorter than this wait (6615 frames at 22050 Hz and 13230 at 44100 Hz are
        // 300 ms, 20000 at 48000 Hz about 417 ms), so each has ended by the next check.
        SleepMs(500);
        ms += 500;
        EXPECT_EQ(IsMusicPlaying(), 0) << name;  // played once, to its end
        EXPECT_EQ(current_music_path(), "") << name;
    }
    const std::vector<int16_t> mix = mixed();
    for (size_t k = 0; k < files.size(); ++k) {
        const Pcm whole = decoded(read_file(files[k]));
        // The mix holds 441 frames each 10 ms, two samples a frame: a track started at 500 ms
        // begins at 500 * 441 / 10 * 2 = 44100 samples.
        const size_t from = static_cast<size_t>(starts[k]) * 441 / 10 * 2;
        ASSERT_LE(from + whole.samples.size(), mix.size());
        // The decoded samples must appear unchanged from that position, and the sample right after
        // them must be silence, so nothing plays past the track's end.
        EXPECT_TRUE(std::equal(whole.samples.begin(), whole.samples.end(), mix.begin() + from)) << files[k];
        EXPECT_EQ(mix[from + whole.samples.size()], 0) << files[k];
    }
}

TEST_F(MusicSlot, Mode3LoopsWithoutAGap) {
    put_file("loop.wav", noise_wave(2000, 32000));
    const int64_t length = pcm_frames(decoded(read_file("loop.wav")));
    ASSERT_EQ(length, 2757);  // ceil(2000 * 44100 / 32000)
    EXPECT_EQ(PlayMusicFile("loop.wav", PlayMode::loop), 0);
    SleepMs(1000);
    EXPECT_EQ(IsMusicPlaying(), 1);
    EXPECT_EQ(current_music_path(), "loop.wav");
    const std::vector<int16_t> mix = mixed();
    const Pcm once = decoded(read_file("loop.wav"));
    // Over 1000 ms the 2757-frame pass repeats about sixteen times; every sample but the last must
    // equal the single pass taken modulo its length, so each pass follows the last with no silence
    // between.
    for (size_t i = 0; i + 1 < mix.size(); ++i) {
        ASSERT_EQ(mix[i], once.samples[i % once.samples.size()]) << i;
    }
}

TEST_F(MusicSlot, SettingTheVolumeFailsWhileTheSlotIsEmpty) {
    put_file("a.wav", constant_wave(4410, 1000));
    // With no track the call returns -1; after StopMusic the slot is empty again and it fails once
    // more.
    EXPECT_EQ(SetMusicVolume(100), -1);
    ASSERT_EQ(PlayMusicFile("a.wav", PlayMode::loop), 0);
    EXPECT_EQ(SetMusicVolume(100), 0);
    StopMusic();
    EXPECT_EQ(SetMusicVolume(100), -1);
}

TEST_F(MusicSlot, VolumeFadesAndANewTrackStartsAtFullVolume) {
    put_file("a.wav", constant_wave(4410, 1000));
    put_file("b.wav", constant_wave(4410, 2000));
    PlayMusicFile("a.wav", PlayMode::loop);
    SleepMs(100);
    SetMusicVolume(231);  // -6 dB
    SleepMs(100);
    SetMusicVolume(0);
    SleepMs(100);
    EXPECT_EQ(IsMusicPlaying(), 1);
    // Starting b.wav while the volume is 0 must not carry the 0 over: b must sound at its full
    // level of 2000.
    PlayMusicFile("b.wav", PlayMode::loop);
    SleepMs(100);
    StopMusic();
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_EQ(current_music_path(), "");
    SleepMs(100);
    const std::vector<int16_t> mix = mixed();
    // Each 100 ms window holds one level: a at full, a after the -6 dB step (1000 becomes 501),
    // silence at volume 0, b at full, then silence after StopMusic.
    EXPECT_TRUE(all_equal(mix, 0, 100, 1000));
    EXPECT_TRUE(all_equal(mix, 100, 200, 501));
    EXPECT_TRUE(all_equal(mix, 200, 300, 0));
    EXPECT_TRUE(all_equal(mix, 300, 400, 2000));
    EXPECT_TRUE(all_equal(mix, 400, 500, 0));
}

TEST_F(MusicSlot, AFileThatCannotPlayStopsTheOldTrackAndFails) {
    put_file("a.wav", constant_wave(4410, 1000));
    put_file("bad.ogg", "OggS but nothing more");
    // The length is given because the bytes hold zeros; built from the literal alone the string
    // would stop at its first zero byte.
    put_file("bad.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x04\0\x90\x3c", 25));
    for (const char* name : {"bad.ogg", "missing.ogg", "bad.mid"}) {
        // a.wav is restarted before each bad name, so each failure must also stop the track it
        // replaces.
        EXPECT_EQ(PlayMusicFile("a.wav", PlayMode::loop), 0);
        const int result = PlayMusicFile(name, PlayMode::loop);
        SleepMs(200);
        if (result == 0) {
            // A MIDI file is only read as it plays: a broken one plays nothing.
            EXPECT_EQ(IsMusicPlaying(), 0) << name;
        } else {
            EXPECT_EQ(result, -1) << name;
            EXPECT_EQ(IsMusicPlaying(), 0) << name;
        }
    }
    EXPECT_EQ(PlayMusicFile(nullptr, PlayMode::loop), -1);
    const std::vector<int16_t> mix = mixed();
    // All 600 ms are silent: a.wav is replaced at the same virtual instant it starts, so none of
    // its samples reach the mix.
    EXPECT_TRUE(all_equal(mix, 0, 600, 0));
}

// A Standard MIDI File of one track (96 ticks a quarter note).
std::string midi_file(const std::string& track) {
    // A 14-byte header claiming one track, then one MTrk chunk holding the given bytes.
    std::string midi("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    midi += "MTrk";
    // The chunk length is four big-endian bytes with the top two left zero, so tracks must stay
    // under 65536 bytes; an 11-byte track gives 00 00 00 0B.
    midi += std::string("\0\0", 2) + static_cast<char>(track.size() >> 8) + static_cast<char>(track.size() & 255);
    return midi + track;
}

const std::string end_of_track("\x00\xFF\x2F\x00", 4);

// One note (middle C, half a second at the default tempo).
std::string one_note_midi() {
    return midi_file(std::string("\x00\xC0\x00", 3) +      // piano
                     std::string("\x00\x90\x3C\x64", 4) +  // note on
                     std::string("\x60\x80\x3C\x40", 4) +  // 96 ticks later: off
                     end_of_track);
}

TEST(MusicMidiFile, OnlyWholeFilesReachTheSynthesiser) {
    const std::string good = one_note_midi();
    // The note spans 96 ticks, one quarter note, and the default tempo is 500000 us a quarter, so
    // the least duration is 500000 us.
    EXPECT_EQ(midi_least_duration_us(reinterpret_cast<const uint8_t*>(good.data()), good.size()), 500000);
    const std::string fast = midi_file(std::string("\x00\xFF\x51\x03\x03\xD0\x90", 7) +  // 250000 us a beat
                                       std::string("\x60\x90\x3C\x64", 4) + end_of_track);
    // The tempo event halves the quarter note, so the same 96-tick wait lasts 250000 us.
    EXPECT_EQ(midi_least_duration_us(reinterpret_cast<const uint8_t*>(fast.data()), fast.size()), 250000);
    // Each copy of the good file changes one header byte: offset 11 is the low byte of the track
    // count, 12 the high byte of the division and 14 the first letter of the MTrk tag.
    std::string smpte = good;
    smpte[12] = '\xE7';
    std::string two_tracks = good;
    two_tracks[11] = 2;
    std::string other_chunk = good;
    other_chunk[14] = 'X';
    const std::string bad[] = {
        "",
        "MThd",
        good.substr(0, good.size() - 1),
        smpte,
        two_tracks,
        other_chunk,
        midi_file(std::string("\x00\x90\x3C\x64", 4)),                         // no end of track
        midi_file(std::string("\x00\xFF\x51\x02\x07\xA1", 6) + end_of_track),  // tempo of 2 bytes
        midi_file(std::string("\x00\x3C\x64", 3) + end_of_track),              // running status from nothing
        midi_file(std::string("\x00\xF3\x01", 3) + end_of_track),              // a system message
        midi_file(std::string("\x80\x80\x80\x80\x00", 5) + end_of_track),      // a five-byte number
        midi_file(std::string("\x00\xF0\x7F\x01", 4) + end_of_track),          // sysex running past the end
    };
    int i = 0;
    for (const std::string& bytes : bad) {
        // Every entry must be refused; the index in the message names the one that was accepted.
        EXPECT_FALSE(midi_file_well_formed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << i;
        ++i;
    }
}

// Sum of squared left-channel samples between the two times, a measure of how much sound the span
// holds.
double energy(const std::vector<int16_t>& mix, int from_ms, int to_ms) {
    double sum = 0;
    for (int16_t s : SoundFixture::left(mix, from_ms, to_ms)) sum += static_cast<double>(s) * s;
    return sum;
}

TEST_F(MusicSlot, AMidiFileRendersSound) {
    if (find_general_midi_soundfont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    put_file("note.mid", one_note_midi());
    put_file("empty.mid", midi_file(end_of_track));
    ASSERT_EQ(PlayMusicFile("note.mid", PlayMode::once), 0);
    EXPECT_EQ(IsMusicPlaying(), 1);
    SleepMs(400);
    restart_platform();  // as a second run would: the same track renders the same samples
    ASSERT_EQ(PlayMusicFile("note.mid", PlayMode::once), 0);
    SleepMs(400);
    EXPECT_EQ(IsMusicPlaying(), 1);
    // 400 + 4600 ms after the second start the note and its release have ended.
    SleepMs(4600);
    EXPECT_EQ(IsMusicPlaying(), 0);  // played once, its last note died away
    ASSERT_EQ(PlayMusicFile("note.mid", PlayMode::loop), 0);
    SleepMs(2000);
    EXPECT_EQ(IsMusicPlaying(), 1);  // loops
    // A track of no length asked to loop plays once instead of looping on the spot.
    ASSERT_EQ(PlayMusicFile("empty.mid", PlayMode::loop), 0);
    SleepMs(5000);
    EXPECT_EQ(IsMusicPlaying(), 0);
    const std::vector<int16_t> mix = mixed();
    // 400 ms is 17640 samples at 44.1 a millisecond; times 50 squared that is 44100000.
    const double heard = 400.0 * 44.1 * 50 * 50;  // an average level of 50 over 400 ms
    EXPECT_GT(energy(mix, 0, 400), heard);
    // The 400 ms before the restart and the 400 ms after it must match sample for sample.
    EXPECT_EQ(left(mix, 0, 400), left(mix, 400, 800));
    // Between the once-played note's end and the loop's start at 5400 ms nothing sounds.
    EXPECT_EQ(energy(mix, 4400, 5400), 0.0);
    // The loop (from 5400 ms, a note every 500 ms) sounds on after the first pass.
    EXPECT_GT(energy(mix, 6450, 6850), heard);
    // This window is 350 ms rather than 400, so its bar is lowered to 0.8 of the 400 ms level.
    EXPECT_GT(energy(mix, 7000, 7350), heard * 0.8);
}

// A storm: `notes` note-ons at tick 0 (running status), in one track of any length.
std::string midi_storm(size_t notes) {
    // A program change and one note-on with its status byte; each further note leans on running
    // status.
    std::string track = std::string("\x00\xC0\x00", 3) + std::string("\x00\x90\x3C\x64", 4);
    for (size_t k = 1; k < notes; ++k) {
        // Each added note is three bytes: a zero delta, a key cycling through 0 to 127 and a
        // velocity of 0x64.
        track += '\0';
        track += static_cast<char>(k % 128);
        track += '\x64';
    }
    track += end_of_track;
    std::string midi("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    midi += "MTrk";
    // Unlike midi_file the length uses all four bytes: 20000 notes make 7 + 19999 * 3 + 4 = 60008
    // track bytes, and longer storms need the top bytes.
    for (int shift = 24; shift >= 0; shift -= 8) midi += static_cast<char>((track.size() >> shift) & 255);
    return midi + track;
}

TEST(MusicMidiFile, AStormOfNotesIsBoundedInEachRender) {
    // A storm of exactly kMaxMidiFileEvents notes is refused by the check and makes the duration
    // query return kMidiTooManyEvents; ten fewer notes pass.
    const std::string too_many = midi_storm(kMaxMidiFileEvents);
    EXPECT_FALSE(midi_file_well_formed(reinterpret_cast<const uint8_t*>(too_many.data()), too_many.size()));
    EXPECT_EQ(midi_least_duration_us(reinterpret_cast<const uint8_t*>(too_many.data()), too_many.size()),
              kMidiTooManyEvents);
    const std::string most = midi_storm(kMaxMidiFileEvents - 10);
    EXPECT_TRUE(midi_file_well_formed(reinterpret_cast<const uint8_t*>(most.data()), most.size()));

    if (find_general_midi_soundfont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    const std::string storm = midi_storm(20000);
    MidiTrack* track = midi_open(reinterpret_cast<const uint8_t*>(storm.data()), storm.size(), false);
    ASSERT_NE(track, nullptr);
    // 441 stereo frames are 10 ms of output.
    std::vector<int16_t> out(2 * 441);
    int passed = 0;
    for (int render = 0; render < 20; ++render) {
        EXPECT_EQ(midi_render(track, out.data(), 441), 441);
        // All 20000 note-ons fall on tick 0, yet no single render may pass more than the
        // per-render cap.
        EXPECT_LE(midi_events_passed(track), kMaxMidiEventsPerRender) << render;
        passed += midi_events_passed(track);
    }
    EXPECT_GT(passed, 0);
    // Since every note is due at once, at least all but one render's worth must be dropped.
    EXPECT_GE(midi_events_dropped(track), 20000 - kMaxMidiEventsPerRender);
    midi_close(track);

    // a tune as written passes whole
    const std::string tune = one_note_midi();
    track = midi_open(reinterpret_cast<const uint8_t*>(tune.data()), tune.size(), false);
    ASSERT_NE(track, nullptr);
    // One hundred 10 ms renders cover one second, past the half-second note, and nothing of an
    // ordinary tune may be dropped.
    for (int render = 0; render < 100; ++render) midi_render(track, out.data(), 441);
    EXPECT_EQ(midi_events_dropped(track), 0);
    midi_close(track);
}

}  // namespace
