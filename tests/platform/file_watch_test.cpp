// Watching the data files a scene uses: a file written in place, replaced by
// a rename, deleted, or created where it was missing asks for a reload; a
// file nobody looked for does not.
#include "platform/file_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class FileWatch : public scratch::ScratchFolderTest {};

TEST_F(FileWatch, EveryWayAnEditorSavesAFileIsNoticedAndNothingElse) {
    const fs::path file = "adv/s.txt";
    const fs::path missing = "adv/later.png";
    const fs::path other = "adv/other.txt";
    fs::create_directories("adv");
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"written in place", [&] { write(file, "a longer text"); }},
        {"replaced by a rename",
         [&] {
             write("adv/s.new", "text");
             fs::rename("adv/s.new", file);
         }},
        {"deleted", [&] { fs::remove(file); }},
        {"a missing file created", [&] { write(missing, "png"); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        write(file, "text");
        fs::remove(missing);
        // File times are coarse: a change within the same tick of the clock
        // is still told apart by the size or the file's identity below.
        SetDataWatch(1);
        BeginSceneDataUse();
        note_data_file_used(file.string());
        note_data_file_used(missing.string());
        EXPECT_EQ(DataReloadRequested(), 0);
        write(other, "not looked for");
        EXPECT_EQ(DataReloadRequested(), 0);
        edit();
        EXPECT_EQ(DataReloadRequested(), 1);
        EXPECT_EQ(DataReloadRequested(), 0);  // answered once
        SetDataWatch(0);
    }
}

TEST_F(FileWatch, TheRunnersReloadIsAnsweredOnceWithoutWatching) {
    request_data_reload();
    EXPECT_EQ(DataReloadRequested(), 1);
    EXPECT_EQ(DataReloadRequested(), 0);
}

}  // namespace
