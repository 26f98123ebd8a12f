/*
 * Runs the falling-star effect. Each tick it may spawn a star into the next slot of a ring, then
 * moves every star through phases chosen by its life: flashing pictures from 255 down to 151,
 * flight with a trailing copy of positions from 150 to 51, and trail fading from 50 to 1. Life
 * falls by one in each phase entered, so it serves both as the timer and as the phase selector.
 */
#include "story/view/star_effect.h"

#include <limits>

#include "platform/platform.h"
#include "story/engine/story_pictures.h"
#include "story/engine/story_state.h"

namespace {

// The flashes by life: each range draws its picture once and lowers the life
// by 1; the tests follow one another, so a tick that begins on the lowest
// value of a range also draws the next range's picture.
struct FlashPhase {
    int32_t low;
    int32_t high;
    // A member pointer lets the constexpr table choose which StarEffect picture to draw.
    ImageHandle StarEffect::*picture;
};

constexpr FlashPhase flash_phases[] = {
    {241, 255, &StarEffect::star_small},  {226, 240, &StarEffect::star_medium}, {211, 225, &StarEffect::star_large},
    {196, 210, &StarEffect::star_medium}, {181, 195, &StarEffect::star_small},  {166, 180, &StarEffect::star_medium},
    {151, 165, &StarEffect::star_large},
};

void spawn_star() {
    StarEffect& fx = story_state.star_effect;
    Star& star = fx.stars[fx.star_next];
    if (star.life != 0 || fx.star_spawn_countdown > 0) {
        // The floor keeps the decrement from overflowing a signed int. Since a spawn sets the
        // countdown to 20, spawns come at least 21 ticks apart.
        if (fx.star_spawn_countdown > std::numeric_limits<int32_t>::min()) fx.star_spawn_countdown -= 1;
        return;
    }
    TrailPoint& head = star.trail[0];
    head = TrailPoint{};
    star.life = 255;
    head.x = RandomUpTo(800);
    head.y = RandomUpTo(150) - 50;
    head.dx = -5 - RandomUpTo(2);
    head.dy = 5 + RandomUpTo(2);
    // The ring wraps, and the next spawn waits until that slot's star has died.
    fx.star_next = (fx.star_next + 1) % star_count;
    fx.star_spawn_countdown = 20;
}

void flash(Star& star) {
    const TrailPoint& head = star.trail[0];
    for (const FlashPhase& phase : flash_phases) {
        // For example, life 241 draws star_small and drops to 240, then the next range draws
        // star_medium, ending the tick at 239.
        if (star.life >= phase.low && star.life <= phase.high) {
            SetBlendMode(BlendMode::additive, 255);
            DrawImage(head.x, head.y, story_state.star_effect.*phase.picture, Transparency::keyed);
            SetBlendMode(BlendMode::none, 0);
            star.life -= 1;
        }
    }
}

void fly(Star& star) {
    TrailPoint* trail = star.trail;
    trail[0].x += trail[0].dx;
    trail[0].y += trail[0].dy;
    trail[0].alpha = 192;
    // Copying from the tail toward the head moves each point to its predecessor's old place; a
    // forward pass would copy the head into every point.
    for (int32_t j = trail_length - 2; j >= 0; --j) {
        trail[j + 1].x = trail[j].x;
        trail[j + 1].y = trail[j].y;
        trail[j + 1].alpha = trail[j].alpha - 5;
    }
    star.life -= 1;
}

void fade(Star& star) {
    // Alpha is floored at 0.
    for (TrailPoint& point : star.trail) point.alpha = point.alpha > 5 ? point.alpha - 5 : 0;
    star.life -= 1;
}

// Trail points are drawn only inside -32 < x < 608, -32 <= y < 448.
void draw_trail(const Star& star) {
    for (const TrailPoint& point : star.trail) {
        SetBlendMode(BlendMode::additive, point.alpha);
        if (point.alpha > 0 && point.x > -32 && point.x < 608 && point.y >= -32 && point.y < 448) {
            DrawImage(point.x, point.y, story_state.star_effect.star_trail, Transparency::keyed);
        }
    }
    SetBlendMode(BlendMode::none, 0);
}

}  // namespace

void draw_stars() {
    // Spawning first lets a new star flash on the tick it appears.
    spawn_star();
    for (Star& star : story_state.star_effect.stars) {
        flash(star);
        // These tests read the life the earlier steps left, so 151 flashes and then flies in one
        // tick, and 51 flies and then fades.
        if (star.life >= 51 && star.life <= 150) fly(star);
        if (star.life >= 1 && star.life <= 50) fade(star);
        draw_trail(star);
    }
}
