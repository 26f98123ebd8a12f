// The scene drawing: the layer order, the falling stars with their flashes,
// flight, trail window and lifetime, the rain, and a scene reset that releases
// what the previous scene showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/random.h"
#include "story/engine/scene_records.h"
#include "story/engine/story_pictures.h"
#include "story/engine/story_start.h"
#include "story/view/rain_effect.h"
#include "story/view/star_effect.h"
#include "tests/story/scene_test_support.h"
#include "story/engine/story_state.h"

namespace {

using namespace scene_test;
using story_test::kana;
using story_test::set_script;

class StorySceneDrawing : public SceneTest {};

TEST_F(StorySceneDrawing, LayersGoBackgroundFreePicturesStarsSlotsFrontPicturesWindow) {
    put_file("adv/bg.bmp", solid_picture(800, 600, 0xFF0000));
    put_file("adv/green.bmp", solid_picture(100, 100, 0x00FF00));
    put_file("adv/slot.bmp", solid_picture(100, 100, 0xFF00FF));
    put_file("adv/yellow.bmp", solid_picture(100, 100, 0xFFFF00));
    put_file("adv/window.bmp", solid_picture(800, 60, 0xFFFFFF));
    put_file("adv/star.bmp", solid_picture(20, 20, 0x0000FF));
    // Free picture 4 behind the slots, 5 in front; the slot over both.
    set_script(
        "@@lb bg.bmp;@@fgc 4 0 green.bmp;@@fdr 4 100 100 100 0 0 255 1 0 @@fgc 5 0 yellow.bmp;"
        "@@fdr 5 200 200 100 0 0 255 1 0 @@l_face window.bmp;@@lc_bc slot.bmp;160;160;@@cw_bc 1;" +
        kana(100));
    tick();
    story_state.star_effect.star_small = load_story_picture("adv\\star.bmp");
    story_state.star_effect.star_spawn_countdown = 1000;  // no star but the one placed here
    story_state.star_effect.stars[0].life = 255;
    story_state.star_effect.stars[0].trail[0].x = 150;
    story_state.star_effect.stars[0].trail[0].y = 150;
    story_state.screen_effects.star_active = true;
    tick();
    EXPECT_EQ(pixel(50, 50), 0xFF0000u);    // background
    EXPECT_EQ(pixel(120, 120), 0x00FF00u);  // free picture 4 over it
    EXPECT_EQ(pixel(155, 155), 0x00FFFFu);  // the star's flash added over picture 4
    EXPECT_EQ(pixel(165, 165), 0xFF00FFu);  // the slot over the star
    EXPECT_EQ(pixel(250, 250), 0xFFFF00u);  // free picture 5 over the slot
    EXPECT_EQ(pixel(280, 540), 0xFFFFFFu);  // the window over everything
    EXPECT_EQ(pixel(280, 539), 0xFF0000u);
}

TEST_F(StorySceneDrawing, AStarFlashesFor99TicksFliesTo198AndIsFreeAfter247) {
    seed_random(7);
    story_state.screen_effects.star_active = true;
    std::vector<int> life;  // star 0 after each tick
    for (int t = 1; t <= 250; ++t) {
        draw_stars();
        life.push_back(story_state.star_effect.stars[0].life);
        if (t == 1) {
            EXPECT_EQ(story_state.star_effect.star_next, 1);
        } else if (t == 21) {
            EXPECT_EQ(story_state.star_effect.stars[1].life, 0) << "20 ticks after a star, none yet";
        } else if (t == 22) {
            EXPECT_EQ(story_state.star_effect.stars[1].life, 254) << "the next star on the 21st";
        }
    }
    EXPECT_EQ(life[0], 254);
    EXPECT_EQ(life[97], 151);  // 98 ticks of flashes: six of them lower the life by 2
    EXPECT_EQ(life[98], 149);  // tick 99: the last flash and the first flight step
    EXPECT_EQ(life[197], 49);  // tick 198: the last flight step and the first fade step
    EXPECT_EQ(life[245], 1);
    EXPECT_EQ(life[246], 0);  // free 247 ticks after it appeared
    EXPECT_EQ(life[249], 0);
    // Ticks 99..198 moved the head 100 times; the trail took its old places.
    const Star& star = story_state.star_effect.stars[0];
    const TrailPoint& head = star.trail[0];
    EXPECT_GE(head.dx, -7);
    EXPECT_LE(head.dx, -5);
    EXPECT_GE(head.dy, 5);
    EXPECT_LE(head.dy, 7);
    EXPECT_EQ(star.trail[1].x, head.x);
    EXPECT_EQ(star.trail[1].y, head.y);
    EXPECT_EQ(star.trail[49].x, head.x - 48 * head.dx);
    for (const TrailPoint& p : star.trail) EXPECT_EQ(p.alpha, 0);
}

TEST_F(StorySceneDrawing, TrailPointsOutsideTheirWindowAreNotDrawnButFlashesAre) {
    put_file("adv/trail.bmp", solid_picture(40, 40, 0xFFFFFF));
    put_file("adv/flash.bmp", solid_picture(20, 20, 0xFFFFFF));
    story_state.star_effect.star_trail = load_story_picture("adv\\trail.bmp");
    story_state.star_effect.star_small = load_story_picture("adv\\flash.bmp");
    story_state.star_effect.star_spawn_countdown = 1000;
    struct Point {
        int x, y;
        bool drawn;
        int probe_x, probe_y;
    } points[] = {
        {600, 100, true, 601, 101},  {608, 200, false, 609, 201}, {300, 440, true, 301, 441},
        {400, 448, false, 401, 449}, {-31, 300, true, 0, 301},    {-32, 350, false, 0, 360},
        {100, -32, true, 101, 0},    {200, -33, false, 201, 0},
    };
    Star& trail_star = story_state.star_effect.stars[0];  // life 0: only its trail is drawn
    int k = 0;
    for (const Point& p : points) {
        trail_star.trail[k].x = p.x;
        trail_star.trail[k].y = p.y;
        trail_star.trail[k].alpha = 255;
        ++k;
    }
    Star& new_star = story_state.star_effect.stars[1];
    new_star.life = 255;
    new_star.trail[0].x = 700;
    new_star.trail[0].y = 500;
    draw_stars();
    for (const Point& p : points) {
        EXPECT_EQ(pixel(p.probe_x, p.probe_y), p.drawn ? 0xFFFFFFu : 0u) << p.x << "," << p.y;
    }
    EXPECT_EQ(pixel(705, 505), 0xFFFFFFu);  // the flash where the star appeared
}

TEST_F(StorySceneDrawing, RainDrawsThirtyHalfDarkStreaksOnlyWhileItIsOn) {
    put_file("adv/bg.bmp", solid_picture(800, 600, 0xFFFFFF));
    set_script("@@lb bg.bmp;@@rain_on" + kana(2) + "@@rain_off" + kana(20));
    // Pixels of the picture area darkened by streaks: black at 128 over white
    // (or twice where two streaks meet).
    auto darkened = [] {
        int count = 0;
        for (int y = 0; y < 540; ++y) {
            for (int x = 0; x < 800; ++x) {
                const int red = static_cast<int>(pixel(x, y) >> 16);
                if (red == 255) continue;
                EXPECT_GE(red, 50);
                EXPECT_LE(red, 135);
                ++count;
            }
        }
        return count;
    };
    seed_random(3);
    tick();  // "lb" and "rain_on" run after this tick's drawing
    tick();
    const int rain = darkened();
    EXPECT_GT(rain, 30 * 40);  // every streak shows at least 40 of its 201 pixels
    EXPECT_LE(rain, 30 * 201);
    tick();  // still raining; "rain_off" runs after the drawing
    EXPECT_GT(darkened(), 30 * 40);
    tick();
    EXPECT_EQ(darkened(), 0);
}

TEST_F(StorySceneDrawing, ANewSceneReleasesThePicturesOfTheLastButKeepsTheFreePicturesItStillDraws) {
    put_file("adv/firstload0", "s.txt");
    put_file("adv/a.bmp", solid_picture(8, 8, 0xFF0000));
    put_file("adv/b.bmp", solid_picture(8, 8, 0x00FF00));
    put_file("adv/bar/star_o.bmp", solid_picture(4, 4, 0x808080));
    put_file("adv/bar/parts00.png", solid_picture(800, 60, 0x202020));
    for (int i = 0; i < 3; ++i) put_file("adv/f" + std::to_string(i) + ".png", solid_picture(8, 8, 0x0000FF));
    put_file("adv/s.txt",
             "@@lb a.bmp;@@lc_bc a.bmp;0;0;@@lc_fr b.bmp;10;10;@@cw_bc 1;@@or_bc b.bmp;@@or_fr a.bmp;"
             "@@bg_anime f;1;-1;0;@@fgc 2 0 b.bmp;@@fdr 2 50 50 100 0 0 255 1 0 @@fgc 3 0 a.bmp;" +
                 kana(3));
    std::vector<int> held_after_start;
    std::vector<int> held_in_scene;
    for (int scene = 0; scene < 4; ++scene) {
        start_story(0);
        held_after_start.push_back(pictures_held());
        EXPECT_STREQ(story_state.character_slots[0].picture_path, "");
        EXPECT_EQ(story_state.character_slots[0].picture, ImageHandle::unset);
        EXPECT_EQ(story_state.character_slots[5].next_picture, ImageHandle::unset);
        EXPECT_EQ(story_state.story_background.bg_picture, ImageHandle::unset);
        if (scene > 0) {
            EXPECT_EQ(static_cast<int>(story_state.foreground_pictures[2].state), 3);  // still drawn: kept
            EXPECT_GT(handle_number(story_state.foreground_pictures[2].picture), 0);
        }
        ticks(6);  // the cross-fade of slot 0 is under way
        EXPECT_TRUE(story_state.character_slots[0].cross_fading);
        held_in_scene.push_back(pictures_held());
    }
    // The window and trail pictures, and from the second scene on the two free
    // pictures; in the scene also a background frame, slot "bc" cross-fading
    // (two pictures) and slot "fr", whose invisible cross-fade has ended.
    EXPECT_EQ(held_after_start, (std::vector<int>{2, 4, 4, 4}));
    EXPECT_EQ(held_in_scene, (std::vector<int>{8, 8, 8, 8}));
}

}  // namespace
