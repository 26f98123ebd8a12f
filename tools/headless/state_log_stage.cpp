// Stage play's part of the state log.
#include <charconv>

#include "json_text.h"
#include "stage/enemy.h"
#include "stage/player.h"
#include "stage/roulette.h"
#include "state_log.h"
#include "stage/stage_state.h"

namespace {

// The shortest text that reads back as the same double.
void json_double_field(std::string& out, const char* name, double value) {
    // to_chars without a format gives the shortest text that reads back as the same double, and 32
    // bytes hold the longest such form.
    json_key(out, name);
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

}  // namespace

// Writes the player object, then an enemies array of occupied slots only, then the roulette object
// or null.
void append_stage_state(std::string& out) {
    json_key(out, "player");
    out += "{";
    json_int_field(out, "state", static_cast<int32_t>(stage_state.player.state));
    json_int_field(out, "x", stage_state.player.x);
    json_int_field(out, "y", stage_state.player.y);
    json_int_field(out, "facing", stage_state.player.facing);
    json_int_field(out, "invulnerable", stage_state.player.invulnerable);
    out += "}";
    json_key(out, "enemies");
    out += "[";
    bool first = true;
    // Empty slots are skipped, so an entry's array position can differ from its slot. Each entry
    // keeps its slot number: occupied slots 0 and 3 give two entries with slot 0 and slot 3.
    for (int slot = 0; slot < enemy_slot_count; ++slot) {
        const Enemy* e = enemy_in_slot(slot);
        if (!e) continue;
        if (!first) out += ",";
        first = false;
        out += "{";
        json_int_field(out, "slot", slot);
        // The kind is reduced to 2 for kind_em02 and to 1 for every other kind.
        json_int_field(out, "kind", e->kind == kind_em02 ? 2 : 1);
        json_int_field(out, "state", static_cast<int32_t>(e->state));
        json_int_field(out, "x", e->x);
        json_int_field(out, "y", e->y);
        json_int_field(out, "dir", e->direction);
        json_double_field(out, "gauge", e->gauge);
        out += "}";
    }
    out += "]";
    json_key(out, "roulette");
    // Without a roulette the key is still written, holding null, so every line has the same keys.
    if (stage_state.roulette) {
        out += "{";
        json_int_field(out, "phase", static_cast<int32_t>(stage_state.roulette->phase));
        json_int_field(out, "slot", stage_state.roulette->slot);
        out += "}";
    } else {
        out += "null";
    }
}
