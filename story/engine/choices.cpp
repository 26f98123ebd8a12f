// "mn": up to ten choice lines, shown each step until one is clicked.
#include "story/engine/choices.h"

#include "platform/platform.h"
#include "story/engine/command_handlers.h"
#include "story/engine/page_history.h"
#include "story/engine/page_progress.h"
#include "story/engine/script_state.h"
#include "story/engine/scene_reset.h"
#include "story/engine/story_state.h"

// Each pass copies the text up to ",", records the label start just past it, then scans to ";"; a
// choice counts only once both are found. Example: "A,x;\nB,y;;" gives two choices with labels at
// "x" and "y", and end stops on the last ";".
int32_t parse_choices(int32_t pos, Choice (&choices)[max_choices], int32_t* end) {
    int32_t count = 0;
    if (end) *end = pos;
    if (script_byte(pos) == ';') return 0;  // a menu without choices
    while (count < max_choices) {
        Choice& choice = choices[count];
        // Zero-filling resets text_length and leaves every byte after the kept text at 0, so the
        // text stays terminated even when cut at the limit.
        choice = Choice{};
        const int32_t limit = story_state.script_state.utf8 ? utf8_choice_text_limit : choice_text_limit;
        while (pos < script_capacity && script_byte(pos) != ',') {
            if (choice.text_length < limit) choice.text[choice.text_length++] = static_cast<char>(script_byte(pos));
            ++pos;
        }
        if (end) *end = pos;
        if (pos >= script_capacity) break;  // no "," left: not a choice
        ++pos;
        choice.label_pos = pos;
        while (pos < script_capacity && script_byte(pos) != ';') ++pos;
        if (end) *end = pos;
        if (pos >= script_capacity) break;  // no ";" left: not a choice
        ++pos;
        ++count;
        if (end) *end = pos;
        if (script_byte(pos) == ';') break;  // the menu's closing ";"
        ++pos;                               // the byte between two choices
    }
    return count;
}

// A place holds one two-cell character, or a one-cell character together with the next when that
// one is also one cell. Example: "ab" followed by a wide character gives two places, "ab" and the
// wide one.
int32_t utf8_choice_places(const Choice& choice, std::string (&places)[choice_places]) {
    const auto* text = reinterpret_cast<const uint8_t*>(choice.text);
    int32_t count = 0;
    int32_t i = 0;
    auto next = [&](int32_t& cells) {
        char32_t code = 0;
        const int length = DecodeCharacter(TextEncoding::utf8, text + i, choice.text_length - i, &code);
        cells = CharacterCells(code);
        // A failed decode still moves on one byte, so the loop always advances.
        return length > 0 ? length : 1;
    };
    while (i < choice.text_length && count < choice_places) {
        std::string& place = places[count++];
        place.clear();
        int32_t cells = 0;
        int32_t length = next(cells);
        place.append(choice.text + i, static_cast<size_t>(length));
        i += length;
        if (cells == 2 || i >= choice.text_length) continue;
        const int32_t at = i;
        length = next(cells);
        if (cells != 1) {
            // The second character is not one cell, so rewinding leaves it to open the next place.
            i = at;
            continue;
        }
        place.append(choice.text + i, static_cast<size_t>(length));
        i += length;
    }
    return count;
}

bool choice_hovered(int32_t index, int mouse_x, int mouse_y) {
    const int y = 160 + 16 * index;
    return mouse_x >= 161 && mouse_x <= 479 && mouse_y > y && mouse_y < y + 16;
}

void show_choices(ScriptStep& step, int32_t) {
    Choice choices[max_choices];
    const int32_t count = parse_choices(story_state.script_state.script_pos, choices);
    // A choice plan answers the menu in place of the reader.
    const int32_t planned = planned_choice(count);
    // A key highlight stands in for the mouse's hover; Z, Space or the pad's
    // first button takes its line, and a click still takes the line under the mouse.
    ReaderState& reader = story_state.reader;
    reader.menu_lines = count;
    // Keeps the key highlight on an existing line; with no choices it becomes -1, which turns
    // key_take off.
    if (reader.choice >= count) reader.choice = count - 1;
    const bool key_take = reader.choice >= 0 && (reader.take_choice || story_state.story_input.pad_click);
    // The key request is cleared each step, so one press takes a line at most once.
    reader.take_choice = false;
    bool taken = false;
    for (int32_t i = 0; i < count; ++i) {
        const int y = 160 + 16 * i;
        const bool under_mouse =
            choice_hovered(i, story_state.story_input.story_mouse_x, story_state.story_input.story_mouse_y);
        // While a key highlight is set it alone picks the lighter plate; the mouse counts only
        // when reader.choice is -1.
        const bool hovered = reader.choice >= 0 ? i == reader.choice : under_mouse;
        const bool chosen = under_mouse && story_state.story_input.left_click;
        // A plan of 0 or more overrides clicks and keys; without one, the first clicked or
        // key-taken line wins, and taken stops later lines from jumping again.
        if ((i == planned || (planned < 0 && (chosen || (key_take && i == reader.choice)))) && !taken) {
            taken = true;
            note_choice_taken(i);
            keep_history_choices(choices, count, i);
            // goto_label reads the name from label_pos up to its ";" and moves script_pos to the
            // label; the remaining lines are still drawn in this step.
            story_state.script_state.script_pos = choices[i].label_pos;
            goto_label(step);
        }
        if (hovered) {
            SetBlendMode(BlendMode::alpha, 96);
        } else {
            SetBlendMode(BlendMode::alpha, 128);
        }
        DrawImage(160, y, story_state.story_presentation.choice_plate, Transparency::keyed);
        SetBlendMode(BlendMode::none, 0);
        const Colour colour = MakeColour(story_state.text_page.text_red, story_state.text_page.text_green,
                                         story_state.text_page.text_blue);
        if (story_state.script_state.utf8) {
            std::string places[choice_places];
            const int32_t count_places = utf8_choice_places(choices[i], places);
            for (int32_t k = 0; k < count_places; ++k) DrawUtf8Text(160 + 16 * k, y, places[k].c_str(), colour, 0);
            continue;
        }
        // Text is drawn two bytes per 16-pixel place; for an odd length the last pair takes the
        // zero that Choice{} left after the text.
        for (int32_t k = 0; 2 * k < choices[i].text_length; ++k) {
            const char character[3] = {choices[i].text[2 * k], choices[i].text[2 * k + 1], 0};
            DrawText(160 + 16 * k, y, character, colour, 0);
        }
    }
    if (!taken) story_state.script_state.script_pos = step.command_start;  // the menu stays
    story_state.menu_open = !taken;
    if (taken) {
        reader.choice = -1;
        reader.menu_lines = 0;
    }
    // Ending both the step and the fast-forward stops the interpreter at the menu, whether it
    // stays or has jumped.
    step.kind = StepKind::ends_step;
    step.fast_forward = false;
}
