// The headless runner's state log: one JSON object per frame (JSON Lines).
#pragma once

#include <cstdint>
#include <string>

// The frame's line, without its line end.
std::string state_log_line(int64_t frame, int32_t ms);

// The sections of the line written by the parts of the game they describe.
void append_story_state(std::string& out);       // "story", "story_slots", "story_background", "story_pictures"
void append_stage_state(std::string& out);       // "player", "enemies"
void append_script_variables(std::string& out);  // "script_flags", "script_data"
void append_port_state(std::string& out);        // "port_menu", "port_settings"
