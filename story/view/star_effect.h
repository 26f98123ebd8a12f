// Falling stars: up to 30 at once, each flashing where it appears, then flying
// down to the left with a trail of 50 points that fades out.
#pragma once

#include <cstdint>

struct TrailPoint {
    int32_t x;  // top-left of the drawn picture
    int32_t y;
    int32_t dx;  // head velocity (point 0 only)
    int32_t dy;
    int32_t alpha;  // 0..255; may fall below 0 along the tail, which is then not drawn
    int32_t spare;
};

constexpr int32_t trail_length = 50;

struct Star {
    int32_t life;                    // 0 free; 255 when it appears, then counts down
    TrailPoint trail[trail_length];  // point 0 is the head
};

constexpr int32_t star_count = 30;

struct StarEffect {
    Star stars[star_count];        // used as a ring
    int32_t star_next;             // ring index of the next star to appear
    int32_t star_spawn_countdown;  // ticks until the next star may appear
    int32_t star_small;            // the flash pictures and the trail picture
    int32_t star_medium;
    int32_t star_large;
    int32_t star_trail;
};

extern StarEffect star_effect;

// One tick of the stars: maybe a new star, then every star's flash, flight,
// fade and trail.
void draw_stars();

// Every star free and the ring at its start ("star_off").
void clear_stars();

// (Re)loads the four star pictures with the colour key in force.
void load_star_pictures();
