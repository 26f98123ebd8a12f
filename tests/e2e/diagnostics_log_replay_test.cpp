// The headless runner's --log on a data folder with missing and damaged
// files: each is named with its path and the reason, then a summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/headless_run.h"

namespace {

TEST(DiagnosticsLogReplay, NamesEveryFileThatFailedAndWhy) {
    DataFolder data;
    // The file starts with the PNG signature and holds nothing after it, so it opens and only
    // decoding fails; that is why its expected reason is "damaged or unsupported" and not "not a
    // PNG".
    data.put("gra/go.png", "\x89PNG\r\n\x1a\n but nothing after");
    data.put("gra/ready.png", "neither a PNG, a JPEG nor a BMP");
    data.put("sound/rdy.ogg", "OggS and then nothing an Ogg decoder wants");
    const std::filesystem::path log = data.path / "run.log";
    const HeadlessRun run = run_headless(data.path, "", {"--frames", "2", "--log", log.string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    std::ifstream in(log);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // gra/title.png and gra/logo.mpg are never put, so they must be reported as missing.
    for (const char* expected : {
             "[start-up] data: gra\\title.png: cannot open gra/title.png: No such file or directory",
             "[start-up] data: gra\\go.png: cannot decode: a damaged or unsupported PNG picture",
             "[start-up] data: gra\\ready.png: cannot decode: not a PNG, JPEG or BMP picture",
             "[start-up] audio: sound\\rdy.ogg: cannot decode: a damaged or unsupported Ogg Vorbis file",
             "[start-up] data: gra\\logo.mpg: cannot open gra/logo.mpg: No such file or directory",
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // Searching back from size() - 2 skips the log's closing newline and lands on the start of its
    // last line; with no earlier newline, npos + 1 wraps to 0.
    const size_t last_line = text.rfind('\n', text.size() - 2) + 1;
    EXPECT_EQ(text.compare(last_line, 9, "summary: "), 0) << text.substr(last_line);
}

}  // namespace
