// The state log's "port_menu" and "port_settings": the player's menu and the
// settings it sets.
#include "json_text.h"
#include "platform/platform.h"
#include "shell/player_menu.h"
#include "state_log.h"

// Writes two objects: port_menu with the menu's position and flags, and port_settings with each
// setting read through GetPlayerSetting, ending in a keys array.
void append_port_state(std::string& out) {
    const PlayerMenu& menu = player_menu;
    json_key(out, "port_menu");
    out += "{";
    // Booleans are written as 1 or 0 instead of true or false, like the other integer fields.
    json_int_field(out, "open", menu.open ? 1 : 0);
    json_int_field(out, "item", menu.item);
    json_int_field(out, "page", menu.page);
    json_int_field(out, "key_row", menu.key_row);
    json_int_field(out, "waiting", menu.waiting_for_key ? 1 : 0);
    out += "}";
    json_key(out, "port_settings");
    out += "{";
    json_int_field(out, "master_volume", GetPlayerSetting(PlayerSetting::master_volume));
    json_int_field(out, "music_volume", GetPlayerSetting(PlayerSetting::music_volume));
    json_int_field(out, "effects_volume", GetPlayerSetting(PlayerSetting::effects_volume));
    json_int_field(out, "auto_delay_ms", GetPlayerSetting(PlayerSetting::auto_delay_ms));
    json_int_field(out, "auto_char_ms", GetPlayerSetting(PlayerSetting::auto_char_ms));
    json_int_field(out, "fullscreen", GetPlayerSetting(PlayerSetting::fullscreen));
    json_int_field(out, "scale", GetPlayerSetting(PlayerSetting::window_scale));
    json_int_field(out, "smooth", GetPlayerSetting(PlayerSetting::smooth_filter));
    json_key(out, "keys");
    out += "[";
    // The array holds one binding per game key, in the order of GetGameKey(0) up to count - 1, and
    // is [] when the count is 0.
    for (int i = 0; i < GetGameKeyCount(); ++i) {
        if (i) out += ",";
        out += std::to_string(GetKeyBinding(GetGameKey(i)));
    }
    // Closes both the keys array and the port_settings object.
    out += "]}";
}
