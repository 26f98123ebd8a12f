// Timings of the compositor's common draws on an 800x600 back buffer
// (build/quillondra-bench, built by make build).
#include "platform/compositor.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Draws accumulate across iterations, because the buffer is filled only once here and never reset.
Surface565 screen() {
    Surface565 s;
    s.width = 800;
    s.height = 600;
    s.pixels.assign(800 * 600, 0x8408);
    return s;
}

// The fixed seed makes every run draw the same pixels. Without alpha, the top byte is forced to
// 0xFF; with alpha, it keeps the generator's value, so alpha varies over 0..255.
Picture picture(int w, int h, bool with_alpha) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<size_t>(w) * h);
    uint32_t seed = 1;
    for (uint32_t& px : p.pixels) {
        seed = seed * 1664525u + 1013904223u;
        px = with_alpha ? seed : (seed | 0xFF000000u);
    }
    return p;
}

// A sprite: opaque inside a disc, clear outside, with a soft rim.
Picture sprite(int w, int h) {
    Picture p = picture(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps each pixel to -1..1 about the centre. d is then 1 at the centre, 0 on the
            // inscribed ellipse and negative outside it.
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            const double d = 1.0 - (dx * dx + dy * dy);
            // Alpha ramps from 0 to 255 as d goes from 0 to 0.02 (d = 0.01 gives 127), and is 255
            // further in.
            const int a = d <= 0 ? 0 : (d >= 0.02 ? 255 : static_cast<int>(d / 0.02 * 255));
            uint32_t& px = p.pixels[static_cast<size_t>(y) * w + x];
            // Keeps the random colour bits and replaces only the top byte.
            px = (px & 0xFFFFFFu) | static_cast<uint32_t>(a) << 24;
        }
    return p;
}

// One brightness value is used for all three channels; the tests pass blend modes 0 to 3.
DrawParams params(int mode, int param, int bright = 255) {
    DrawParams p;
    p.blend_mode = mode;
    p.blend_param = param;
    p.bright_r = p.bright_g = p.bright_b = bright;
    return p;
}

void BM_OpaqueFullScreen(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = picture(800, 600, false);
    for (auto _ : state) {
        composite_image(s, pic, 0, 0, false, false, params(0, 255));
        // ClobberMemory keeps the writes into s from being treated as dead and dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OpaqueFullScreen);

void BM_TransparentFullScreen(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = picture(800, 600, true);
    for (auto _ : state) {
        composite_image(s, pic, 0, 0, true, false, params(0, 255));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TransparentFullScreen);

void BM_SpriteFullScreen(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = sprite(800, 600);
    for (auto _ : state) {
        // Unlike the random-alpha picture, the sprite's pixels are almost all fully opaque or
        // fully clear, with only the thin rim between.
        composite_image(s, pic, 0, 0, true, false, params(0, 255));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpriteFullScreen);

void BM_SpriteAlphaFullScreen(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = sprite(800, 600);
    for (auto _ : state) {
        composite_image(s, pic, 0, 0, true, false, params(1, 160, 200));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpriteAlphaFullScreen);

void BM_AlphaFullScreen(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = picture(800, 600, true);
    for (auto _ : state) {
        // The fifth argument is true only in this composite_image call.
        composite_image(s, pic, 0, 0, true, true, params(1, 128, 200));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AlphaFullScreen);

void BM_AdditiveFullScreen(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = picture(800, 600, true);
    for (auto _ : state) {
        composite_image(s, pic, 0, 0, true, false, params(2, 200));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AdditiveFullScreen);

void BM_StretchedFullScreen(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = picture(400, 300, true);
    for (auto _ : state) {
        // A 400x300 picture stretched to 800x600, so each source pixel covers a 2x2 block.
        composite_stretched(s, pic, 0, 0, 800, 600, true, params(1, 128));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchedFullScreen);

void BM_RotatedFullScreen(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = picture(800, 600, true);
    for (auto _ : state) {
        // Centred on the screen at scale 1.0 with angle 0.3, the turned 800x600 picture's corners
        // fall outside the screen.
        composite_rotated(s, pic, 400, 300, 1.0, 0.3, true, false, params(1, 128));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RotatedFullScreen);

void BM_AlphaBoxFullScreen(benchmark::State& state) {
    Surface565 s = screen();
    for (auto _ : state) {
        composite_box(s, 0, 0, 800, 600, 0x000000, true, params(1, 128));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AlphaBoxFullScreen);

void BM_ThickLines(benchmark::State& state) {
    Surface565 s = screen();
    for (auto _ : state) {
        // 100 lines, each 3 wide, run from x = i*7 on the top row to x = 799 - i*5 on the bottom
        // row; for i = 99 that is 693 to 304.
        for (int i = 0; i < 100; ++i) composite_line(s, i * 7, 0, 799 - i * 5, 599, 0xFFFFFF, 3, params(2, 128));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThickLines);

void BM_ClearScreen(benchmark::State& state) {
    Surface565 s = screen();
    for (auto _ : state) {
        fill_surface(s, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearScreen);

void BM_FillScreenColour(benchmark::State& state) {
    Surface565 s = screen();
    for (auto _ : state) {
        fill_surface(s, 0x841F);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillScreenColour);

// A story free picture: 256 x 256 with alpha, turned 30 degrees, scaled 1.2.
void BM_RotatedSprite(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = sprite(256, 256);
    for (auto _ : state) {
        composite_rotated(s, pic, 400, 300, 1.2, 0.5235987756, true, false, params(1, 200));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RotatedSprite);

// A large picture turned and scaled 3x past the screen, in blend mode
// range(0), with AVX2 (range(1) = 1) or SSE2 alone (0).
void BM_RotatedLargeScaled(benchmark::State& state) {
    Surface565 s = screen();
    const Picture pic = sprite(300, 200);
    const int mode = static_cast<int>(state.range(0));
    // Only a request for the wide path can skip the run, and only when set_wide_spans returns
    // false for it.
    if (!set_wide_spans(state.range(1) != 0) && state.range(1) != 0) state.SkipWithError("no AVX2");
    for (auto _ : state) {
        // Mode 0 gets parameter 255; the other modes get 180.
        composite_rotated(s, pic, 400, 300, 3.0, 0.7, true, false, params(mode, mode == 0 ? 255 : 180));
        benchmark::ClobberMemory();
    }
    // Puts the wide path back on, so the benchmarks after this one do not run with the narrow
    // setting.
    set_wide_spans(true);
}
// Eight runs in all: modes 0 to 3, each with the wide path on and off.
BENCHMARK(BM_RotatedLargeScaled)->ArgsProduct({{0, 1, 2, 3}, {1, 0}});

}  // namespace

BENCHMARK_MAIN();
