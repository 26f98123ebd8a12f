/*
 * Runs the title strip. Each frame the mouse picks an item when it lies inside that item's box,
 * Left and Right step the selection (skipping the gallery while it is locked), and Z, Space or the
 * first frame of a left click inside the strip carries out the selected item. update_title_menu
 * keeps the mouse position and press count in TitleMenuState, and draw_title_menu reads the
 * selection back to place the highlight. Carrying out any item first asks for a screen capture;
 * start then fades to black, and the others change mode.
 */
#include "screens/title_menu.h"

#include <cstdint>

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"

namespace {

enum TitleItem : int32_t { item_start = 0, item_gallery = 1, item_ranking = 2, item_quit = 3 };

struct ItemPlace {
    int slot;            // highlight picture
    int draw_x;          // highlight drawn at (draw_x, 350)
    int box_x1, box_x2;  // mouse box, inclusive, y 351..509
};

// Indexed by TitleItem, with x falling as the index rises, so item 0 is rightmost and Left (which
// raises the index) moves leftward on screen.
constexpr ItemPlace item_places[4] = {
    {slot_title_start, 224, 225, 278},
    {slot_title_gallery, 167, 168, 221},
    {slot_title_ranking, 110, 111, 164},
    {slot_title_quit, 53, 54, 107},
};

constexpr int box_y1 = 351, box_y2 = 509;
constexpr int strip_x1 = 54, strip_x2 = 278;

bool in_strip_rows(int y) { return y >= box_y1 && y <= box_y2; }

void play_decision_sound() {
    if (!game.se_muted) PlaySound(sound_handle(sound_ok), PlayMode::once, 1);
}

void carry_out_item(int32_t item) {
    game.capture_screen_request = 1;
    switch (item) {
        case item_start:
            // A second confirm while the fade runs is ignored; step_fade starts the new game once
            // the fade reaches black.
            if (game.fade_out_active == 1) return;
            game.fade_out_active = 1;
            play_decision_sound();
            break;
        case item_gallery:
            if (!game.gallery_unlocked) return;
            play_decision_sound();
            change_mode(mode_gallery);
            break;
        case item_ranking:
            play_decision_sound();
            change_mode(mode_ranking);
            break;
        case item_quit:
            change_mode(mode_quit);
            play_decision_sound();
            break;
        default:
            break;
    }
}

}  // namespace

void update_title_menu(TitleMenuState& state) {
    int mx = 0, my = 0;
    GetMousePosition(&mx, &my);
    state.mouse_x = mx;
    state.mouse_y = my;

    if (in_strip_rows(state.mouse_y)) {
        // The boxes do not overlap, so at most one matches; a gap such as x 223, between gallery
        // (168..221) and start (225..278), leaves the selection as it was.
        for (int item = item_quit; item >= item_start; --item) {
            if (state.mouse_x >= item_places[item].box_x1 && state.mouse_x <= item_places[item].box_x2) {
                state.selected_item = item;
            }
        }
    }

    if (GetMouseButtons() & 1) {
        // Counts held frames so that a click acts only on its first frame (count 1), not on every
        // frame the button stays down; the cap keeps the count from overflowing.
        if (state.mouse_press_frames < INT32_MAX) ++state.mouse_press_frames;
    } else {
        state.mouse_press_frames = 0;
    }

    if (key_pressed(scan_left)) {
        // With the gallery locked, Left from start jumps over it to ranking, and Right from
        // ranking jumps back to start.
        if (state.selected_item == item_start && !game.gallery_unlocked) {
            state.selected_item = item_ranking;
        } else if (state.selected_item < item_quit) {
            ++state.selected_item;
        }
    } else if (key_pressed(scan_right)) {
        if (state.selected_item == item_ranking && !game.gallery_unlocked) {
            state.selected_item = item_start;
        } else if (state.selected_item > item_start) {
            --state.selected_item;
        }
    } else if (key_pressed(scan_z) || key_pressed(scan_space) ||
               (state.mouse_press_frames == 1 && in_strip_rows(state.mouse_y) && state.mouse_x >= strip_x1 &&
                state.mouse_x <= strip_x2)) {
        carry_out_item(state.selected_item);
    }
}

void draw_title_menu(const TitleMenuState& state) {
    DrawImage(0, 0, assets.image_table[slot_title], Transparency::opaque);
    DrawImage(53, 350, assets.image_table[slot_title_menu], Transparency::opaque);
    if (!game.gallery_unlocked) DrawImage(167, 350, assets.image_table[slot_gallery_locked], Transparency::keyed);
    const int32_t item = state.selected_item;
    if (item < item_start || item > item_quit) return;
    // A locked gallery gets no highlight, even when the mouse has selected it.
    if (item == item_gallery && !game.gallery_unlocked) return;
    DrawImage(item_places[item].draw_x, 350, assets.image_table[item_places[item].slot], Transparency::keyed);
}
