// The game plays from packed archives exactly as from the loose folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/headless_run.h"

namespace {

// Copies the sample data as loose folders, packs each of the four folders that exist into a
// same-named .kpz archive in a second folder, then replays one input in both and compares state
// logs and screenshots.
TEST(PackedDataReplay, ArchivesGiveTheSameStateLogAndScreenshotsAsFolders) {
    DataFolder loose;
    if (!loose.copy_sample_data()) GTEST_SKIP() << "the sample data has not been generated";
    DataFolder packed;
    for (const char* folder : {"gra", "sound", "map", "adv"}) {
        if (!std::filesystem::exists(loose.path / folder)) continue;
        // Single quotes keep each path one shell word; output is discarded, and any nonzero status
        // fails the test with the command shown.
        const std::string command = std::string("'") + QUILLONDRA_KPZ + "' pack '" + (loose.path / folder).string() +
                                    "' '" + (packed.path / folder).string() + ".kpz' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // A folder beside an archive is ignored: a wrong title picture there must not show.
    packed.put("gra/title.png", "not a picture");

    const std::string input = "2 mouse 200 420\n5 tap LEFT\n9 tap RIGHT\n12 tap LEFT\n14 tap Z\n";
    // The same input drives both runs, with screenshots after frames 3 and 16 in each folder.
    const HeadlessRun a = run_headless(loose.path, input,
                                       {"--frames", "20", "--screenshot", "3:" + (loose.path / "shot.png").string(),
                                        "--screenshot", "16:" + (loose.path / "shot2.png").string()});
    const HeadlessRun b = run_headless(packed.path, input,
                                       {"--frames", "20", "--screenshot", "3:" + (packed.path / "shot.png").string(),
                                        "--screenshot", "16:" + (packed.path / "shot2.png").string()});
    ASSERT_EQ(a.exit_code, 0) << a.error_output;
    ASSERT_EQ(b.exit_code, 0) << b.error_output;
    EXPECT_EQ(a.frames, b.frames);
    // An empty first screenshot would let the equality below pass trivially, so it is ruled out
    // first.
    EXPECT_FALSE(loose.read("shot.png").empty());
    EXPECT_EQ(loose.read("shot.png"), packed.read("shot.png"));
    EXPECT_EQ(loose.read("shot2.png"), packed.read("shot2.png"));
}

}  // namespace
