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

constexpr int32_t roulette_slot_count = 6;

// The numbers are fixed: the headless runner's state log prints them.
enum class RoulettePhase : int32_t { start = 0, spinning = 1, slowing = 2, showing_result = 3, done = 255 };

struct Roulette {
    int32_t kind = 0;  // kind of the captor; chooses the voices
    RoulettePhase phase = RoulettePhase::start;
    int32_t x = 0, y = 0;  // the player's screen anchor when it started
    int32_t slot = 0;      // highlighted slot 0..5
    int32_t tick = 0;
    int32_t interval = 0;
    bool visible = false;
};

// From the captor's update when its wind-up ends. Only for a captured player
// (false otherwise): the player moves to the centre of its cell and enters
// the roulette state, and the roulette begins.
bool start_roulette(int32_t captor_slot);

// Once per frame while the player is in the roulette state: roulette_running
// or the outcome (slot mod 3). The action key is read only while it spins, so
// a press in the frame of its start or of its first step does nothing; after
// the press the highlight makes four more steps, then blinks for 31 frames.
int32_t step_roulette();

// Applies an outcome to the player and the captor, then discards the roulette.
void apply_roulette_outcome(int32_t outcome);

void discard_roulette();

// Drawn by the stage frame while a roulette exists: the board with its six
// slots, and the highlight while visible.
void draw_roulette();

// Screen y of the board's top-left corner for a roulette started at anchor y:
// above the player on the lower half of the screen, below it otherwise.
int32_t roulette_board_y(int32_t anchor_y);
// The image_table slot of a roulette slot's mark (escape, smoke, defeat).
int32_t roulette_slot_image(int32_t slot);
