// The options panel over stage play, opened and closed with P. Six items on
// one row: title, resume, retry, and the switches of the enemy voices, the
// sound effects and the stage music. Every confirmed item rewrites the
// settings file.
#pragma once

#include <cstdint>

enum OptionsItem : int32_t {
    options_to_title = 0,
    options_resume = 1,
    options_retry = 2,
    options_enemy_voices = 3,
    options_effects = 4,
    options_music = 5,
};

struct OptionsState {
    int32_t selected_item = 0;  // 0..5; kept when the panel closes and opens again
};

// Every frame while the panel is open: Left and Right move the cursor (no
// wrap), Z or Space carries out the selected item.
void update_options(OptionsState& state);
// The panel in the lower right, the cursor and the three switch marks.
void draw_options(const OptionsState& state);

// The screen x of the cursor (and of an item's switch mark).
int32_t options_item_x(int32_t item);
// The screen y of a switch mark: 559 when the switch is on (muted), else 527.
int32_t options_mark_y(uint8_t flag);
