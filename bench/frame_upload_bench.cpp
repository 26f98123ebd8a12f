// The windowed game's present and the partial redraw: a frame converted for
// the window (5-6-5 to 32 bits), the search for what changed between two
// frames, and a story frame drawn whole against drawn where it changed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/compositor.h"
#include "platform/draw_list.h"
#include "platform/frame_upload.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

std::vector<uint16_t> noise_frame(uint32_t seed) {
    std::vector<uint16_t> v(800 * 600);
    for (uint16_t& p : v) {
        seed = seed * 1664525u + 1013904223u;
        p = static_cast<uint16_t>(seed >> 16);
    }
    return v;
}

void BM_Convert565FrameToXrgb(benchmark::State& state) {
    const std::vector<uint16_t> frame = noise_frame(1);
    std::vector<uint32_t> out(800 * 600);
    const PixelLayout layout{16, 8, 0};
    for (auto _ : state) {
        for (int y = 0; y < 600; ++y) convert_565_row(frame.data() + y * 800, 800, out.data() + y * 800, 1, layout);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 2);
}
BENCHMARK(BM_Convert565FrameToXrgb);

// A 300 x 440 picture moved by a few pixels and a character of text added.
void BM_ChangedRectsStoryFrame(benchmark::State& state) {
    const std::vector<uint16_t> before = noise_frame(2);
    std::vector<uint16_t> after = before;
    for (int y = 100; y < 540; ++y)
        for (int x = 250; x < 556; ++x) after[static_cast<size_t>(y) * 800 + x] ^= 0x0821;
    for (int y = 551; y < 569; ++y)
        for (int x = 300; x < 318; ++x) after[static_cast<size_t>(y) * 800 + x] ^= 0xFFFF;
    for (auto _ : state) benchmark::DoNotOptimize(changed_frame_rects(before.data(), after.data(), 800, 600, 8));
}
BENCHMARK(BM_ChangedRectsStoryFrame);

void BM_ChangedRectsSameFrame(benchmark::State& state) {
    const std::vector<uint16_t> frame = noise_frame(3);
    const std::vector<uint16_t> same = frame;
    for (auto _ : state) benchmark::DoNotOptimize(changed_frame_rects(frame.data(), same.data(), 800, 600, 8));
}
BENCHMARK(BM_ChangedRectsSameFrame);

std::shared_ptr<const Picture> bench_picture(int w, int h, bool alpha, uint32_t seed) {
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    p->pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const bool inside = !alpha || (x > w / 6 && x < w - w / 6);
            p->pixels[static_cast<size_t>(y) * w + x] = (inside ? 0xFF000000u : 0u) | (seed >> 8);
        }
    return p;
}

// The story scene of the peer comparison, one frame: a background, three
// character pictures, one of them gliding, the text window and a page of
// characters, one more each frame. range(0): 1 draws only what changed.
void BM_StoryFrameDrawList(benchmark::State& state) {
    use_headless_platform(HeadlessConfig{});
    InitPlatform();
    set_partial_redraw(state.range(0) != 0);
    const auto background = bench_picture(800, 600, false, 1);
    const auto left = bench_picture(300, 440, true, 2), middle = bench_picture(300, 440, true, 3);
    const auto right = bench_picture(300, 440, true, 4), window = bench_picture(760, 100, false, 5);
    auto image = [](const std::shared_ptr<const Picture>& p, int x, int y, bool transparent, int blend) {
        DrawOp op;
        op.picture = p;
        op.x1 = x;
        op.y1 = y;
        op.transparent = transparent;
        op.params.blend_mode = blend;
        op.params.blend_param = 160;
        submit_draw(op);
    };
    int frame = 0;
    for (auto _ : state) {
        ClearScreen();
        image(background, 0, 0, false, 0);
        image(left, 0, 120, true, 0);
        image(middle, 100 + (frame * 8) % 300, 120, true, 0);
        image(right, 500, 120, true, 0);
        image(window, 20, 480, false, 1);
        for (int k = 0; k < frame % 70; ++k)
            DrawBox(40 + (k % 35) * 20, 500 + (k / 35) * 24, 56 + (k % 35) * 20, 516 + (k / 35) * 24,
                    MakeColour(255, 255, 255), BoxFill::filled);
        finish_drawing();
        ++frame;
    }
    set_partial_redraw(true);
    ShutdownPlatform();
}
BENCHMARK(BM_StoryFrameDrawList)->Arg(0)->Arg(1);

}  // namespace
