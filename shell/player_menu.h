// The player's menu: F1 opens it over any screen, and the game pauses under
// it (no frame of the game's modes runs: the fade does not step, the story
// does not tick), while the frame loop goes on presenting and pacing and the
// sounds go on playing. It sets the port's own settings through the platform:
// the master, music and effects volumes, the reader's auto-advance speed,
// fullscreen, the window scale and the filter, and the key bindings; and it
// shows the controls. Up and Down choose an item, Left and Right change it, Z,
// Enter or Space enter a page or confirm, X goes back, F1 closes; the
// settings are kept (the windowed game writes its settings file) when it
// closes. The joypad works through the key table as everywhere.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The items of the menu's list, top to bottom (the state log's
// port_menu.item counts them from 0).
enum PlayerMenuItem : int {
    menu_master_volume,
    menu_music_volume,
    menu_effects_volume,
    menu_auto_advance,
    menu_fullscreen,
    menu_window_scale,
    menu_filter,
    menu_keys,
    menu_controls,
    menu_close,
    menu_item_count
};

// The pages: the list, the keys (one row per game key, then "reset" and
// "back"), the controls.
enum PlayerMenuPage : int { page_list, page_keys, page_controls };

struct PlayerMenu {
    bool open = false;
    int item = menu_master_volume;  // the item chosen in the list
    int page = page_list;
    int key_row = 0;               // the row chosen on the keys page
    bool waiting_for_key = false;  // the next key pressed is bound to the row's game key
    int held_key = 0;              // a key just bound: the menu waits for its release
    uint8_t physical_keys[256] = {};
    // the frame the menu lies over, its fonts, and the draw settings it found
    ImageHandle backdrop = ImageHandle::unset;
    FontHandle title_font = FontHandle::unset;
    FontHandle item_font = FontHandle::unset;
    FontHandle small_font = FontHandle::unset;
};

extern PlayerMenu player_menu;

// Rows of the keys page after the game's keys.
int key_page_rows();

// Once a frame, after the input is read and before the game's frame: opens,
// runs and draws the menu. True when the menu took the frame (the caller then
// only presents and paces it); false when the game's frame runs as ever.
bool run_player_menu_frame();
