/*
 * Runs the gallery screen. Each frame, update_gallery finds which fixed box holds the mouse and
 * keeps that element highlighted. A left-button release, Z or Space then acts on the highlighted
 * element: a page button swaps the page picture, back returns to the title, and an entry starts
 * its story scene. draw_gallery draws the page picture and then the highlight over it.
 * load_gallery must run first so the pictures exist.
 */
#include "screens/gallery.h"

#include "platform/platform.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "story/engine/story_start.h"

namespace {

// Boxes are inclusive at both ends, so an entry spanning 451 to 569 is 119 pixels wide. Slot 0's
// box has x1 above x2 and so can never match.
struct Element {
    int32_t x1, x2, y1, y2;  // mouse box, inclusive
    int32_t draw_x, draw_y;  // top-left of its highlight
};

// Index 0 is unused. Entry columns run right to left, entries top to bottom;
// the leftmost column's frames sit 30 pixels below the tops of their boxes.
constexpr Element elements[gallery_last_element + 1] = {
    {0, -1, 0, -1, 0, 0},           {621, 669, 11, 109, 620, 10},  // 1: page 1
    {571, 619, 11, 109, 570, 10},                                  // 2: page 2
    {521, 569, 11, 109, 520, 10},                                  // 3: page 3
    {621, 669, 491, 589, 620, 490},                                // 4: back
    {451, 569, 131, 219, 450, 130},                                // 5..8: entries 1..4
    {451, 569, 231, 319, 450, 230}, {451, 569, 331, 419, 450, 330}, {451, 569, 431, 519, 450, 430},
    {321, 439, 61, 149, 320, 60},  // 9..13: entries 5..9
    {321, 439, 161, 249, 320, 160}, {321, 439, 261, 349, 320, 260}, {321, 439, 361, 449, 320, 360},
    {321, 439, 461, 549, 320, 460}, {191, 309, 61, 149, 190, 60},  // 14..18: entries 10..14
    {191, 309, 161, 249, 190, 160}, {191, 309, 261, 349, 190, 260}, {191, 309, 361, 449, 190, 360},
    {191, 309, 461, 549, 190, 460}, {61, 179, 61, 149, 60, 90},  // 19..22: entries 15..18
    {61, 179, 161, 249, 60, 190},   {61, 179, 261, 349, 60, 290},   {61, 179, 361, 449, 60, 390},
};

constexpr int32_t element_back = 4;
constexpr int32_t entries_per_page = 18;

const char* const page_files[3] = {"adv\\bg\\gly01.jpg", "adv\\bg\\gly02.jpg", "adv\\bg\\gly03.jpg"};
const char* const button_files[4] = {"adv\\bar\\mov.png", "adv\\bar\\adv.png", "adv\\bar\\pic.png",
                                     "adv\\bar\\back.png"};

// The first element whose box holds the position, 0 when none does.
int32_t element_at(int32_t x, int32_t y) {
    // Starts at 1, which skips the unused slot 0.
    for (int32_t k = 1; k <= gallery_last_element; ++k) {
        const Element& e = elements[k];
        if (x >= e.x1 && x <= e.x2 && y >= e.y1 && y <= e.y2) return k;
    }
    return 0;
}

void free_picture(ImageHandle& handle) {
    if (handle != ImageHandle::none) FreeImage(handle, 0);
    handle = ImageHandle::none;
}

void show_page(GalleryState& state, int32_t page) {
    state.page = page;
    // Frees the old page picture before loading. The page must be 1..3 because it indexes
    // page_files directly.
    free_picture(state.page_picture);
    state.page_picture = LoadImageFile(page_files[page - 1], 0);
}

void choose_element(GalleryState& state, int32_t element) {
    if (element >= 1 && element <= 3) {
        show_page(state, element);
    } else if (element == element_back) {
        // Resets to page 1 so the next visit opens on that page.
        show_page(state, 1);
        change_mode(mode_title);
    } else if (element >= gallery_first_entry && element <= gallery_last_element) {
        // Any page other than 1 or 2 counts as 3. The scene number is the entry's position on the
        // page plus 18 per earlier page: element 5 on page 2 gives 1 + 18 = 19, and element 22 on
        // page 3 gives 18 + 36 = 54. start_story receives the scene negated.
        const int32_t page = (state.page == 1 || state.page == 2) ? state.page : 3;
        const int32_t scene = (element - 4) + entries_per_page * (page - 1);
        start_story(-scene);
        change_mode(mode_story);
    }
}

}  // namespace

void load_gallery(GalleryState& state) {
    state.page = 1;
    state.hover_item = gallery_first_entry;
    state.left_was_down = 0;
    // Each handle is freed before it is reloaded, so calling this again releases the pictures from
    // the previous load.
    free_picture(state.page_picture);
    state.page_picture = LoadImageFile(page_files[0], 0);
    for (int k = 0; k < 4; ++k) {
        free_picture(state.button_pictures[k]);
        state.button_pictures[k] = LoadImageFile(button_files[k], 0);
    }
    free_picture(state.entry_frame);
    state.entry_frame = LoadImageFile("adv\\bar\\gly_sl.png", 0);
}

void update_gallery(GalleryState& state) {
    int x = 0, y = 0;
    GetMousePosition(&x, &y);
    state.mouse_x = x;
    state.mouse_y = y;
    // Outside every box the highlight stays where it was, so a release there still chooses the
    // last element touched.
    if (const int32_t element = element_at(x, y); element != 0) state.hover_item = element;

    state.left_down = (GetMouseButtons() & 1) ? 1 : 0;

    // A release counts wherever the mouse is: it chooses the element highlighted last.
    const bool released = state.left_was_down == 1 && state.left_down == 0;
    if (released || key_pressed(scan_z) || key_pressed(scan_space)) choose_element(state, state.hover_item);
    // Stored after acting, so a release is seen in one frame only.
    state.left_was_down = state.left_down;
}

void draw_gallery(const GalleryState& state) {
    DrawImage(0, 0, state.page_picture, Transparency::opaque);
    const int32_t k = state.hover_item;
    if (k < 1 || k > gallery_last_element) return;
    // Elements 1..4 each have their own picture at index k-1, while every entry shares the one
    // frame picture.
    const ImageHandle picture = k < gallery_first_entry ? state.button_pictures[k - 1] : state.entry_frame;
    DrawImage(elements[k].draw_x, elements[k].draw_y, picture, Transparency::keyed);
}
