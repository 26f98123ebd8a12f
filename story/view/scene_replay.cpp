#include "story/view/scene_replay.h"

#include <cstring>

#include "platform/platform.h"
#include "story/engine/interpreter.h"
#include "story/engine/page_progress.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_state.h"
#include "story/engine/story_state.h"
#include "story/view/story_scene.h"

namespace {

// Where the read position stands just past "*NAME;" in the script buffer; -1
// when the buffer holds no such label.
int32_t label_end(const std::string& name) {
    const uint8_t* text = story_state.script_state.script_text;
    const auto length = static_cast<int32_t>(name.size());
    for (int32_t j = 1; j + length + 1 < script_capacity; ++j) {
        if (text[j] == '*' && std::memcmp(text + j + 1, name.data(), name.size()) == 0 && text[j + length + 1] == ';') {
            return j + length + 2;
        }
    }
    return -1;
}

// Where the read position stands once the goal is reached in the script
// loaded now; -1 when this script holds no such place.
struct Goal {
    const ReplayTarget& target;
    std::string first_script;
    int32_t loads = -1;
    int32_t position = -1;

    void update() {
        if (loads == story_state.loaded_script.loads) return;
        loads = story_state.loaded_script.loads;
        position = -1;
        if (!target.label.empty()) {
            position = label_end(target.label);
        } else if (target.line >= 1 && loaded_script_path() == (target.script.empty() ? first_script : target.script)) {
            position = loaded_script_line_position(target.line);
        }
    }

    // `went_on`: the tick just run completed a page (its wait is over).
    bool reached(bool went_on) {
        if (target.pages >= 0) {
            return !went_on && story_state.page_progress.completed_pages >= target.pages &&
                   (story_state.click_wait || story_state.menu_open);
        }
        update();
        return position >= 0 && story_state.script_state.script_pos >= position;
    }

    bool wants_pages() const { return target.pages < 0 || story_state.page_progress.completed_pages < target.pages; }
};

// The reader's part of one tick: a click when the scene waits for one.
void give_input(bool click) {
    StoryInput& in = story_state.story_input;
    in.left_click = 0;
    in.pad_click = 0;
    in.double_click = 0;
    in.left_down = 0;
    in.left_was_down = 0;
    in.last_click_ms = 0;
    if (!click) return;
    if (story_state.bar_mode == 2) {
        story_state.bar_mode = 0;  // a click on a hidden window only shows it
    } else {
        in.left_click = 1;
    }
}

bool page_is_empty() {
    for (const TextCell& cell : story_state.text_page.text_cells) {
        if (cell.code != 0) return false;
    }
    return true;
}

}  // namespace

ReplayEnd replay_scene(const ReplayTarget& target) {
    SceneReplay& replay = story_state.replay;
    replay = SceneReplay{};
    replay.active = true;
    StopMusic();  // the scene starts from silence, as a preview does
    const ChoicePlan kept_plan = story_state.choice_plan;
    if (target.own_choices) {
        story_state.choice_plan = ChoicePlan{};
        story_state.choice_plan.choices = target.choices;
    }
    Goal goal{target, loaded_script_path()};
    ReplayEnd end = ReplayEnd::bounded;
    // The page the run went on past last: a scene whose "end" follows it
    // stays on it.
    TextPage last_page;
    bool have_last_page = false;
    bool went_on = false;
    int32_t stalled = 0;
    for (int32_t tick = 0; tick < max_replay_ticks && stalled < max_replay_stalled_ticks; ++tick) {
        if (goal.reached(went_on)) {
            end = ReplayEnd::arrived;
            break;
        }
        const int32_t pages_before = story_state.page_progress.completed_pages;
        const int32_t pos_before = story_state.script_state.script_pos;
        const int32_t cursor_before = story_state.text_page.text_cursor;
        story_state.choice_plan.first_otherwise = goal.wants_pages();
        const bool click = story_state.click_wait && goal.wants_pages();
        if (click && story_state.text_page.text_cursor >= page_limit(story_state.text_page.font_size)) {
            last_page = story_state.text_page;
            have_last_page = true;
        }
        give_input(click);
        step_story_scene_unseen();
        run_script();
        went_on = story_state.page_progress.completed_pages != pages_before;
        const bool moved = went_on || story_state.script_state.script_pos != pos_before ||
                           story_state.text_page.text_cursor != cursor_before;
        stalled = moved ? 0 : stalled + 1;
        if (replay.stopped_at_end || story_state.script_state.story_result != 0) {
            end = ReplayEnd::at_end;
            break;
        }
        if (story_state.script_state.script_pos >= story_state.script_state.script_length) {
            end = goal.reached(went_on) ? ReplayEnd::arrived : ReplayEnd::exhausted;
            break;
        }
    }
    give_input(false);
    if (end == ReplayEnd::at_end && have_last_page && page_is_empty() &&
        story_state.page_progress.completed_pages > 0) {
        story_state.text_page = last_page;
        story_state.click_wait = true;
        --story_state.page_progress.completed_pages;
    }
    if (target.own_choices) {
        story_state.choice_plan = kept_plan;
    } else {
        story_state.choice_plan.first_otherwise = kept_plan.first_otherwise;
    }
    replay.active = false;
    if (!replay.music.empty()) PlayMusicFile(replay.music.c_str(), PlayMode::loop);
    return end;
}
