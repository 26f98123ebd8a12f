// Keys are a published interface: add new ones, never rename or drop one.
#include "state_log.h"

#include "json_text.h"
#include "platform/sound_events.h"
#include "shell/shared/game_state.h"
#include "shell/screen_records.h"
#include "screens/screen_states.h"

namespace {

// Opens the line with the frame and ms passed in by the caller, then game and screen fields read
// from the globals, with the three mute flags grouped in a nested "muted" object.
void append_shell_state(std::string& out, int64_t frame, int32_t ms) {
    json_int_field(out, "frame", frame);
    json_int_field(out, "ms", ms);
    json_int_field(out, "mode", static_cast<int32_t>(game.game_mode));
    json_int_field(out, "fade", game.fade_level);
    json_int_field(out, "score", game.score);
    json_int_field(out, "chain", game.score_chain);
    json_int_field(out, "stage", game.stage_number);
    json_int_field(out, "progress", game.saved_progress);
    json_int_field(out, "gallery_unlocked", game.gallery_unlocked);
    json_key(out, "muted");
    out += "{";
    json_int_field(out, "enemy", game.enemy_sounds_muted);
    json_int_field(out, "se", game.se_muted);
    json_int_field(out, "bgm", game.bgm_muted);
    out += "}";
    json_int_field(out, "ready", game.ready_active);
    json_int_field(out, "clear", game.clear_active);
    json_int_field(out, "options", game.options_open);
    json_int_field(out, "title_item", screens.title_menu_state.selected_item);
    json_int_field(out, "select_item", screens.stage_select_state.selected_item);
    json_int_field(out, "gallery_page", screens.gallery_state.page);
    json_int_field(out, "gallery_item", screens.gallery_state.hover_item);
    json_key(out, "hi_scores");
    out += "[";
    // Exactly ten high scores are written in index order as a bare array of numbers, for example
    // [5000,4000,3000,...].
    for (int k = 0; k < 10; ++k) {
        if (k) out += ",";
        out += std::to_string(game.hi_scores[k]);
    }
    out += "]";
}

void append_sound_state(std::string& out) {
    json_key(out, "sounds");
    out += "[";
    bool first = true;
    // Each sound event becomes an object with file, event and value; the first flag puts commas
    // only between objects, and the array is [] when there are no events.
    for (const SoundEvent& e : take_sound_events()) {
        if (!first) out += ",";
        first = false;
        out += "{";
        json_key(out, "file");
        json_append_string(out, e.file);
        json_key(out, "event");
        json_append_string(out, e.event);
        json_int_field(out, "value", e.value);
        out += "}";
    }
    out += "]";
    json_key(out, "music");
    const std::string music = current_music_path();
    // An empty music path is written as JSON null rather than an empty string, so a reader can
    // tell no music from a named track.
    if (music.empty()) {
        out += "null";
    } else {
        json_append_string(out, music);
    }
}

}  // namespace

// Sections are appended in a fixed order: shell, story, stage, sound, script variables, port. The
// section functions only append keys, and this function alone writes the object's outer braces.
std::string state_log_line(int64_t frame, int32_t ms) {
    std::string out = "{";
    append_shell_state(out, frame, ms);
    append_story_state(out);
    append_stage_state(out);
    append_sound_state(out);
    append_script_variables(out);
    append_port_state(out);
    out += "}";
    return out;
}
