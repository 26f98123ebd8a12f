// Helpers for the scene tests: solid pictures written as BMP files, a clean
// scene with every story picture released, a screen to draw into, and one
// story tick at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "story/engine/scene_records.h"
#include "story/engine/story_pictures.h"
#include "story/view/star_effect.h"
#include "story/view/story_frame.h"
#include "story/engine/scene_reset.h"
#include "tests/story/story_test_support.h"
#include "tests/support/scratch_folder.h"
#include "story/engine/story_state.h"

namespace scene_test {

// A 24-bit BMP whose pixel (x, y) has the colour 0xRRGGBB given by `colour`.
inline std::string bmp_picture(int width, int height, const std::function<uint32_t(int, int)>& colour) {
    const int row = (width * 3 + 3) / 4 * 4;
    const uint32_t data_size = static_cast<uint32_t>(row * height);
    std::string out;
    auto u16 = [&](uint32_t v) {
        out += static_cast<char>(v & 255);
        out += static_cast<char>((v >> 8) & 255);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out += "BM";
    u32(54 + data_size);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(24);
    u32(0);
    u32(data_size);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = height - 1; y >= 0; --y) {  // bottom-up rows
        std::string line(static_cast<size_t>(row), '\0');
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            line[static_cast<size_t>(3 * x)] = static_cast<char>(c & 255);
            line[static_cast<size_t>(3 * x + 1)] = static_cast<char>((c >> 8) & 255);
            line[static_cast<size_t>(3 * x + 2)] = static_cast<char>((c >> 16) & 255);
        }
        out += line;
    }
    return out;
}

inline std::string solid_picture(int width, int height, uint32_t rgb) {
    return bmp_picture(width, height, [rgb](int, int) { return rgb; });
}

// Releases every picture the story holds and empties the scene records.
inline void release_scene_pictures() {
    for (CharacterSlot& slot : story_state.character_slots) {
        release_story_picture(slot.picture);
        release_story_picture(slot.next_picture);
        slot = CharacterSlot{};
    }
    release_story_picture(story_state.story_background.bg_picture);
    release_story_picture(story_state.story_background.window_picture);
    story_state.story_background = StoryBackground{};
    for (ForegroundPicture& p : story_state.foreground_pictures) {
        release_story_picture(p.picture);
        p = ForegroundPicture{};
    }
    story_state.character_anime = CharacterAnime{};
    release_story_picture(story_state.star_effect.star_small);
    release_story_picture(story_state.star_effect.star_medium);
    release_story_picture(story_state.star_effect.star_large);
    release_story_picture(story_state.star_effect.star_trail);
    story_state.star_effect = StarEffect{};
    release_story_picture(story_state.story_presentation.choice_plate);
    release_story_picture(story_state.story_presentation.wait_icon_a);
    release_story_picture(story_state.story_presentation.wait_icon_b);
    story_state.screen_effects = ScreenEffects{};
    story_state.story_sound.bgm_volume = 255;
}

// One story tick: the scene is drawn, then the interpreter takes its step.
inline void tick() {
    story_test::no_input();
    run_story_frame();
}
inline void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
}

// The screen pixel at (x, y) as 0xRRGGBB (5-6-5 widened).
inline uint32_t pixel(int x, int y) {
    const Surface565& s = test_screen();
    int r = 0, g = 0, b = 0;
    unpack_565(s.pixels[static_cast<size_t>(y) * 800u + static_cast<size_t>(x)], r, g, b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

inline void fill_screen(uint32_t rgb) {
    fill_test_screen(
        pack_565(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 255), static_cast<int>(rgb & 255)));
}

// A clean engine and scene in a scratch working folder, with an 800 x 600
// screen to draw into and black as the colour key of loaded pictures.
class SceneTest : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        saved_screen_ = test_screen();
        set_test_screen(800, 600, 0);
        release_scene_pictures();
        story_test::reset_story_engine();
        story_state.story_presentation.story_tick = 0;
        SetTransparentColour(0, 0, 0);
        SetDrawBrightness(255, 255, 255);
        SetBlendMode(BlendMode::none, 0);
        held_at_start_ = story_pictures_held();
    }

    void TearDown() override {
        release_scene_pictures();
        story_test::reset_story_engine();
        set_test_screen(saved_screen_);
        ScratchFolderTest::TearDown();
    }

    // Pictures the story holds beyond those it held when the test began.
    int32_t pictures_held() const { return story_pictures_held() - held_at_start_; }

private:
    story_test::PlatformDrawGuard draw_guard_;  // colour key and draw settings as before the test
    Surface565 saved_screen_;
    int32_t held_at_start_ = 0;
};

}  // namespace scene_test
