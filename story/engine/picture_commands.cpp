// The background, text window and free picture commands. So far only their
// arguments and their place in the flow of a script are here, with the free
// picture records that decide how "fdr" reads; loading the pictures is still
// to come.
#include "story/engine/command_handlers.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"

namespace {

bool free_picture_index(int32_t index) { return index >= 0 && index < foreground_picture_count; }

// A value of "fdr": a number, or "data" followed by the index of a script_data variable.
int32_t read_picture_value() {
    const uint8_t b = script_byte(script_state.script_pos);
    if (b == 'd' || b == 'D') {
        script_state.script_pos += 4;
        return read_script_variable(true, read_number());
    }
    return read_number();
}

}  // namespace

void load_background(ScriptStep& step, int32_t) {
    read_name();
    step.kind = StepKind::uses_turn;
    step.fast_forward = false;
}

void load_window_picture(ScriptStep& step, int32_t) {
    read_name();
    step.kind = StepKind::instant;
}

void start_bg_anime(ScriptStep& step, int32_t) {
    read_name();  // read from the separator byte on
    read_integer_token();
    read_integer_token();
    read_integer_token();
    step.kind = StepKind::instant;
}

void load_foreground(ScriptStep& step, int32_t) {
    const int32_t index = read_number();
    read_number();  // read and ignored
    const AssetName name = read_name();
    step.kind = StepKind::instant;
    if (!free_picture_index(index)) return;
    ForegroundPicture& picture = foreground_pictures[index];
    make_asset_path(name.text, picture.picture_path);
    picture.state = 1;
}

void set_foreground(ScriptStep& step, int32_t) {
    step.kind = StepKind::instant;
    step.fast_forward = false;
    const int32_t index = read_number();
    const bool known = free_picture_index(index);
    // An index that holds no picture reads nothing more: its arguments are text.
    if (known && foreground_pictures[index].state < 1) return;
    int32_t values[6];
    for (int32_t& value : values) value = read_picture_value();
    const int32_t plain = read_number();
    const int32_t blend_mode = read_picture_value();
    if (!known) return;  // outside 0..9: read, and nothing changes
    ForegroundPicture& picture = foreground_pictures[index];
    picture.x = values[0];
    picture.y = values[1];
    picture.scale = values[2];
    picture.angle = values[3];
    picture.flip = values[4];
    picture.blend_param = values[5];
    picture.state = plain != 0 ? 3 : 2;
    picture.blend_mode = blend_mode;
}

void delete_foreground(ScriptStep& step, int32_t) {
    const int32_t index = read_number();
    step.kind = StepKind::instant;
    if (!free_picture_index(index)) return;
    ForegroundPicture& picture = foreground_pictures[index];
    picture = ForegroundPicture{};
}
