// The story's part of the state log.
#include "json_text.h"
#include "state_log.h"
#include "story/engine/story_start.h"

void append_story_state(std::string& out) {
    json_key(out, "story");
    out += "{";
    json_int_field(out, "number", story_number);
    json_key(out, "replay");
    out += gallery_replay ? "true" : "false";
    json_int_field(out, "result", 0);
    json_int_field(out, "pos", 0);
    json_int_field(out, "length", 0);
    json_int_field(out, "cursor", 0);
    json_int_field(out, "font_size", 0);
    json_int_field(out, "bar_mode", 0);
    json_int_field(out, "click_wait", 0);
    json_int_field(out, "brightness", 0);
    json_key(out, "text");
    json_append_string(out, "");
    out += "}";
}

void append_script_variables(std::string& out) {
    json_key(out, "script_flags");
    out += "{}";
    json_key(out, "script_data");
    out += "{}";
}
