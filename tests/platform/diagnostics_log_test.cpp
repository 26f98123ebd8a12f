// The diagnostics log: off by default, one line per message with the frame and
// category, and a summary by category when it closes.
#include "platform/diagnostics_log.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace {

// Fixture whose TearDown closes the log and sets the frame back to -1 before the scratch folder's
// own teardown, so a test that stops early cannot leave logging on, or a frame number set, for the
// next test.
class DiagnosticsLogTest : public scratch::ScratchFolderTest {
protected:
    void TearDown() override {
        close_diagnostics_log();
        set_diagnostics_frame(-1);
        scratch::ScratchFolderTest::TearDown();
    }
};

TEST_F(DiagnosticsLogTest, OffByDefaultWritesNothing) {
    EXPECT_FALSE(LogEnabled());
    // With no log open, this call has to return without writing anything.
    LogMessage(LogCategory::data, "never %d", 1);  // must not crash or write
    close_diagnostics_log();
}

TEST_F(DiagnosticsLogTest, LinesCarryFrameAndCategoryAndEndWithASummary) {
    std::string error;
    ASSERT_TRUE(open_diagnostics_log("diag.log", error)) << error;
    EXPECT_TRUE(LogEnabled());
    // Frame -1 is written as "[start-up]" instead of a frame number, as the expected text below
    // shows.
    set_diagnostics_frame(-1);
    LogMessage(LogCategory::data, "%s: cannot open", "gra\\title.png");
    set_diagnostics_frame(12);
    LogMessage(LogCategory::script, "unknown keyword \"%s\"", "lv");
    LogMessage(LogCategory::script, "label %d missing", 3);
    // The count per category can be read while the log is open: two script lines so far.
    EXPECT_EQ(diagnostics_count(LogCategory::script), 2);
    close_diagnostics_log();
    EXPECT_FALSE(LogEnabled());
    // Closing turns logging off and appends one summary line: the total of 3 is data 1 plus script
    // 2.
    EXPECT_EQ(file_bytes("diag.log"),
              "[start-up] data: gra\\title.png: cannot open\n"
              "[frame 12] script: unknown keyword \"lv\"\n"
              "[frame 12] script: label 3 missing\n"
              "summary: 3 lines (data 1, script 2)\n");
}

TEST_F(DiagnosticsLogTest, AnUnwritableLogIsRefusedWithTheReason) {
    std::string error;
    // The folder does not exist, so opening fails, the error names the whole path, and logging
    // stays off.
    EXPECT_FALSE(open_diagnostics_log("no/such/folder/diag.log", error));
    EXPECT_NE(error.find("no/such/folder/diag.log"), std::string::npos);
    EXPECT_FALSE(LogEnabled());
}

}  // namespace
