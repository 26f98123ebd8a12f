#include "platform/frame_upload.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// First and one past the last column where two rows differ; false when equal.
bool row_difference(const uint16_t* a, const uint16_t* b, int width, int& x0, int& x1) {
    if (std::memcmp(a, b, static_cast<size_t>(width) * sizeof(uint16_t)) == 0) return false;
    // Four pixels a step from either end, then one at a time.
    auto word = [](const uint16_t* p, int at) {
        uint64_t w;
        std::memcpy(&w, p + at, sizeof w);
        return w;
    };
    int first = 0;
    while (first + 4 <= width && word(a, first) == word(b, first)) first += 4;
    while (a[first] == b[first]) ++first;
    int last = width - 1;
    while (last - 3 >= first && word(a, last - 3) == word(b, last - 3)) last -= 4;
    while (a[last] == b[last]) --last;
    x0 = first;
    x1 = last + 1;
    return true;
}

inline uint32_t convert_pixel(uint32_t v, const PixelLayout& layout, uint32_t alpha) {
    const uint32_t r5 = v >> 11, g6 = (v >> 5) & 63, b5 = v & 31;
    const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
    return alpha | r << layout.red_shift | g << layout.green_shift | b << layout.blue_shift;
}

// The byte of a 32-bit pixel no channel uses, as a mask of 255.
uint32_t alpha_bits(const PixelLayout& layout) {
    const uint32_t used = 0xFFu << layout.red_shift | 0xFFu << layout.green_shift | 0xFFu << layout.blue_shift;
    return ~used;
}

}  // namespace

std::vector<FrameRect> changed_frame_rects(const uint16_t* before, const uint16_t* after, int width, int height,
                                           int max_rects) {
    std::vector<FrameRect> bands;
    if (width <= 0 || height <= 0) return bands;
    // Rows this close to a band join it: one rectangle costs more than a few rows.
    constexpr int kJoinGap = 4;
    for (int y = 0; y < height; ++y) {
        const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(width);
        int x0 = 0, x1 = 0;
        if (!row_difference(before + offset, after + offset, width, x0, x1)) continue;
        if (!bands.empty() && y - bands.back().y1 <= kJoinGap) {
            FrameRect& band = bands.back();
            band.x0 = std::min(band.x0, x0);
            band.x1 = std::max(band.x1, x1);
            band.y1 = y + 1;
        } else {
            bands.push_back(FrameRect{x0, y, x1, y + 1});
        }
    }
    // Too many: join the two neighbours with the smallest gap between them. The
    // bands are in row order and share no rows, so joined ones never overlap.
    const size_t limit = static_cast<size_t>(std::max(max_rects, 1));
    while (bands.size() > limit) {
        size_t best = 0;
        for (size_t i = 1; i + 1 < bands.size(); ++i) {
            if (bands[i + 1].y0 - bands[i].y1 < bands[best + 1].y0 - bands[best].y1) best = i;
        }
        FrameRect& a = bands[best];
        const FrameRect& b = bands[best + 1];
        a.x0 = std::min(a.x0, b.x0);
        a.x1 = std::max(a.x1, b.x1);
        a.y1 = b.y1;
        bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    return bands;
}

void convert_565_row(const uint16_t* src, int count, uint32_t* dst, int scale, const PixelLayout& layout) {
    const uint32_t alpha = alpha_bits(layout);
    if (scale > 1) {
        for (int k = 0; k < count; ++k) {
            const uint32_t p = convert_pixel(src[k], layout, alpha);
            for (int i = 0; i < scale; ++i) *dst++ = p;
        }
        return;
    }
    int k = 0;
#if defined(__SSE2__)
    // Eight pixels a step: each channel expanded in 16-bit lanes, shifted into
    // its byte of the low or the high half of the 32-bit pixel, the halves
    // then interleaved.
    const __m128i alpha_lo = _mm_set1_epi16(static_cast<short>(alpha & 0xFFFF));
    const __m128i alpha_hi = _mm_set1_epi16(static_cast<short>(alpha >> 16));
    const __m128i shift_r = _mm_cvtsi32_si128(layout.red_shift & 15);
    const __m128i shift_g = _mm_cvtsi32_si128(layout.green_shift & 15);
    const __m128i shift_b = _mm_cvtsi32_si128(layout.blue_shift & 15);
    const bool r_high = layout.red_shift >= 16, g_high = layout.green_shift >= 16, b_high = layout.blue_shift >= 16;
    const __m128i zero = _mm_setzero_si128();
    for (; k + 8 <= count; k += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
        const __m128i r5 = _mm_srli_epi16(v, 11);
        const __m128i g6 = _mm_and_si128(_mm_srli_epi16(v, 5), _mm_set1_epi16(63));
        const __m128i b5 = _mm_and_si128(v, _mm_set1_epi16(31));
        const __m128i r = _mm_sll_epi16(_mm_or_si128(_mm_slli_epi16(r5, 3), _mm_srli_epi16(r5, 2)), shift_r);
        const __m128i g = _mm_sll_epi16(_mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4)), shift_g);
        const __m128i b = _mm_sll_epi16(_mm_or_si128(_mm_slli_epi16(b5, 3), _mm_srli_epi16(b5, 2)), shift_b);
        __m128i lo = alpha_lo, hi = alpha_hi;
        lo = _mm_or_si128(lo, r_high ? zero : r);
        hi = _mm_or_si128(hi, r_high ? r : zero);
        lo = _mm_or_si128(lo, g_high ? zero : g);
        hi = _mm_or_si128(hi, g_high ? g : zero);
        lo = _mm_or_si128(lo, b_high ? zero : b);
        hi = _mm_or_si128(hi, b_high ? b : zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_unpacklo_epi16(lo, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k + 4), _mm_unpackhi_epi16(lo, hi));
    }
#endif
    for (; k < count; ++k) dst[k] = convert_pixel(src[k], layout, alpha);
}
