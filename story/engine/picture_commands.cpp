// The background, text window and free picture commands.
#include <cstdint>

#include "platform/platform.h"
#include "story/engine/command_handlers.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"
#include "story/engine/story_pictures.h"
#include "story/engine/story_state.h"

namespace {

bool free_picture_index(int32_t index) { return index >= 0 && index < foreground_picture_count; }

// 32-bit addition that wraps as the machine does instead of overflowing.
int32_t wrapping_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void copy_text(const char* text, char (&to)[path_capacity]) {
    int32_t i = 0;
    for (; i < path_capacity - 1 && text[i] != 0; ++i) to[i] = text[i];
    to[i] = 0;
}

}  // namespace

int32_t read_picture_value(int32_t* data_index) {
    const uint8_t b = script_byte(story_state.script_state.script_pos);
    if (b == 'd' || b == 'D') {
        story_state.script_state.script_pos += 4;
        const int32_t index = read_number();
        if (data_index) *data_index = index;
        return read_script_variable(true, index);
    }
    if (data_index) *data_index = -1;
    return read_number();
}

void load_background(ScriptStep& step, int32_t) {
    step.kind = StepKind::uses_turn;
    step.fast_forward = false;
    StoryBackground& bg = story_state.story_background;
    bg.bg_anime_active = false;
    const AssetName name = read_name();
    release_story_picture(bg.bg_picture);
    make_asset_path(name.text, bg.bg_path);
    copy_text(bg.bg_path, bg.bg_picture_path);
    bg.bg_picture = load_story_picture(bg.bg_path);
}

void load_window_picture(ScriptStep& step, int32_t) {
    step.kind = StepKind::instant;
    StoryBackground& bg = story_state.story_background;
    const AssetName name = read_name();
    // The picture it replaces, the scene's default frame included, is shown no more.
    release_story_picture(bg.window_picture);
    make_asset_path(name.text, bg.window_path);
    bg.window_picture = load_story_picture(bg.window_path);
}

void start_bg_anime(ScriptStep& step, int32_t) {
    step.kind = StepKind::instant;
    StoryBackground& bg = story_state.story_background;
    // The name token starts at the separator byte, which is then dropped.
    const AssetName name = read_name();
    const int32_t interval = read_integer_token();
    const int32_t cycles = read_integer_token();
    const AssetName format = read_name();
    bg.bg_anime_active = true;
    bg.bg_anime_cycles_done = 0;
    bg.bg_anime_file = 0;
    copy_text(name.length > 0 ? name.text + 1 : name.text, bg.bg_anime_name);
    // Frames change when the tick is a multiple of the interval: 0 or less is
    // taken as every tick.
    bg.bg_anime_interval = interval > 0 ? interval : 1;
    bg.bg_anime_cycles = cycles;
    bg.bg_anime_png = integer_value(format.text) != 1;
    // The background counts as present, so the frames show without an "lb".
    copy_text(format.text, bg.bg_path);
}

void load_foreground(ScriptStep& step, int32_t) {
    step.kind = StepKind::instant;
    const int32_t index = read_number();
    read_number();  // read and ignored
    const AssetName name = read_name();
    if (!free_picture_index(index)) return;
    ForegroundPicture& picture = story_state.foreground_pictures[index];
    // A picture already held at the index is replaced and shown no more.
    release_story_picture(picture.picture);
    make_asset_path(name.text, picture.picture_path);
    picture.picture = load_story_picture(picture.picture_path);
    picture.state = PictureState::loaded;
}

void set_foreground(ScriptStep& step, int32_t) {
    step.kind = StepKind::instant;
    step.fast_forward = false;
    const int32_t index = read_number();
    const bool known = free_picture_index(index);
    // An index that holds no picture reads nothing more: its arguments are text.
    if (known && story_state.foreground_pictures[index].state == PictureState::empty) return;
    int32_t values[6];
    for (int32_t& value : values) value = read_picture_value();
    const int32_t plain = read_number();
    const int32_t blend_mode = read_picture_value();
    if (!known) return;  // outside 0..9: read, and nothing changes
    ForegroundPicture& picture = story_state.foreground_pictures[index];
    picture.x = values[0];
    picture.y = values[1];
    picture.scale = values[2];
    picture.angle = values[3];
    picture.flip = values[4];
    picture.blend_param = values[5];
    picture.state = plain != 0 ? PictureState::plain : PictureState::rotated;
    picture.blend_mode = blend_mode;
    if (picture.state == PictureState::rotated) {
        // Drawn about its centre: the given x, y stay the top-left corner of
        // the unturned picture at its own size.
        int width = 0;
        int height = 0;
        if (GetImageSize(picture.picture, &width, &height) != 0) width = height = 0;
        picture.x = wrapping_add(picture.x, width / 2);
        picture.y = wrapping_add(picture.y, height / 2);
    }
}

void delete_foreground(ScriptStep& step, int32_t) {
    step.kind = StepKind::instant;
    const int32_t index = read_number();
    if (!free_picture_index(index)) return;
    ForegroundPicture& picture = story_state.foreground_pictures[index];
    release_story_picture(picture.picture);
    picture = ForegroundPicture{};
}
