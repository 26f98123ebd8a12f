/*
 * Runs the settings menu, whose whole state lives in the global player_menu. run_player_menu_frame
 * is called once a frame. While the menu is closed it returns false unless F1 was just pressed.
 * Once open, it hands input to exactly one handler per frame, in priority order: the release of a
 * just-bound key, key capture, F1 close, the keys page, the controls page, then the list. It then
 * saves the caller's blend mode and brightness, draws the panel over a captured backdrop, and
 * restores them. Settings go through GetPlayerSetting and SetPlayerSetting, and close_menu keeps
 * them with KeepPlayerSettings.
 */
#include "shell/player_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/shared/game_state.h"

PlayerMenu player_menu;

namespace {

// The panel and its colours: a dark window with a gold rim over the darkened
// frame, readable at 800 x 600.
constexpr int kPanelLeft = 100, kPanelTop = 60, kPanelRight = 700, kPanelBottom = 545;
// List rows start at y 128, 34 apart, so the tenth item sits at 434, above the hint line at 515.
// Keys-page rows start at 118, 21 apart.
constexpr int kListTop = 128, kListStep = 34;
constexpr int kKeysTop = 118, kKeysStep = 21;
// Auto-advance moves in 250 ms steps and is held within 250 to 5000 ms.
constexpr int kAutoStep = 250, kAutoLeast = 250, kAutoMost = 5000;

Colour panel_colour() { return MakeColour(20, 28, 52); }
Colour rim_colour() { return MakeColour(224, 192, 112); }
Colour chosen_colour() { return MakeColour(58, 74, 128); }
Colour text_colour() { return MakeColour(255, 255, 255); }
Colour value_colour() { return MakeColour(255, 236, 170); }
Colour hint_colour() { return MakeColour(170, 184, 220); }
Colour edge_colour() { return MakeColour(8, 10, 20); }

// A key counts when it goes down, and again while held after a short wait.
bool pressed_or_repeated(int code) {
    // The hold count is 1 on the first frame down. Repeats then fire at 12, 15, 18 and so on, so a
    // held key acts every third frame after an eleven-frame wait.
    const int32_t held = game.key_hold_frames[code];
    return held == 1 || (held >= 12 && (held - 12) % 3 == 0);
}

// Space needs no check here, because merge_joypad already turns a Space press into Z.
bool confirmed() { return key_pressed(scan_z) || key_pressed(scan_enter); }

void step_volume(PlayerSetting setting, int direction) {
    // Snaps the stored value to the nearest ten before stepping, then clamps to 0 to 100. For
    // example, 47 becomes 52/10*10 = 50 and then 60 going right, while 43 becomes 40 and then 30
    // going left.
    SetPlayerSetting(setting, std::clamp((GetPlayerSetting(setting) + 5) / 10 * 10 + direction * 10, 0, 100));
}

void step_auto_advance(int direction) {
    const int now = GetPlayerSetting(PlayerSetting::auto_delay_ms);
    // Going up gives the next multiple of 250 strictly above the current value, and going down the
    // one strictly below. For example, 1000 goes to 1250 or to 999/250*250 = 750, and an off-grid
    // 1100 going down lands on 1000.
    int next = direction > 0 ? (now / kAutoStep + 1) * kAutoStep : (now - 1) / kAutoStep * kAutoStep;
    next = std::clamp(next, kAutoLeast, kAutoMost);
    SetPlayerSetting(PlayerSetting::auto_delay_ms, next);
}

// Returns to the list page and drops any pending capture, so a reopened menu is never stuck
// waiting. held_key is cleared only in open_menu.
void close_menu() {
    PlayerMenu& menu = player_menu;
    menu.open = false;
    menu.page = page_list;
    menu.waiting_for_key = false;
    KeepPlayerSettings();
}

// direction is +1 or -1. The two toggles ignore it, and window scale stays within 1 to
// GetLargestWindowScale(). Keys, Controls and Back have no value to change.
void change_item(int direction) {
    switch (player_menu.item) {
        case menu_master_volume:
            step_volume(PlayerSetting::master_volume, direction);
            break;
        case menu_music_volume:
            step_volume(PlayerSetting::music_volume, direction);
            break;
        case menu_effects_volume:
            step_volume(PlayerSetting::effects_volume, direction);
            break;
        case menu_auto_advance:
            step_auto_advance(direction);
            break;
        case menu_fullscreen:
            SetPlayerSetting(PlayerSetting::fullscreen, GetPlayerSetting(PlayerSetting::fullscreen) == 0 ? 1 : 0);
            break;
        case menu_window_scale:
            SetPlayerSetting(
                PlayerSetting::window_scale,
                std::clamp(GetPlayerSetting(PlayerSetting::window_scale) + direction, 1, GetLargestWindowScale()));
            break;
        case menu_filter:
            SetPlayerSetting(PlayerSetting::smooth_filter, GetPlayerSetting(PlayerSetting::smooth_filter) == 0 ? 1 : 0);
            break;
        default:
            break;
    }
}

void run_list() {
    PlayerMenu& menu = player_menu;
    // Adding count-1 before the modulo keeps the index non-negative, so Up from item 0 wraps to
    // menu_close (9).
    if (pressed_or_repeated(scan_up)) menu.item = (menu.item + menu_item_count - 1) % menu_item_count;
    if (pressed_or_repeated(scan_down)) menu.item = (menu.item + 1) % menu_item_count;
    const bool left = pressed_or_repeated(scan_left), right = pressed_or_repeated(scan_right);
    // Left and Right pressed in the same frame cancel out.
    if (left != right) {
        if (menu.item == menu_keys || menu.item == menu_controls) {
            // Only Right enters these pages, and it keeps key_row as it was left. Confirming below
            // starts the keys page at row 0 instead.
            if (right) menu.page = menu.item == menu_keys ? page_keys : page_controls;
        } else {
            change_item(right ? 1 : -1);
        }
    }
    // Navigation and Left/Right have already been applied this frame, so confirm acts on the item
    // chosen after them. Confirm does nothing on the volume, auto-advance and scale items.
    if (confirmed()) {
        switch (menu.item) {
            case menu_fullscreen:
            case menu_filter:
                change_item(1);
                break;
            case menu_keys:
                menu.page = page_keys;
                menu.key_row = 0;
                break;
            case menu_controls:
                menu.page = page_controls;
                break;
            case menu_close:
                close_menu();
                break;
            default:
                break;
        }
    } else if (key_pressed(scan_x)) {
        close_menu();
    }
}

// Waits for the key to bind: the first key that goes down. F1 gives up.
void wait_for_key() {
    // Compares the live keyboard with the snapshot from the previous frame, so only keys that have
    // just gone down count. The lowest such code wins.
    PlayerMenu& menu = player_menu;
    uint8_t now[256];
    PollPhysicalKeyboard(now);
    for (int code = 1; code < 256; ++code) {
        // Code 0 is never scanned.
        if (!now[code] || menu.physical_keys[code]) continue;
        // F1 gives up without binding. Because run_player_menu_frame tests waiting_for_key before
        // its F1 close branch, this press does not also close the menu.
        if (code == scan_f1) {
            menu.waiting_for_key = false;
            break;
        }
        // A non-zero result leaves the menu waiting and lets the loop try other keys that went
        // down in the same frame. On success, held_key makes the next frames wait for that key's
        // release.
        if (SetKeyBinding(GetGameKey(menu.key_row), code) == 0) {
            menu.waiting_for_key = false;
            menu.held_key = code;
            break;
        }
    }
    // The snapshot is refreshed on every call, so a key held across frames is taken at most once.
    std::memcpy(menu.physical_keys, now, sizeof now);
}

void run_keys_page() {
    PlayerMenu& menu = player_menu;
    // The rows are the game keys, then row count for "reset all", then row count+1 for "Back".
    const int rows = key_page_rows();
    if (pressed_or_repeated(scan_up)) menu.key_row = (menu.key_row + rows - 1) % rows;
    if (pressed_or_repeated(scan_down)) menu.key_row = (menu.key_row + 1) % rows;
    if (confirmed()) {
        if (menu.key_row < GetGameKeyCount()) {
            menu.waiting_for_key = true;
            PollPhysicalKeyboard(menu.physical_keys);  // keys down now do not count
        } else if (menu.key_row == GetGameKeyCount()) {
            ResetKeyBindings();
        } else {
            menu.page = page_list;
        }
    } else if (key_pressed(scan_x)) {
        menu.page = page_list;
    }
}

// ---- drawing ----

void text(int x, int y, const std::string& line, FontHandle font, Colour colour) {
    DrawTextWithFont(x, y, line.c_str(), colour, font, edge_colour());
}

void bar(int top, int height) {
    // Forces opaque drawing so the highlight is solid. It is drawn before the row's text so the
    // text lies on top.
    SetBlendMode(BlendMode::none, 255);
    DrawBox(kPanelLeft + 12, top, kPanelRight - 12, top + height, chosen_colour(), BoxFill::filled);
}

std::string volume_text(int volume) { return std::to_string(volume); }

void draw_volume(int y, int volume) {
    const int x = 420;
    // Ten segments, 18 px apart and 13 px wide. Segment i lights at volume (i+1)*10 or more, so 45
    // lights four.
    for (int i = 0; i < 10; ++i) {
        const bool lit = volume >= (i + 1) * 10;
        DrawBox(x + i * 18, y + 6, x + i * 18 + 13, y + 22, lit ? value_colour() : MakeColour(70, 78, 104),
                BoxFill::filled);
    }
    text(x + 190, y, volume_text(volume), player_menu.item_font, value_colour());
}

std::string seconds_text(int ms) {
    char buffer[32];
    // 2000 gives "2 s", 1500 gives "1.5 s", and 250 gives "0.25 s" through the hundredths branch.
    if (ms % 1000 == 0) {
        std::snprintf(buffer, sizeof buffer, "%d s", ms / 1000);
    } else if (ms % 100 == 0) {
        std::snprintf(buffer, sizeof buffer, "%d.%d s", ms / 1000, ms % 1000 / 100);
    } else {
        std::snprintf(buffer, sizeof buffer, "%d.%02d s", ms / 1000, ms % 1000 / 10);
    }
    return buffer;
}

// Indexed by PlayerMenuItem, so the labels must stay in the enum's order. The size menu_item_count
// ties the two together.
const char* const kItemLabels[menu_item_count] = {
    "Master volume", "Music volume", "Effects volume", "Auto-advance speed", "Fullscreen",
    "Window scale",  "Filter",       "Keys",           "Controls",           "Back to the game",
};

void draw_list() {
    const PlayerMenu& menu = player_menu;
    text(kPanelLeft + 30, kPanelTop + 16, "Settings", menu.title_font, rim_colour());
    for (int i = 0; i < menu_item_count; ++i) {
        const int y = kListTop + i * kListStep;
        if (i == menu.item) bar(y - 2, kListStep - 4);
        text(kPanelLeft + 30, y, kItemLabels[i], menu.item_font, text_colour());
        std::string value;
        // The volume rows draw their own bars and leave value empty. menu_close has no value, so
        // nothing is drawn to its right.
        switch (i) {
            case menu_master_volume:
                draw_volume(y, GetPlayerSetting(PlayerSetting::master_volume));
                break;
            case menu_music_volume:
                draw_volume(y, GetPlayerSetting(PlayerSetting::music_volume));
                break;
            case menu_effects_volume:
                draw_volume(y, GetPlayerSetting(PlayerSetting::effects_volume));
                break;
            case menu_auto_advance:
                // The angle brackets show that Left and Right change the value.
                value = "< " + seconds_text(GetPlayerSetting(PlayerSetting::auto_delay_ms)) + " a page >";
                break;
            case menu_fullscreen:
                value = GetPlayerSetting(PlayerSetting::fullscreen) ? "< On >" : "< Off >";
                break;
            case menu_window_scale:
                value = "< " + std::to_string(GetPlayerSetting(PlayerSetting::window_scale)) + "x (up to " +
                        std::to_string(GetLargestWindowScale()) + "x) >";
                break;
            case menu_filter:
                value = GetPlayerSetting(PlayerSetting::smooth_filter) ? "< Smooth >" : "< Sharp >";
                break;
            case menu_keys:
            case menu_controls:
                value = ">";
                break;
            default:
                break;
        }
        if (!value.empty()) text(420, y, value, menu.item_font, value_colour());
    }
    text(kPanelLeft + 30, kPanelBottom - 30, "Up/Down choose   Left/Right change   Z/Enter open   X/F1 close",
         menu.small_font, hint_colour());
}

void draw_keys_page() {
    const PlayerMenu& menu = player_menu;
    text(kPanelLeft + 30, kPanelTop + 16, "Keys", menu.title_font, rim_colour());
    const int count = GetGameKeyCount();
    // key_page_rows() is evaluated on every pass. It matches the row count used by run_keys_page
    // for wrapping.
    for (int row = 0; row < key_page_rows(); ++row) {
        const int y = kKeysTop + row * kKeysStep;
        if (row == menu.key_row) bar(y - 1, kKeysStep - 2);
        if (row < count) {
            const int game_key = GetGameKey(row);
            text(kPanelLeft + 30, y, GetKeyName(game_key), menu.small_font, text_colour());
            // While capturing, only the chosen row shows the prompt; the others keep showing their
            // current binding.
            const std::string bound = menu.waiting_for_key && row == menu.key_row
                                          ? std::string("press a key...")
                                          : std::string(GetKeyName(GetKeyBinding(game_key)));
            text(kPanelLeft + 170, y, bound, menu.small_font, value_colour());
            text(kPanelLeft + 330, y, GetGameKeyRole(game_key), menu.small_font, hint_colour());
        } else {
            text(kPanelLeft + 30, y, row == count ? "Every key back to itself" : "Back", menu.small_font,
                 text_colour());
        }
    }
    text(kPanelLeft + 30, kPanelBottom - 30,
         menu.waiting_for_key ? "Press the new key (F1 keeps the old one)"
                              : "Z/Enter: bind a key   X: back   Escape, F1, F11, F12 stay fixed",
         menu.small_font, hint_colour());
}

void draw_controls_page() {
    const PlayerMenu& menu = player_menu;
    text(kPanelLeft + 30, kPanelTop + 16, "Controls", menu.title_font, rim_colour());
    // Looks up the key currently bound to each fixed code, so the text follows any rebinding made
    // on the keys page.
    auto key = [](int code) { return std::string(GetKeyName(GetKeyBinding(code))); };
    const std::string lines[] = {
        "Escape: save and quit, on any screen.   F1: this menu",
        "F11 or Alt+Enter: fullscreen.   F12: screenshot",
        "Menus: arrows choose, " + key(scan_z) + " or " + key(scan_space) + " confirms, " + key(scan_x) + " goes back",
        "Stage: the arrows walk; " + key(scan_z) + " grabs an enemy from behind",
        "  and stops the roulette when an enemy has caught you",
        "  " + key(scan_p) + " options panel   " + key(scan_r) + " retry   " + key(scan_t) + " title",
        "  " + key(scan_b) + " music   " + key(scan_v) + " voices   " + key(scan_c) + " sound effects (on/off)",
        "  one Ctrl held and the other pressed clears the stage",
        "Story: a click, " + key(scan_z) + " or " + key(scan_space) + " shows the next text;",
        "  a double click the whole page; " + key(scan_enter) + " skips the scene;",
        "  the right button or Ctrl hides the text window",
        "  Page Up, Up, wheel: earlier pages;  A: auto;  Tab: skip",
        "Joypad: arrows, Z (A), X (B); story: Y auto, X skip, L/R history",
    };
    int y = kKeysTop;
    for (const std::string& line : lines) {
        text(kPanelLeft + 30, y, line, menu.small_font, text_colour());
        y += 28;
    }
    text(kPanelLeft + 30, kPanelBottom - 30, "Z/X: back   F1: close", menu.small_font, hint_colour());
}

void draw_menu() {
    PlayerMenu& menu = player_menu;
    // The frame is rebuilt from the backdrop each time, so the game's own drawing does not appear
    // while the menu is open.
    ClearScreen();
    SetDrawBrightness(255, 255, 255);
    SetBlendMode(BlendMode::none, 255);
    DrawImage(0, 0, menu.backdrop, Transparency::opaque);
    // On the frame close_menu ran, only the backdrop is drawn.
    if (!menu.open) return;  // the last frame of the menu shows the game again
    // The whole screen is first dimmed with black at alpha 150. Then the panel is drawn at alpha
    // 236, and two gold outlines 3 px apart form the rim.
    SetBlendMode(BlendMode::alpha, 150);
    DrawBox(0, 0, 800, 600, MakeColour(0, 0, 0), BoxFill::filled);
    SetBlendMode(BlendMode::alpha, 236);
    DrawBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, panel_colour(), BoxFill::filled);
    SetBlendMode(BlendMode::none, 255);
    DrawBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, rim_colour(), BoxFill::outline);
    DrawBox(kPanelLeft + 3, kPanelTop + 3, kPanelRight - 3, kPanelBottom - 3, rim_colour(), BoxFill::outline);
    switch (menu.page) {
        case page_keys:
            draw_keys_page();
            break;
        case page_controls:
            draw_controls_page();
            break;
        default:
            draw_list();
            break;
    }
}

void open_menu() {
    PlayerMenu& menu = player_menu;
    menu.open = true;
    // Every opening starts on the list at the first item, with no capture and no held key.
    menu.page = page_list;
    menu.item = menu_master_volume;
    menu.waiting_for_key = false;
    menu.held_key = 0;
    // made at the first opening and kept: a run that never opens the menu
    // makes nothing
    if (menu.backdrop == ImageHandle::unset) menu.backdrop = CreateRenderTarget(800, 600, 0);
    // title_font alone guards all three fonts, because they are always created together.
    if (menu.title_font == FontHandle::unset) {
        menu.title_font = CreateFontToHandle(nullptr, 30, 6, FontType::anti_aliased);
        menu.item_font = CreateFontToHandle(nullptr, 22, 5, FontType::anti_aliased);
        menu.small_font = CreateFontToHandle(nullptr, 16, 5, FontType::anti_aliased);
    }
    // the frame presented last is still in the back buffer
    GetDrawScreenGraph(0, 0, 800, 600, menu.backdrop, 1);
}

}  // namespace

// Two extra rows: reset all, and Back.
int key_page_rows() { return GetGameKeyCount() + 2; }

bool run_player_menu_frame() {
    PlayerMenu& menu = player_menu;
    if (!menu.open) {
        // The frame that opens the menu runs no handler, so the F1 press that opened it cannot
        // also close it.
        if (!key_pressed(scan_f1)) return false;
        open_menu();
    } else if (menu.held_key != 0) {
        // a key just bound does nothing until it is released
        uint8_t now[256];
        PollPhysicalKeyboard(now);
        if (!now[menu.held_key]) menu.held_key = 0;
    } else if (menu.waiting_for_key) {
        wait_for_key();
    } else if (key_pressed(scan_f1)) {
        close_menu();
    } else if (menu.page == page_keys) {
        run_keys_page();
    } else if (menu.page == page_controls) {
        // On the controls page, Z, Enter or X returns to the list. F1 has already been handled
        // above.
        if (confirmed() || key_pressed(scan_x)) menu.page = page_list;
    } else {
        run_list();
    }
    BlendMode blend = BlendMode::none;
    int blend_parameter = 255, r = 255, g = 255, b = 255;
    // draw_menu changes blend mode and brightness, so both are saved first and restored
    // afterwards.
    GetBlendMode(&blend, &blend_parameter);
    GetDrawBrightness(&r, &g, &b);
    draw_menu();
    // the game's next frame finds the draw settings as it left them
    SetBlendMode(blend, blend_parameter);
    SetDrawBrightness(r, g, b);
    // The frame that closes the menu also returns true, so the game's frame resumes from the next
    // call.
    return true;
}
