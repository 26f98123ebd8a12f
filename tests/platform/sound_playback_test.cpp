// Sounds by handle and the one-slot sound player, on the headless platform's
// virtual clock: what is heard (the captured mix), when a sound ends, and the
// events recorded for the state log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pcm_stream.h"
#include "tests/platform/sound_fixture.h"

namespace {

using namespace sound_test;

class SoundPlayback : public SoundFixture {
protected:
    SoundHandle load(const std::string& name, const std::string& bytes) {
        put_file(name, bytes);
        return LoadSoundFile(name.c_str(), 3, -1);
    }
};

TEST_F(SoundPlayback, ThreeBuffersAreUsedInTurn) {
    const SoundHandle h = load("one.wav", constant_wave(44100, 1000));  // one second
    ASSERT_GT(handle_number(h), 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(PlaySound(h, PlayMode::once, 1), 0);
        SleepMs(100);
    }
    SleepMs(1100);
    // Buffers 1, 2, 3 start at 0, 100 and 200 ms; the fourth play restarts
    // buffer 1 at 300 ms, so never more than three sound at once.
    const std::vector<int16_t> mix = mixed();
    ASSERT_EQ(mix.size(), 1500u * 441 / 10 * 2);
    struct Span {
        int from, to, voices;
    } spans[] = {{0, 100, 1},     {100, 200, 2},   {200, 300, 3},  {300, 1100, 3},
                 {1100, 1200, 2}, {1200, 1300, 1}, {1300, 1500, 0}};
    for (const Span& s : spans) {
        EXPECT_TRUE(all_equal(mix, s.from, s.to, 1000 * s.voices)) << s.from << " to " << s.to;
    }
    EXPECT_EQ(IsSoundPlaying(h), 0);
}

// Events are for the state log of the frame they happen in; what a frame's end
// leaves (a run without a state log, the game in a window) is dropped, so a
// long run never collects them.
TEST_F(SoundPlayback, EventsAFrameEndLeavesAreNotKept) {
    const SoundHandle h = load("one.wav", constant_wave(44100, 1000));
    ASSERT_GT(handle_number(h), 0);
    take_sound_events();
    for (int frame = 0; frame < 3; ++frame) {
        PlaySound(h, PlayMode::once, 1);
        StopSound(h);
        PresentFrame();
        EXPECT_EQ(PumpMessages(), 0);
        EXPECT_TRUE(take_sound_events().empty()) << frame;
    }
    PlaySound(h, PlayMode::once, 1);
    EXPECT_EQ(take_sound_events().size(), 1u);
}

TEST_F(SoundPlayback, ALoopPlaysUntilStoppedAndAPlayRestartsFromTheStart) {
    std::vector<int32_t> ramp;
    for (int i = 0; i < 4410; ++i) {
        ramp.push_back(i);
        ramp.push_back(i);
    }
    const SoundHandle h = load("loop.wav", make_wave(ramp, 44100, 2, 16));  // 100 ms
    ASSERT_GT(handle_number(h), 0);
    PlaySound(h, PlayMode::loop, 1);
    SleepMs(1050);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    StopSound(h);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    SleepMs(100);
    PlaySound(h, PlayMode::once, 1);
    SleepMs(50);
    const std::vector<int16_t> mix = mixed();
    const std::vector<int16_t> played = left(mix, 0, 1050);
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], static_cast<int>(i % 4410)) << i;
    EXPECT_TRUE(all_equal(mix, 1050, 1150, 0));
    const std::vector<int16_t> again = left(mix, 1150, 1200);
    for (size_t i = 0; i < again.size(); ++i) ASSERT_EQ(again[i], static_cast<int>(i)) << i;
    EXPECT_EQ(events(), (std::vector<std::string>{"loop.wav loop", "loop.wav stop", "loop.wav play"}));
}

TEST_F(SoundPlayback, IsSoundPlayingTurnsZeroExactlyWhenTheLengthHasPassed) {
    // The clock starts at frame 0; a sound of L frames is over once
    // floor(ms * 44100 / 1000) >= L, i.e. after ceil(L / 44.1) ms.
    struct Case {
        int frames;
        int ms;
    } cases[] = {{44100, 1000}, {4410, 100}, {1000, 23}, {45, 2}, {44, 1}, {1, 1}};
    for (const Case& c : cases) {
        restart_platform();
        const SoundHandle h = load("s.wav", constant_wave(c.frames, 100));
        ASSERT_GT(handle_number(h), 0);
        PlaySound(h, PlayMode::once, 1);
        EXPECT_EQ(IsSoundPlaying(h), 1) << c.frames;
        SleepMs(c.ms - 1);
        EXPECT_EQ(IsSoundPlaying(h), 1) << c.frames;
        SleepMs(1);
        EXPECT_EQ(IsSoundPlaying(h), 0) << c.frames;
    }
}

TEST_F(SoundPlayback, PlayAndWaitMovesTheVirtualClockByTheLength) {
    const SoundHandle h = load("w.wav", constant_wave(1000, 100));
    const int32_t before = GetTickMs();
    EXPECT_EQ(PlaySound(h, PlayMode::wait, 1), 0);
    EXPECT_EQ(GetTickMs() - before, 23);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(events(), std::vector<std::string>{"w.wav play"});
}

TEST_F(SoundPlayback, VolumeStepsAreDecibelsAndApplyWhilePlaying) {
    const SoundHandle h = load("v.wav", constant_wave(4410, 1000));
    PlaySound(h, PlayMode::loop, 1);
    SleepMs(100);
    SetSoundVolume(231, h);  // 24 steps of 0.25 dB: -6 dB, half the amplitude
    SleepMs(100);
    SetSoundVolume(0, h);  // silent, still playing and keeping time
    SleepMs(100);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    SetSoundVolume(999, h);  // clamped to 255
    SleepMs(100);
    const std::vector<int16_t> mix = mixed();
    EXPECT_TRUE(all_equal(mix, 0, 100, 1000));
    EXPECT_TRUE(all_equal(mix, 100, 200, 501));
    EXPECT_TRUE(all_equal(mix, 200, 300, 0));
    EXPECT_TRUE(all_equal(mix, 300, 400, 1000));
    EXPECT_EQ(events(),
              (std::vector<std::string>{"v.wav loop", "v.wav volume 231", "v.wav volume 0", "v.wav volume 255"}));
}

TEST_F(SoundPlayback, FailedLoadsGiveMinusOneAndBadHandlesDoNothing) {
    put_file("empty.ogg", "");
    put_file("text.ogg", "this is not a sound at all");
    put_file("short.wav", constant_wave(100, 5).substr(0, 30));
    put_file("tune.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14));
    for (const char* name : {"missing.ogg", "empty.ogg", "text.ogg", "short.wav", "tune.mid", ""}) {
        EXPECT_EQ(LoadSoundFile(name, 3, -1), SoundHandle::none) << name;
    }
    EXPECT_EQ(LoadSoundFile(nullptr, 3, -1), SoundHandle::none);
    for (int number : {-1, 0, 1, 9999}) {
        const SoundHandle handle{number};
        EXPECT_EQ(PlaySound(handle, PlayMode::once, 1), -1) << number;
        EXPECT_EQ(PlaySound(handle, PlayMode::wait, 1), -1) << number;
        EXPECT_EQ(StopSound(handle), -1) << number;
        EXPECT_EQ(IsSoundPlaying(handle), 0) << number;
        EXPECT_EQ(SetSoundVolume(0, handle), -1) << number;
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(SoundPlayback, TheOneSlotPlayerStopsAndReplacesItsSound) {
    put_file("a.wav", constant_wave(4410, 1000));
    put_file("b.wav", constant_wave(2205, 3000));
    const SoundHandle kept = load("k.wav", constant_wave(44100, 10));
    PlaySound(kept, PlayMode::loop, 1);
    EXPECT_EQ(PlaySoundFile("a.wav", PlayMode::loop), 0);
    SleepMs(150);
    EXPECT_EQ(PlaySoundFile("b.wav", PlayMode::once), 0);  // stops "a.wav"
    SleepMs(100);
    EXPECT_EQ(PlaySoundFile("missing.wav", PlayMode::once), -1);  // stops "b.wav", plays nothing
    SleepMs(10);
    const std::vector<int16_t> mix = mixed();
    EXPECT_TRUE(all_equal(mix, 0, 150, 1010));  // "a.wav" loops past its 100 ms
    EXPECT_TRUE(all_equal(mix, 150, 200, 3010));
    EXPECT_TRUE(all_equal(mix, 200, 260, 10));  // a sound by handle is not the slot's
    EXPECT_EQ(IsSoundPlaying(kept), 1);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"k.wav loop", "a.wav loop", "a.wav stop", "b.wav play", "b.wav stop"}));
}

TEST_F(SoundPlayback, APushedStreamPlaysOnTheSameClock) {
    ASSERT_TRUE(pcm_stream_open(44100));
    std::vector<int16_t> block(4410 * 2, 700);
    EXPECT_EQ(pcm_stream_push(block.data(), 4410), 4410u);
    EXPECT_EQ(pcm_stream_queued_frames(), 4410u);
    SleepMs(50);
    EXPECT_EQ(pcm_stream_played_frames(), 2205);
    SleepMs(100);
    EXPECT_EQ(pcm_stream_played_frames(), 4410);  // ran dry: silence, still open
    EXPECT_EQ(pcm_stream_push(block.data(), 4410), 4410u);
    SleepMs(100);
    pcm_stream_close();
    EXPECT_EQ(pcm_stream_push(block.data(), 10), 0u);
    const std::vector<int16_t> mix = mixed();
    EXPECT_TRUE(all_equal(mix, 0, 100, 700));
    EXPECT_TRUE(all_equal(mix, 100, 150, 0));
    EXPECT_TRUE(all_equal(mix, 150, 250, 700));
    EXPECT_EQ(audio_clock_frames(), 250 * 441 / 10);
}

}  // namespace
