// The script interpreter: one call per story tick walks the script, reveals
// its text two bytes at a time and runs the commands marked by "@@".
#pragma once

#include <cstdint>

// What a command leaves for the rest of its step.
enum class StepKind : int32_t {
    instant = 0,    // further commands may follow, then a character may be revealed
    uses_turn = 1,  // further commands may follow, but no character is revealed
    ends_step = 2,  // no further command runs and no character is revealed
};

// The state of one call of run_script, handed to every command.
struct ScriptStep {
    StepKind kind = StepKind::instant;
    bool fast_forward = false;  // keep performing steps within this call
    bool call_over = false;     // the scene ended: no further step in this call
    int32_t command_start = 0;  // index of the "@@" of the command being run
    int32_t jumps_left = 0;     // label searches this call may still make
    int32_t loads_left = 0;     // script loads ("ls", "re_scr") this call may still make
};

// Work one call may do at most, so that no script (a label that jumps to
// itself, a huge text speed under fast-forward) can hold the game: once spent,
// the call ends and the next tick goes on from where it stopped.
constexpr int32_t max_steps_per_call = 100000;
constexpr int32_t max_command_rounds_per_call = 2000;
constexpr int32_t max_jumps_per_call = 256;
constexpr int32_t max_script_loads_per_call = 16;

// One call: one step, or under fast-forward steps until the page is full, the
// script ends or a command ends the fast-forward.
void run_script();

// True when the reader asked to go on in this tick (a left or pad click).
bool advance_input();
