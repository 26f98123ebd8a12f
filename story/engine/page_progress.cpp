/*
 * Counts the scene's completed pages, stopping at INT32_MAX, and keeps the choices taken up to
 * max_choices_kept. planned_choice spends one plan entry for each menu.
 */
#include "story/engine/page_progress.h"

#include <cstdint>

#include "platform/platform.h"
#include "story/engine/script_loader.h"
#include "story/engine/story_state.h"

void reset_page_progress() { story_state.page_progress = PageProgress{}; }

void note_page_completed() {
    if (story_state.page_progress.completed_pages < INT32_MAX) ++story_state.page_progress.completed_pages;
}

void note_choice_taken(int32_t index) {
    std::vector<int32_t>& taken = story_state.page_progress.choices_taken;
    if (taken.size() < max_choices_kept) taken.push_back(index);
}

int32_t planned_choice(int32_t count) {
    ChoicePlan& plan = story_state.choice_plan;
    if (plan.next < plan.choices.size()) {
        const int32_t choice = plan.choices[plan.next++];
        // An entry outside the menu is logged 1-based, spent, and falls through to
        // first_otherwise.
        if (choice >= 0 && choice < count) return choice;
        LogMessage(LogCategory::script, "%s: choice %d was asked for at a menu of %d choices", loaded_script_path(),
                   choice + 1, count);
    }
    // A menu of zero choices always waits, with -1.
    return plan.first_otherwise && count > 0 ? 0 : -1;
}
