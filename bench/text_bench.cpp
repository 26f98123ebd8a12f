// Text drawing: a full page of the story window (four lines of 35 characters)
// in the size-18 face, as the story draws it every presented frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/draw_list.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

void BM_StoryPageText(benchmark::State& state) {
    use_headless_platform(HeadlessConfig{});
    InitPlatform();
    const FontHandle font = CreateFontToHandle(nullptr, 18, 5, FontType::anti_aliased);
    // "あ" .. in Shift-JIS: 0x82 0xA0 + k
    std::string line;
    for (int k = 0; k < 35; ++k) {
        line += static_cast<char>(0x82);
        line += static_cast<char>(0xA0 + (k % 80));
    }
    for (auto _ : state) {
        for (int row = 0; row < 4; ++row)
            for (int n = 0; n < 35; ++n)
                DrawTextWithFont(110 + n * 17, 551 + row * 20, line.substr(2 * n, 2).c_str(), MakeColour(255, 255, 255),
                                 font, 0);
        finish_drawing();
    }
    DeleteFontHandle(font);
    ShutdownPlatform();
}
BENCHMARK(BM_StoryPageText);

}  // namespace
