// Stage play's part of the state log.
#include "json_text.h"
#include "stage/player.h"
#include "state_log.h"

void append_stage_state(std::string& out) {
    json_key(out, "player");
    out += "{";
    json_int_field(out, "state", player.state);
    json_int_field(out, "x", player.x);
    json_int_field(out, "y", player.y);
    json_int_field(out, "facing", player.facing);
    json_int_field(out, "invulnerable", player.invulnerable);
    out += "}";
    json_key(out, "enemies");
    out += "[]";
}
