// The capture roulette: six slots that decide the fate of a captured player
// (escape, smoke, defeat).
#pragma once

#include <cstdint>
#include <optional>

enum RouletteOutcome : int32_t {
    roulette_running = -1,
    outcome_escape = 0,
    outcome_smoke = 1,
    outcome_defeat = 2,
};

struct Roulette {
    int32_t kind = 0;      // kind of the captor; chooses the voices
    int32_t phase = 0;     // 0 start, 1 spinning, 2 slowing, 3 showing the result, 255 done
    int32_t x = 0, y = 0;  // the player's screen anchor when it started
    int32_t slot = 0;      // highlighted slot 0..5
    int32_t tick = 0;
    int32_t interval = 0;
    bool visible = false;
};

// At most one roulette exists, from the end of a captor's wind-up until its
// outcome has been applied.
extern std::optional<Roulette> roulette;

// From the captor's update when its wind-up ends. Only for a captured player
// (false otherwise): the player moves to the centre of its cell and enters
// the roulette state, and the roulette begins.
bool start_roulette(int32_t captor_slot);

// Once per frame while the player is in the roulette state: roulette_running
// or the outcome.
int32_t step_roulette();

// Applies an outcome to the player and the captor, then discards the roulette.
void apply_roulette_outcome(int32_t outcome);

void discard_roulette();

// Drawn by the stage frame while a roulette exists.
void draw_roulette();
