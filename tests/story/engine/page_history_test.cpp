// The text history: how many pages it keeps, in which order, and what a
// choice page holds.
#include "story/engine/page_history.h"

#include <gtest/gtest.h>

#include <string>

#include "story/engine/story_state.h"
#include "tests/story/story_test_support.h"

namespace {

using namespace story_test;

// A page whose first character's bytes are the number n.
void show_page(int n) {
    // Both bytes are kept nonzero by adding 1; for n = 999, cell 0 is 1 + 249 = 250 and cell 1 is
    // 3 + 1 = 4.
    story_state.text_page.text_cells[0].code = static_cast<uint8_t>(1 + n % 250);
    story_state.text_page.text_cells[1].code = static_cast<uint8_t>(n / 250 + 1);
}

// This inverts show_page: 250 − 1 + 250 × (4 − 1) = 999.
int page_number(const HistoryPage* page) { return page->cells[0].code - 1 + 250 * (page->cells[1].code - 1); }

TEST(PageHistory, KeepsTheNewestPagesUpToItsBoundNewestFirst) {
    reset_story_engine();
    EXPECT_EQ(history_pages_kept(), 0);
    EXPECT_EQ(history_page(1), nullptr);
    // 1000 pages overfill the history, so the oldest pages must be dropped.
    for (int n = 0; n < 1000; ++n) {
        show_page(n);
        keep_history_page();
    }
    EXPECT_EQ(history_pages_kept(), history_page_count);
    EXPECT_GE(history_page_count, 200);
    ASSERT_NE(history_page(1), nullptr);
    // Page 1 is the newest, and page k holds number 1000 − k, so page 200 holds 800.
    EXPECT_EQ(page_number(history_page(1)), 999);
    EXPECT_EQ(page_number(history_page(200)), 800);
    EXPECT_EQ(page_number(history_page(history_page_count)), 1000 - history_page_count);
    // Indices are one-based: 0 and anything past the count return nullptr.
    EXPECT_EQ(history_page(history_page_count + 1), nullptr);
    EXPECT_EQ(history_page(0), nullptr);
    EXPECT_EQ(story_state.reader.history.pages.size(), static_cast<size_t>(history_page_count));  // never grows
}

TEST(PageHistory, AnEmptyPageIsNotKeptAndAChoicePageKeepsItsLinesAndTheOneTaken) {
    reset_story_engine();
    // After a reset the page holds no text, so keeping it adds nothing.
    keep_history_page();
    EXPECT_EQ(history_pages_kept(), 0);

    Choice choices[max_choices] = {};
    const std::string lines[] = {"\x82\xA0", "\x82\xA2\x82\xA4"};
    for (int k = 0; k < 2; ++k) {
        // The text is copied with no terminator, and its length is stored beside it.
        std::copy(lines[k].begin(), lines[k].end(), choices[k].text);
        choices[k].text_length = static_cast<int32_t>(lines[k].size());
    }
    // text_red is set before keeping, to check that the choice page copies it.
    story_state.text_page.text_red = 10;
    // Two choices are kept, with the second one (index 1) as the choice taken.
    keep_history_choices(choices, 2, 1);
    const HistoryPage* page = history_page(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->choice_count, 2);
    EXPECT_EQ(page->choice_taken, 1);
    EXPECT_EQ(std::string(page->choice_text[1], static_cast<size_t>(page->choice_length[1])), lines[1]);
    EXPECT_EQ(page->text_red, 10);
}

}  // namespace
