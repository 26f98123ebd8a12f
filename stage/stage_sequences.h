// The stage's own sequences: ready/go, stage clear, stage advance, game over,
// and the frame-time overlay of the stage-advance frame. Each sequence steps
// by a phase number; 255 means done.
#pragma once

#include <cstdint>

// The ready/go wipe over the story's last picture: the wipes close, "ready"
// drops in, waits and drops out, the wipes open over "go".
enum class ReadyPhase : int32_t {
    start = 0,
    wipes_close = 1,
    ready_drops_in = 2,
    ready_waits = 3,
    ready_drops_out = 4,
    wipes_open = 5,
    done = 255,
};

struct ReadySequence {
    ReadyPhase phase = ReadyPhase::start;
    int32_t wipe_left_x = 0;
    int32_t wipe_right_x = 0;
    int32_t ready_y = 0;
    int32_t wait = 0;
};

// The stage-clear sequence: "clear" drops in and waits, the wipes close, the
// closed wipes fade to black.
enum class ClearPhase : int32_t {
    start = 0,
    clear_drops_in = 1,
    clear_waits = 2,
    wipes_close = 3,
    wipes_fade = 4,
    done = 255,
};

struct ClearSequence {
    ClearPhase phase = ClearPhase::start;
    int32_t wipe_left_x = 0;
    int32_t wipe_right_x = 0;
    int32_t clear_y = 0;
    int32_t alpha = 0;
    int32_t wait = 0;
};

enum ResultSelection : int32_t { result_retry = 0, result_title = 1 };

// The game-over screen's set-up is done on its first visit of the run only.
enum class ResultPhase : int32_t { never_shown = 0, shown = 1 };

// Shared by the game-over screen (mode 3) and the stage advance (mode 4).
struct ResultScreen {
    ResultPhase phase = ResultPhase::never_shown;
    int32_t selection = 0;  // 0 retry, 1 title
    int32_t scene = 0;      // the story scene to enter next
    int32_t cursor_x = 0, cursor_y = 0;
    int32_t alpha = 0;
};

// While ready_active is 1, once per stage frame: one step, then its drawing.
// The whole sequence lasts 92 frames, during which nothing on the field moves.
void step_ready_sequence(ReadySequence& sequence);
void draw_ready_sequence(const ReadySequence& sequence);

// While clear_active is 1, once per stage frame: one step, then its drawing.
// It lasts 105 frames and ends by switching to the stage advance (mode 4).
void step_clear_sequence(ClearSequence& sequence);
void draw_clear_sequence(const ClearSequence& sequence);

// Game mode 3, every frame, on the shell's result_screen: the cursor moves
// and the choice between retrying the lost stage through its story scene and
// the title.
void update_game_over();
void draw_game_over();

// Game mode 4, one frame: the next stage number, the progress saved and the
// next story scene started (scene 10 once the result scene is 3 or more).
void advance_stage();

// Frame times of the calls of draw_debug_overlay: a ring of 60 entries whose
// average is shown, refreshed once every 60 frames.
struct FrameTimeRing {
    int32_t entries[60] = {};
    int32_t last_tick = 0;
    int32_t shown = 0;  // 0: nothing is drawn
};

// Stores now_ms minus the previous call's time at frame mod 60; at the 60th
// entry the average becomes the shown value. Returns the shown value.
int32_t record_frame_time(FrameTimeRing& ring, int32_t now_ms, int32_t frame);

// Drawn in the stage-advance frame: frames per second, the frame time, the
// player's world position and cell, once a value has been measured.
void draw_debug_overlay();
