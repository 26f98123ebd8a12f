/*
 * Maps each command keyword to the handler that runs it, the value passed as its param, and the
 * bytes skipped after "@@". The skip is the keyword's length or one more, as "ts" 3 against "cr"
 * 2. After "@@", run_command_loop walks every entry in this order and tests it with keyword_at at
 * the position earlier matches left, so the order decides which commands can run in one pass. Slot
 * commands share a handler and differ only in param, 0 to 5.
 */
#include "story/engine/keyword_table.h"

#include "story/engine/command_handlers.h"
#include "story/engine/script_state.h"
#include "story/engine/story_state.h"

namespace {

// Slot suffixes are always tested in slot order: bc bl br fc fl fr.
constexpr KeywordEntry entries[] = {
    {"cr", 2, new_line, 0},
    {"cp", 2, start_new_page, 16},
    {"ts", 3, set_text_speed, 0},
    {"tw", 3, timed_wait, 0},
    {"bar_off", 7, set_bar_mode, 2},
    {"bar_on", 6, set_bar_mode, 0},
    {"pl", 2, pause_for_reader, 0},
    {"fs_s", 4, start_new_page, 12},
    {"fs_m", 4, start_new_page, 16},
    {"fs_l", 4, start_new_page, 28},
    {"fc", 3, set_text_colour, 0},
    {"ls", 3, load_next_script, 0},
    {"lb", 3, load_background, 0},
    {"lc_bc", 6, load_slot_picture, 0},
    {"lc_bl", 6, load_slot_picture, 1},
    {"lc_br", 6, load_slot_picture, 2},
    {"lc_fc", 6, load_slot_picture, 3},
    {"lc_fl", 6, load_slot_picture, 4},
    {"lc_fr", 6, load_slot_picture, 5},
    {"cw_bc", 6, set_slot_alpha, 0},
    {"cw_bl", 6, set_slot_alpha, 1},
    {"cw_br", 6, set_slot_alpha, 2},
    {"cw_fc", 6, set_slot_alpha, 3},
    {"cw_fl", 6, set_slot_alpha, 4},
    {"cw_fr", 6, set_slot_alpha, 5},
    {"bgm_start", 10, start_bgm, 0},
    {"bgm_stop", 8, stop_bgm, 0},
    {"sound_n", 8, play_sound, 1},
    {"sound_b", 8, play_sound, 1},
    {"sound_l", 8, play_sound, 3},
    {"go", 3, go_to_label, 0},
    {"mn", 3, show_choices, 0},
    {"ds", 3, assign_variable, 0},
    {"if", 3, test_condition, 0},
    {"w0", 2, run_screen_effect, 0},
    {"w1", 2, run_screen_effect, 1},
    {"w2", 2, run_screen_effect, 2},
    {"w3", 2, run_screen_effect, 3},
    {"w4", 2, run_screen_effect, 4},
    {"w5", 2, run_screen_effect, 5},
    {"w6", 2, run_screen_effect, 6},
    {"w7", 2, run_screen_effect, 7},
    {"w8", 2, run_screen_effect, 8},
    {"w9", 2, run_screen_effect, 9},
    {"rain_on", 7, set_rain, 1},
    {"rain_off", 8, set_rain, 0},
    {"star_on", 7, set_stars, 1},
    {"star_off", 8, set_stars, 0},
    {"bg_anime", 8, start_bg_anime, 0},
    {"char_anime_bc", 14, start_char_anime, 0},
    {"char_anime_bl", 14, start_char_anime, 1},
    {"char_anime_br", 14, start_char_anime, 2},
    {"char_anime_fc", 14, start_char_anime, 3},
    {"char_anime_fl", 14, start_char_anime, 4},
    {"char_anime_fr", 14, start_char_anime, 5},
    {"move_bc", 8, set_slot_move, 0},
    {"move_bl", 8, set_slot_move, 1},
    {"move_br", 8, set_slot_move, 2},
    {"move_fc", 8, set_slot_move, 3},
    {"move_fl", 8, set_slot_move, 4},
    {"move_fr", 8, set_slot_move, 5},
    {"or_bc", 6, load_slot_next_picture, 0},
    {"or_bl", 6, load_slot_next_picture, 1},
    {"or_br", 6, load_slot_next_picture, 2},
    {"or_fc", 6, load_slot_next_picture, 3},
    {"or_fl", 6, load_slot_next_picture, 4},
    {"or_fr", 6, load_slot_next_picture, 5},
    {"l_face", 7, load_window_picture, 0},
    {"re_scr", 7, replace_script, 0},
    {"fgc", 4, load_foreground, 0},
    {"fdr", 4, set_foreground, 0},
    {"fgd", 4, delete_foreground, 0},
    {"end", 4, end_scene, 0},
};

// Lowers only ASCII capitals; every other byte, including those of double-byte text, passes
// unchanged.
uint8_t lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + ('a' - 'A')) : c; }

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const KeywordEntry> keyword_table() { return entries; }

// Only the script bytes are lowered, so "@@CR" matches "cr" while an entry written with capitals
// could never match; the comparison stops at the first differing byte.
bool keyword_at(const char* keyword, int32_t pos) {
    for (int32_t i = 0; keyword[i] != 0; ++i) {
        if (lower(script_byte(pos + i)) != static_cast<uint8_t>(keyword[i])) return false;
    }
    return true;
}
