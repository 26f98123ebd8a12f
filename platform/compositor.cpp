// Our software compositor. Every draw reduces to horizontal spans of 32-bit source
// pixels laid over a run of 5-6-5 destination pixels; one span routine per blend
// mode (chosen once per draw, never per pixel) does the arithmetic in integers.
//
// Colour arithmetic: a source channel s is first scaled by the draw brightness,
// s' = s * bright / 255, then laid over the destination d with the coverage a
// (the picture's alpha when transparency is honoured, else 255):
//   none      d + (s' - d) * a / 255
//   alpha     the same with a * param / 255
//   additive  min(255, d + s' * (a * param / 255) / 255)
//   subtract  max(0,   d - s' * (a * param / 255) / 255)
// Every "/ 255" rounds to nearest. A pixel whose coverage comes to 0 is left
// exactly as it was.
#include "platform/compositor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLONDRA_WIDE_SPANS 1
#endif

namespace {

inline uint16_t pack(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

inline int expand5(int v) { return (v << 3) | (v >> 2); }

inline int expand6(int v) { return (v << 2) | (v >> 4); }

inline int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

bool surface_ok(const Surface565& s) {
    return s.width > 0 && s.height > 0 &&
           s.pixels.size() >= static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
}

bool picture_ok(const Picture& p) {
    return p.width > 0 && p.height > 0 &&
           p.pixels.size() >= static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
}

// The clip within the surface.
int64_t clip_left(const Surface565& s) { return std::max(s.clip_x0, 0); }
int64_t clip_top(const Surface565& s) { return std::max(s.clip_y0, 0); }
int64_t clip_right(const Surface565& s) { return std::min(s.clip_x1, s.width); }
int64_t clip_bottom(const Surface565& s) { return std::min(s.clip_y1, s.height); }

uint16_t* row_of(Surface565& s, int64_t y) {
    return s.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s.width);
}

// Everything a span routine needs, worked out once per draw.
struct Blend {
    uint8_t bright_r = 255, bright_g = 255, bright_b = 255;
    uint8_t param = 255;       // blend parameter (coverage multiplier for modes 1 to 3)
    uint8_t opaque_cov = 255;  // coverage of every pixel when alpha is not honoured
};

using SpanFn = void (*)(uint16_t* dst, const uint32_t* src, int count, const Blend& blend);

// x / 255 rounded to nearest, exact for x <= 255 * 255: (x + 128 + ((x + 128) >> 8)) >> 8.
inline uint32_t udiv255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

#if defined(__SSE2__)
// Eight pixels at a time in 16-bit lanes: every intermediate value (a product of
// two channels, a lerp sum, the rounding terms) stays below 65536.
inline __m128i div255_x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i channel_x8(__m128i p0, __m128i p1, int shift) {
    const __m128i low8 = _mm_set1_epi32(0xFF);
    return _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(p0, _mm_cvtsi32_si128(shift)), low8),
                           _mm_and_si128(_mm_srl_epi32(p1, _mm_cvtsi32_si128(shift)), low8));
}

inline __m128i pack_x8(__m128i r, __m128i g, __m128i b) {
    const __m128i hi = _mm_slli_epi16(_mm_and_si128(r, _mm_set1_epi16(0xF8)), 8);
    const __m128i mid = _mm_slli_epi16(_mm_and_si128(g, _mm_set1_epi16(0xFC)), 3);
    return _mm_or_si128(_mm_or_si128(hi, mid), _mm_srli_epi16(b, 3));
}

inline __m128i expand5_x8(__m128i v) { return _mm_or_si128(_mm_slli_epi16(v, 3), _mm_srli_epi16(v, 2)); }
#endif

// One span routine per blend mode, with and without the picture's alpha and the
// brightness; the mode is never looked at inside the loop. The arithmetic is
// branch-free, so a pixel of coverage 0 would come out exactly as it was
// (d * 255 / 255 = d, and packing an unpacked value gives it back); such pixels
// are skipped anyway where that is cheap.
template <int Mode, bool Transparent, bool Bright>
void blend_span(uint16_t* d, const uint32_t* s, int n, const Blend& t) {
    const uint32_t br = t.bright_r, bg = t.bright_g, bb = t.bright_b;
    const uint32_t param = t.param;
    const uint32_t opaque_cov = t.opaque_cov;
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i brv = _mm_set1_epi16(static_cast<short>(br));
    const __m128i bgv = _mm_set1_epi16(static_cast<short>(bg));
    const __m128i bbv = _mm_set1_epi16(static_cast<short>(bb));
    const __m128i paramv = _mm_set1_epi16(static_cast<short>(param));
    const __m128i opaquev = _mm_set1_epi16(static_cast<short>(opaque_cov));
    for (; k + 8 <= n; k += 8) {
        const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k + 4));
        __m128i c = opaquev;
        if constexpr (Transparent) {
            c = _mm_packs_epi32(_mm_srli_epi32(p0, 24), _mm_srli_epi32(p1, 24));
            if constexpr (Mode != 0) c = div255_x8(_mm_mullo_epi16(c, paramv));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(c, zero)) == 0xFFFF) continue;
        }
        __m128i sr = channel_x8(p0, p1, 16), sg = channel_x8(p0, p1, 8), sb = channel_x8(p0, p1, 0);
        if constexpr (Bright) {
            sr = div255_x8(_mm_mullo_epi16(sr, brv));
            sg = div255_x8(_mm_mullo_epi16(sg, bgv));
            sb = div255_x8(_mm_mullo_epi16(sb, bbv));
        }
        __m128i* out = reinterpret_cast<__m128i*>(d + k);
        if constexpr (Mode == 0 && !Transparent) {
            _mm_storeu_si128(out, pack_x8(sr, sg, sb));
            continue;
        }
        if constexpr (Mode <= 1 && Transparent) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(c, full)) == 0xFFFF) {
                _mm_storeu_si128(out, pack_x8(sr, sg, sb));
                continue;
            }
        }
        const __m128i v = _mm_loadu_si128(out);
        const __m128i dr = expand5_x8(_mm_srli_epi16(v, 11));
        const __m128i g6 = _mm_and_si128(_mm_srli_epi16(v, 5), _mm_set1_epi16(63));
        const __m128i dg = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
        const __m128i db = expand5_x8(_mm_and_si128(v, _mm_set1_epi16(31)));
        __m128i r, g, b;
        if constexpr (Mode <= 1) {
            const __m128i ic = _mm_sub_epi16(full, c);
            r = div255_x8(_mm_add_epi16(_mm_mullo_epi16(sr, c), _mm_mullo_epi16(dr, ic)));
            g = div255_x8(_mm_add_epi16(_mm_mullo_epi16(sg, c), _mm_mullo_epi16(dg, ic)));
            b = div255_x8(_mm_add_epi16(_mm_mullo_epi16(sb, c), _mm_mullo_epi16(db, ic)));
        } else {
            const __m128i ar = div255_x8(_mm_mullo_epi16(sr, c));
            const __m128i ag = div255_x8(_mm_mullo_epi16(sg, c));
            const __m128i ab = div255_x8(_mm_mullo_epi16(sb, c));
            if constexpr (Mode == 2) {
                r = _mm_min_epi16(_mm_add_epi16(dr, ar), full);  // sums stay below 511
                g = _mm_min_epi16(_mm_add_epi16(dg, ag), full);
                b = _mm_min_epi16(_mm_add_epi16(db, ab), full);
            } else {
                r = _mm_subs_epu16(dr, ar);
                g = _mm_subs_epu16(dg, ag);
                b = _mm_subs_epu16(db, ab);
            }
        }
        _mm_storeu_si128(out, pack_x8(r, g, b));
    }
#endif
    for (; k < n; ++k) {
        const uint32_t p = s[k];
        uint32_t c = opaque_cov;
        if constexpr (Transparent) {
            c = p >> 24;
            if constexpr (Mode != 0) c = udiv255(c * param);
            if (c == 0) continue;
        }
        uint32_t sr = (p >> 16) & 255, sg = (p >> 8) & 255, sb = p & 255;
        if constexpr (Bright) {
            sr = udiv255(sr * br);
            sg = udiv255(sg * bg);
            sb = udiv255(sb * bb);
        }
        if constexpr (Mode == 0 && !Transparent) {
            d[k] = pack(static_cast<int>(sr), static_cast<int>(sg), static_cast<int>(sb));
            continue;
        }
        const uint32_t v = d[k];
        const uint32_t r5 = v >> 11, g6 = (v >> 5) & 63, b5 = v & 31;
        const uint32_t dr = (r5 << 3) | (r5 >> 2), dg = (g6 << 2) | (g6 >> 4), db = (b5 << 3) | (b5 >> 2);
        uint32_t r, g, b;
        if constexpr (Mode <= 1) {
            const uint32_t ic = 255 - c;
            r = udiv255(sr * c + dr * ic);
            g = udiv255(sg * c + dg * ic);
            b = udiv255(sb * c + db * ic);
        } else {
            const uint32_t ar = udiv255(sr * c), ag = udiv255(sg * c), ab = udiv255(sb * c);
            if constexpr (Mode == 2) {
                r = std::min<uint32_t>(dr + ar, 255);
                g = std::min<uint32_t>(dg + ag, 255);
                b = std::min<uint32_t>(db + ab, 255);
            } else {
                r = dr > ar ? dr - ar : 0;
                g = dg > ag ? dg - ag : 0;
                b = db > ab ? db - ab : 0;
            }
        }
        d[k] = pack(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    }
}

#if defined(QUILLONDRA_WIDE_SPANS)
// The same arithmetic sixteen pixels at a time with AVX2, on processors that
// have it (chosen at run time); the rest of a span goes to blend_span.
#define WIDE __attribute__((target("avx2")))

WIDE inline __m256i div255_x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// One channel of sixteen pixels in 16-bit lanes, in pixel order: q0 holds
// pixels 0-3 and 8-11, q1 pixels 4-7 and 12-15, so the lane-wise pack
// lines them up.
template <int Shift>
WIDE inline __m256i channel_x16(__m256i q0, __m256i q1) {
    const __m256i low8 = _mm256_set1_epi32(0xFF);
    return _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(q0, Shift), low8),
                              _mm256_and_si256(_mm256_srli_epi32(q1, Shift), low8));
}

WIDE inline __m256i pack_x16(__m256i r, __m256i g, __m256i b) {
    const __m256i hi = _mm256_slli_epi16(_mm256_and_si256(r, _mm256_set1_epi16(0xF8)), 8);
    const __m256i mid = _mm256_slli_epi16(_mm256_and_si256(g, _mm256_set1_epi16(0xFC)), 3);
    return _mm256_or_si256(_mm256_or_si256(hi, mid), _mm256_srli_epi16(b, 3));
}

WIDE inline __m256i expand5_x16(__m256i v) { return _mm256_or_si256(_mm256_slli_epi16(v, 3), _mm256_srli_epi16(v, 2)); }

// Eight pixels 0xAARRGGBB straight to 5-6-5 in their 32-bit lanes: the top
// five bits of red and blue side by side in the two halves of each lane,
// joined by one multiply-add (blue + red 2^11), and green's top six bits
// between them.
WIDE inline __m256i to565_x8(__m256i p) {
    const __m256i rb = _mm256_madd_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 3), _mm256_set1_epi32(0x001F001F)),
                                         _mm256_set1_epi32(0x08000001));
    return _mm256_or_si256(rb, _mm256_and_si256(_mm256_srli_epi32(p, 5), _mm256_set1_epi32(0x07E0)));
}

// Sixteen pixels laid down unchanged (full coverage, full brightness); q0,
// q1 as channel_x16 takes them, so the lane-wise pack puts them in order.
WIDE inline __m256i opaque_x16(__m256i q0, __m256i q1) { return _mm256_packus_epi32(to565_x8(q0), to565_x8(q1)); }

template <int Mode, bool Transparent, bool Bright>
WIDE void blend_span_wide(uint16_t* d, const uint32_t* s, int n, const Blend& t) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i brv = _mm256_set1_epi16(static_cast<short>(t.bright_r));
    const __m256i bgv = _mm256_set1_epi16(static_cast<short>(t.bright_g));
    const __m256i bbv = _mm256_set1_epi16(static_cast<short>(t.bright_b));
    const __m256i paramv = _mm256_set1_epi16(static_cast<short>(t.param));
    const __m256i opaquev = _mm256_set1_epi16(static_cast<short>(t.opaque_cov));
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k));
        const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k + 8));
        const __m256i q0 = _mm256_permute2x128_si256(p0, p1, 0x20);
        const __m256i q1 = _mm256_permute2x128_si256(p0, p1, 0x31);
        __m256i* out = reinterpret_cast<__m256i*>(d + k);
        if constexpr (Mode == 0 && !Transparent && !Bright) {
            _mm256_storeu_si256(out, opaque_x16(q0, q1));
            continue;
        }
        __m256i c = opaquev;
        if constexpr (Transparent) {
            c = _mm256_packs_epi32(_mm256_srli_epi32(q0, 24), _mm256_srli_epi32(q1, 24));
            if constexpr (Mode != 0) c = div255_x16(_mm256_mullo_epi16(c, paramv));
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(c, zero)) == -1) continue;
            if constexpr (Mode <= 1 && !Bright) {
                if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(c, full)) == -1) {
                    _mm256_storeu_si256(out, opaque_x16(q0, q1));
                    continue;
                }
            }
        }
        __m256i sr = channel_x16<16>(q0, q1), sg = channel_x16<8>(q0, q1), sb = channel_x16<0>(q0, q1);
        if constexpr (Bright) {
            sr = div255_x16(_mm256_mullo_epi16(sr, brv));
            sg = div255_x16(_mm256_mullo_epi16(sg, bgv));
            sb = div255_x16(_mm256_mullo_epi16(sb, bbv));
        }
        if constexpr (Mode == 0 && !Transparent) {
            _mm256_storeu_si256(out, pack_x16(sr, sg, sb));
            continue;
        }
        if constexpr (Mode <= 1 && Transparent && Bright) {
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(c, full)) == -1) {
                _mm256_storeu_si256(out, pack_x16(sr, sg, sb));
                continue;
            }
        }
        const __m256i v = _mm256_loadu_si256(out);
        const __m256i dr = expand5_x16(_mm256_srli_epi16(v, 11));
        const __m256i g6 = _mm256_and_si256(_mm256_srli_epi16(v, 5), _mm256_set1_epi16(63));
        const __m256i dg = _mm256_or_si256(_mm256_slli_epi16(g6, 2), _mm256_srli_epi16(g6, 4));
        const __m256i db = expand5_x16(_mm256_and_si256(v, _mm256_set1_epi16(31)));
        __m256i r, g, b;
        if constexpr (Mode <= 1) {
            const __m256i ic = _mm256_sub_epi16(full, c);
            r = div255_x16(_mm256_add_epi16(_mm256_mullo_epi16(sr, c), _mm256_mullo_epi16(dr, ic)));
            g = div255_x16(_mm256_add_epi16(_mm256_mullo_epi16(sg, c), _mm256_mullo_epi16(dg, ic)));
            b = div255_x16(_mm256_add_epi16(_mm256_mullo_epi16(sb, c), _mm256_mullo_epi16(db, ic)));
        } else {
            const __m256i ar = div255_x16(_mm256_mullo_epi16(sr, c));
            const __m256i ag = div255_x16(_mm256_mullo_epi16(sg, c));
            const __m256i ab = div255_x16(_mm256_mullo_epi16(sb, c));
            if constexpr (Mode == 2) {
                r = _mm256_min_epi16(_mm256_add_epi16(dr, ar), full);
                g = _mm256_min_epi16(_mm256_add_epi16(dg, ag), full);
                b = _mm256_min_epi16(_mm256_add_epi16(db, ab), full);
            } else {
                r = _mm256_subs_epu16(dr, ar);
                g = _mm256_subs_epu16(dg, ag);
                b = _mm256_subs_epu16(db, ab);
            }
        }
        _mm256_storeu_si256(out, pack_x16(r, g, b));
    }
    if (k < n) blend_span<Mode, Transparent, Bright>(d + k, s + k, n - k, t);
}
#undef WIDE

bool wide_spans_available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}
#else
bool wide_spans_available() { return false; }
#endif

bool& wide_spans_wanted() {
    static bool wanted = true;
    return wanted;
}

template <int Mode, bool Transparent, bool Bright>
SpanFn span_for() {
#if defined(QUILLONDRA_WIDE_SPANS)
    if (wide_spans_wanted() && wide_spans_available()) return blend_span_wide<Mode, Transparent, Bright>;
#endif
    return blend_span<Mode, Transparent, Bright>;
}

template <int Mode, bool Transparent>
SpanFn pick_span(bool bright) {
    return bright ? span_for<Mode, Transparent, true>() : span_for<Mode, Transparent, false>();
}

// Works out the blend for one draw. false when the draw cannot change any pixel
// (zero opacity).
bool prepare_blend(const DrawParams& params, bool transparent, Blend& blend, SpanFn& fn) {
    int mode = params.blend_mode;
    if (mode < 0 || mode > 3) mode = 0;
    const int param = clamp255(params.blend_param);
    if (mode == 1 && param == 255) mode = 0;  // identical results, cheaper path
    if (mode != 0 && param == 0) return false;
    blend.bright_r = static_cast<uint8_t>(clamp255(params.bright_r));
    blend.bright_g = static_cast<uint8_t>(clamp255(params.bright_g));
    blend.bright_b = static_cast<uint8_t>(clamp255(params.bright_b));
    blend.param = static_cast<uint8_t>(param);
    blend.opaque_cov = static_cast<uint8_t>(mode == 0 ? 255 : param);
    const bool bright = blend.bright_r != 255 || blend.bright_g != 255 || blend.bright_b != 255;
    switch (mode * 2 + (transparent ? 1 : 0)) {
        case 0:
            fn = pick_span<0, false>(bright);
            break;
        case 1:
            fn = pick_span<0, true>(bright);
            break;
        case 2:
            fn = pick_span<1, false>(bright);
            break;
        case 3:
            fn = pick_span<1, true>(bright);
            break;
        case 4:
            fn = pick_span<2, false>(bright);
            break;
        case 5:
            fn = pick_span<2, true>(bright);
            break;
        case 6:
            fn = pick_span<3, false>(bright);
            break;
        default:
            fn = pick_span<3, true>(bright);
            break;
    }
    return true;
}

// Nearest source index for the k-th of len destination pixels stretched over src
// source pixels, sampling at the pixel centre: floor((k + 0.5) * src / len).
// k < len <= 2^32 and src < 2^31, so the product stays below 2^64.
inline int64_t stretch_index(int64_t k, int64_t len, int64_t src) {
    const uint64_t num = (2 * static_cast<uint64_t>(k) + 1) * static_cast<uint64_t>(src);
    return static_cast<int64_t>(num / (2 * static_cast<uint64_t>(len)));
}

// Lays a span of one colour over [x0, x1) of row y (already clipped).
void colour_span(Surface565& dst, int64_t y, int64_t x0, int64_t x1, const std::vector<uint32_t>& colour, SpanFn fn,
                 const Blend& blend) {
    if (x0 >= x1) return;
    fn(row_of(dst, y) + x0, colour.data(), static_cast<int>(x1 - x0), blend);
}

// ---- lines ------------------------------------------------------------------
// A line walks its major axis one pixel per step, i = 0 .. n-1 (the end point,
// step n, is not drawn); the minor axis moves by round(i * m / n), a half rounding
// toward the start, exactly as the classic Bresenham decision does.
struct LineWalk {
    int64_t x1, y1;
    int64_t sx, sy;  // -1, 0 or 1
    uint64_t n;      // major length
    uint64_t m;      // minor length, <= n
    bool x_major;
};

// Products of two lengths below 2^33 need more than 64 bits.
__extension__ typedef unsigned __int128 u128;

// Minor offset at step i (i < n).
inline uint64_t minor_offset(const LineWalk& w, uint64_t i) {
    if (w.m == 0) return 0;
    const uint64_t q = i * w.m;  // < 2^64: i < 2^32, m < 2^32
    const uint64_t a = q / w.n;
    const uint64_t r = q % w.n;
    return a + (2 * r > w.n ? 1 : 0);
}

// First step whose minor offset reaches M (n when none does).
inline uint64_t first_step_at(const LineWalk& w, int64_t M) {
    if (M <= 0) return 0;
    if (w.m == 0) return w.n;
    // offset(i) >= M  <=>  2 i m > n (2M - 1)
    const u128 lhs = static_cast<u128>(w.n) * static_cast<u128>(2 * static_cast<uint64_t>(M) - 1);
    const u128 i = lhs / (2 * static_cast<u128>(w.m)) + 1;
    return i > w.n ? w.n : static_cast<uint64_t>(i);
}

// One destination row of a turned picture: its texels are read at 32.32
// fixed-point coordinates stepped by du, dv a pixel; where a stepped value
// lies within margin of a texel edge the formula (hw + (rx c + ry s) / scale,
// hh + (-rx s + ry c) / scale at the pixel's centre) decides.
struct RowSampler {
    const uint32_t* texels = nullptr;
    int64_t width = 0;  // of the picture
    int64_t du = 0, dv = 0;
    uint32_t margin = 0, near_edge = 0;  // near_edge = 2 margin
    double hw = 0, hh = 0, c = 0, s = 0, scale = 1, cx = 0, ry = 0;
    int64_t x0 = 0;  // the column of step 0
};

inline bool near_texel_edge(const RowSampler& r, int64_t fu, int64_t fv) {
    return static_cast<uint32_t>(static_cast<uint32_t>(fu) + r.margin) < r.near_edge ||
           static_cast<uint32_t>(static_cast<uint32_t>(fv) + r.margin) < r.near_edge;
}

[[gnu::noinline]] void texel_by_formula(const RowSampler& r, int64_t k, int64_t& iu, int64_t& iv) {
    const double rx = (static_cast<double>(r.x0 + k) + 0.5) - r.cx;
    iu = static_cast<int64_t>(std::floor(r.hw + (rx * r.c + r.ry * r.s) / r.scale));
    iv = static_cast<int64_t>(std::floor(r.hh + (-rx * r.s + r.ry * r.c) / r.scale));
}

// The texel of step k, whose stepped coordinates are fu, fv.
inline void texel_at(const RowSampler& r, int64_t k, int64_t fu, int64_t fv, int64_t& iu, int64_t& iv) {
    iu = fu >> 32;
    iv = fv >> 32;
    if (near_texel_edge(r, fu, fv)) texel_by_formula(r, k, iu, iv);
}

// Reads the count texels from step k on (all inside the picture) into out.
template <bool Mirror>
void sample_row(const RowSampler& r, int64_t k, int64_t fu, int64_t fv, int count, uint32_t* out) {
    const uint32_t* texels = r.texels;
    const int64_t width = r.width, du = r.du, dv = r.dv;
    for (int i = 0; i < count; ++i, ++k, fu += du, fv += dv) {
        int64_t iu = fu >> 32, iv = fv >> 32;
        if (near_texel_edge(r, fu, fv)) [[unlikely]]
            texel_by_formula(r, k, iu, iv);
        const int64_t column = Mirror ? width - 1 - iu : iu;
        out[i] = texels[static_cast<size_t>(iv * width + column)];
    }
}

#if defined(QUILLONDRA_WIDE_SPANS)
// The same eight pixels at a time with AVX2: the coordinates of the even and
// the odd pixels in two registers of 64-bit lanes each, their whole and
// fractional halves taken out in pixel order, and the texels gathered. Eight
// pixels of which one lies near a texel edge are read one by one.
template <bool Mirror>
__attribute__((target("avx2"))) void sample_row_wide(const RowSampler& r, int64_t k, int64_t fu, int64_t fv, int count,
                                                     uint32_t* out) {
    int i = 0;
    if (count >= 8) {
        const int64_t du = r.du, dv = r.dv;
        __m256i u_even = _mm256_set_epi64x(fu + 6 * du, fu + 4 * du, fu + 2 * du, fu);
        __m256i u_odd = _mm256_set_epi64x(fu + 7 * du, fu + 5 * du, fu + 3 * du, fu + du);
        __m256i v_even = _mm256_set_epi64x(fv + 6 * dv, fv + 4 * dv, fv + 2 * dv, fv);
        __m256i v_odd = _mm256_set_epi64x(fv + 7 * dv, fv + 5 * dv, fv + 3 * dv, fv + dv);
        const __m256i u_step = _mm256_set1_epi64x(8 * du), v_step = _mm256_set1_epi64x(8 * dv);
        const __m256i sign = _mm256_set1_epi32(INT32_MIN);
        const __m256i margin = _mm256_set1_epi32(static_cast<int>(r.margin));
        const __m256i near_edge = _mm256_xor_si256(_mm256_set1_epi32(static_cast<int>(r.near_edge)), sign);
        const __m256i width = _mm256_set1_epi32(static_cast<int>(r.width));
        const __m256i last_column = _mm256_set1_epi32(static_cast<int>(r.width - 1));
        const int* texels = reinterpret_cast<const int*>(r.texels);
        for (; i + 8 <= count; i += 8) {
            const __m256i frac_u = _mm256_blend_epi32(u_even, _mm256_slli_epi64(u_odd, 32), 0xAA);
            const __m256i frac_v = _mm256_blend_epi32(v_even, _mm256_slli_epi64(v_odd, 32), 0xAA);
            // (frac + margin) mod 2^32 < 2 margin, unsigned, for either coordinate
            const __m256i near_u =
                _mm256_cmpgt_epi32(near_edge, _mm256_xor_si256(_mm256_add_epi32(frac_u, margin), sign));
            const __m256i near_v =
                _mm256_cmpgt_epi32(near_edge, _mm256_xor_si256(_mm256_add_epi32(frac_v, margin), sign));
            if (_mm256_movemask_epi8(_mm256_or_si256(near_u, near_v)) != 0) [[unlikely]] {
                sample_row<Mirror>(r, k + i, fu + i * du, fv + i * dv, 8, out + i);
            } else {
                const __m256i iu = _mm256_blend_epi32(_mm256_srli_epi64(u_even, 32), u_odd, 0xAA);
                const __m256i iv = _mm256_blend_epi32(_mm256_srli_epi64(v_even, 32), v_odd, 0xAA);
                const __m256i column = Mirror ? _mm256_sub_epi32(last_column, iu) : iu;
                const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(iv, width), column);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_i32gather_epi32(texels, index, 4));
            }
            u_even = _mm256_add_epi64(u_even, u_step);
            u_odd = _mm256_add_epi64(u_odd, u_step);
            v_even = _mm256_add_epi64(v_even, v_step);
            v_odd = _mm256_add_epi64(v_odd, v_step);
        }
    }
    if (i < count) sample_row<Mirror>(r, k + i, fu + i * r.du, fv + i * r.dv, count - i, out + i);
}
#endif

// The rotated draw by its formula alone, two divisions a pixel (see
// composite_rotated); used only when the stepped form cannot be trusted.
void rotated_by_formula(Surface565& dst, const Picture& src, double cx, double cy, double scale, double c, double s,
                        int64_t bx0, int64_t bx1, int64_t by0, int64_t by1, bool mirror, SpanFn fn,
                        const Blend& blend) {
    const double w = src.width, h = src.height;
    const double hw = w / 2.0, hh = h / 2.0;
    std::vector<uint32_t> buffer(static_cast<size_t>(bx1 - bx0));
    const int sw = src.width, shgt = src.height;
    for (int64_t py = by0; py < by1; ++py) {
        uint16_t* drow = row_of(dst, py);
        const double ry = (static_cast<double>(py) + 0.5) - cy;
        int64_t run_start = 0;
        int run = 0;
        for (int64_t px = bx0; px < bx1; ++px) {
            const double rx = (static_cast<double>(px) + 0.5) - cx;
            const double u = hw + (rx * c + ry * s) / scale;
            const double v = hh + (-rx * s + ry * c) / scale;
            if (u >= 0.0 && u < w && v >= 0.0 && v < h) {
                int iu = static_cast<int>(u);
                const int iv = static_cast<int>(v);
                if (iu >= sw) iu = sw - 1;
                if (mirror) iu = sw - 1 - iu;
                if (run == 0) run_start = px;
                buffer[static_cast<size_t>(run++)] =
                    src.pixels[static_cast<size_t>(std::min(iv, shgt - 1)) * static_cast<size_t>(sw) +
                               static_cast<size_t>(iu)];
            } else if (run > 0) {
                fn(drow + run_start, buffer.data(), run, blend);
                run = 0;
            }
        }
        if (run > 0) fn(drow + run_start, buffer.data(), run, blend);
    }
}

}  // namespace

bool set_wide_spans(bool on) {
    wide_spans_wanted() = on;
    return on && wide_spans_available();
}

uint16_t pack_565(int r, int g, int b) { return pack(clamp255(r), clamp255(g), clamp255(b)); }

void unpack_565(uint16_t v, int& r, int& g, int& b) {
    r = expand5(v >> 11);
    g = expand6((v >> 5) & 63);
    b = expand5(v & 31);
}

void fill_surface(Surface565& surface, uint16_t value) {
    uint16_t* p = surface.pixels.data();
    const size_t n = surface.pixels.size();
    if ((value & 0xFF) == (value >> 8)) {  // black, white and the like: byte stores
        std::memset(p, value & 0xFF, n * sizeof(uint16_t));
        return;
    }
    // Four pixels a store.
    const uint64_t quad = static_cast<uint64_t>(value) * 0x0001000100010001ull;
    size_t k = 0;
    for (; k + 4 <= n; k += 4) std::memcpy(p + k, &quad, sizeof quad);
    for (; k < n; ++k) p[k] = value;
}

void fill_clip(Surface565& surface, uint16_t value) {
    if (!surface_ok(surface)) return;
    const int64_t x0 = clip_left(surface), x1 = clip_right(surface);
    const int64_t y0 = clip_top(surface), y1 = clip_bottom(surface);
    if (x0 <= 0 && y0 <= 0 && x1 >= surface.width && y1 >= surface.height) {
        fill_surface(surface, value);
        return;
    }
    for (int64_t y = y0; y < y1; ++y) {
        uint16_t* row = row_of(surface, y);
        std::fill(row + x0, row + std::max(x0, x1), value);
    }
}

void composite_image(Surface565& dst, const Picture& src, int x, int y, bool transparent, bool mirror,
                     const DrawParams& params) {
    if (!surface_ok(dst) || !picture_ok(src)) return;
    const int64_t x0 = std::max<int64_t>(x, clip_left(dst));
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + src.width, clip_right(dst));
    const int64_t y0 = std::max<int64_t>(y, clip_top(dst));
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + src.height, clip_bottom(dst));
    if (x0 >= x1 || y0 >= y1) return;
    Blend blend;
    SpanFn fn;
    if (!prepare_blend(params, transparent, blend, fn)) return;

    const int n = static_cast<int>(x1 - x0);
    std::vector<uint32_t> buffer;
    if (mirror) buffer.resize(static_cast<size_t>(n));
    const int64_t first = mirror ? src.width - 1 - (x0 - x) : x0 - x;
    for (int64_t dy = y0; dy < y1; ++dy) {
        const uint32_t* srow = src.pixels.data() + static_cast<size_t>(dy - y) * static_cast<size_t>(src.width);
        const uint32_t* span = srow + first;
        if (mirror) {
            for (int k = 0; k < n; ++k) buffer[static_cast<size_t>(k)] = srow[first - k];
            span = buffer.data();
        }
        fn(row_of(dst, dy) + x0, span, n, blend);
    }
}

void composite_stretched(Surface565& dst, const Picture& src, int x1, int y1, int x2, int y2, bool transparent,
                         const DrawParams& params) {
    if (!surface_ok(dst) || !picture_ok(src)) return;
    if (x1 == x2 || y1 == y2) return;
    // A reversed edge pair mirrors the picture along that axis.
    const bool flip_x = x2 < x1;
    const bool flip_y = y2 < y1;
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    const int64_t cx0 = std::max<int64_t>(left, clip_left(dst)), cx1 = std::min<int64_t>(right, clip_right(dst));
    const int64_t cy0 = std::max<int64_t>(top, clip_top(dst)), cy1 = std::min<int64_t>(bottom, clip_bottom(dst));
    if (cx0 >= cx1 || cy0 >= cy1) return;
    Blend blend;
    SpanFn fn;
    if (!prepare_blend(params, transparent, blend, fn)) return;

    const int64_t width = right - left, height = bottom - top;
    const int n = static_cast<int>(cx1 - cx0);
    std::vector<uint32_t> columns(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int64_t off = cx0 + k - left;
        columns[static_cast<size_t>(k)] =
            static_cast<uint32_t>(stretch_index(flip_x ? width - 1 - off : off, width, src.width));
    }
    std::vector<uint32_t> buffer(static_cast<size_t>(n));
    for (int64_t dy = cy0; dy < cy1; ++dy) {
        const int64_t off = dy - top;
        const int64_t sy = stretch_index(flip_y ? height - 1 - off : off, height, src.height);
        const uint32_t* srow = src.pixels.data() + static_cast<size_t>(sy) * static_cast<size_t>(src.width);
        for (int k = 0; k < n; ++k) buffer[static_cast<size_t>(k)] = srow[columns[static_cast<size_t>(k)]];
        fn(row_of(dst, dy) + cx0, buffer.data(), n, blend);
    }
}

void composite_rotated(Surface565& dst, const Picture& src, double cx, double cy, double scale, double angle,
                       bool transparent, bool mirror, const DrawParams& params) {
    const DrawBounds box = rotated_bounds(dst, src, cx, cy, scale, angle);
    const int64_t bx0 = box.x0, bx1 = box.x1, by0 = box.y0, by1 = box.y1;
    if (bx0 >= bx1 || by0 >= by1) return;
    // Only the rows and columns inside the clip are drawn; each pixel's texel
    // does not depend on which others are drawn.
    const int64_t row0 = std::max(by0, clip_top(dst)), row1 = std::min(by1, clip_bottom(dst));
    const int64_t col0 = std::max(bx0, clip_left(dst)), col1 = std::min(bx1, clip_right(dst));
    if (row0 >= row1 || col0 >= col1) return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double w = src.width, h = src.height;
    const double hw = w / 2.0, hh = h / 2.0;
    Blend blend;
    SpanFn fn;
    if (!prepare_blend(params, transparent, blend, fn)) return;

    // Each destination pixel (px, py) samples the source at
    //   u = hw + (rx c + ry s) / scale,  v = hh + (-rx s + ry c) / scale
    // with rx, ry its centre relative to (cx, cy); it is drawn when
    // 0 <= u < w and 0 <= v < h, from texel (floor u, floor v). Since w and h
    // are whole numbers, everything depends on floor u and floor v alone.
    //
    // Along a row u and v are affine in px, so they are stepped from the
    // row's first pixel instead of two divisions a pixel. The stepped value
    // differs from the formula above by less than a small margin (a bound on
    // the rounding of both); where it lies within that margin of a whole number
    // the floor could differ, and the formula itself decides. The picture drawn is thus
    // exactly that of the formula, pixel for pixel.
    const double inv_scale_c = c / scale, inv_scale_s = s / scale;
    const double max_r = static_cast<double>(std::max(bx1 - bx0, by1 - by0)) + std::fabs(cx) + std::fabs(cy) +
                         static_cast<double>(std::max(dst.width, dst.height)) + 2.0;
    const double magnitude = 2.0 * max_r / scale + hw + hh + 1.0;
    const double near = magnitude * 0x1p-40;  // 4096 times the worst rounding
    if (!(near < 0.25)) {
        // Far too large to step safely (a vanishing scale): the formula alone.
        rotated_by_formula(dst, src, cx, cy, scale, c, s, col0, col1, row0, row1, mirror, fn, blend);
        return;
    }
    const int sw = src.width, shgt = src.height;
    auto exact_u = [&](double rx, double ry) { return hw + (rx * c + ry * s) / scale; };
    auto exact_v = [&](double rx, double ry) { return hh + (-rx * s + ry * c) / scale; };
    // Stepping is done in 32.32 fixed point: one add per pixel. Over a row of
    // at most 2^14 steps its error stays below 2^-18 on top of the rounding
    // of the doubles, so the margin grows by that much.
    constexpr double one = 4294967296.0;  // 2^32
    if (!(magnitude < 1073741824.0)) {    // 2^30: beyond the fixed-point range
        rotated_by_formula(dst, src, cx, cy, scale, c, s, col0, col1, row0, row1, mirror, fn, blend);
        return;
    }
    const auto margin = static_cast<uint32_t>(std::ceil((near + 0x1p-18) * one));
    const int64_t du = std::llround(inv_scale_c * one), dv = std::llround(-inv_scale_s * one);

    std::vector<uint32_t> buffer(static_cast<size_t>(bx1 - bx0));
    const double x_start = static_cast<double>(bx0);
    RowSampler sampler;
    sampler.texels = src.pixels.data();
    sampler.width = sw;
    sampler.du = du;
    sampler.dv = dv;
    sampler.margin = margin;
    sampler.near_edge = 2 * margin;  // below 2^31: margin < 2^30 + 2^14
    sampler.hw = hw;
    sampler.hh = hh;
    sampler.c = c;
    sampler.s = s;
    sampler.scale = scale;
    sampler.cx = cx;
    sampler.x0 = bx0;
    using Sample = void (*)(const RowSampler&, int64_t, int64_t, int64_t, int, uint32_t*);
    Sample sample = mirror ? sample_row<true> : sample_row<false>;
#if defined(QUILLONDRA_WIDE_SPANS)
    // Gathered indices are 32-bit.
    if (wide_spans_wanted() && wide_spans_available() && src.pixels.size() <= static_cast<size_t>(INT32_MAX)) {
        sample = mirror ? sample_row_wide<true> : sample_row_wide<false>;
    }
#endif
    for (int64_t py = row0; py < row1; ++py) {
        const double ry = (static_cast<double>(py) + 0.5) - cy;
        const double rx0 = (x_start + 0.5) - cx;
        const double u0 = exact_u(rx0, ry), v0 = exact_v(rx0, ry);
        // The steps t = px - bx0 where -1 <= u <= w + 1 and -1 <= v <= h + 1,
        // a whole texel more than can be drawn, plus a step at either end, so
        // that rounding cannot lose a pixel.
        double t_lo = 0.0, t_hi = static_cast<double>(bx1 - bx0 - 1);
        auto narrow = [&](double start, double step, double limit) {
            if (step == 0.0) {
                if (start < -1.0 || start > limit + 1.0) t_hi = -1.0;
                return;
            }
            double a = (-1.0 - start) / step, b = (limit + 1.0 - start) / step;
            if (a > b) std::swap(a, b);
            t_lo = std::max(t_lo, a - 1.0);
            t_hi = std::min(t_hi, b + 1.0);
        };
        narrow(u0, inv_scale_c, w);
        narrow(v0, -inv_scale_s, h);
        if (!(t_lo <= t_hi)) continue;
        int64_t first = std::max(static_cast<int64_t>(std::ceil(t_lo)), col0 - bx0);
        int64_t last = std::min(static_cast<int64_t>(std::floor(t_hi)), col1 - 1 - bx0);
        if (first > last) continue;
        const double t0 = static_cast<double>(first);
        int64_t fu = std::llround((u0 + t0 * inv_scale_c) * one);
        int64_t fv = std::llround((v0 - t0 * inv_scale_s) * one);
        sampler.ry = ry;
        // Along a row u and v each move one way (every step of the formula is
        // a monotonic rounding), so the pixels drawn form one run: its ends are
        // found first, and no pixel inside it needs a bounds test.
        auto inside = [&](int64_t iu, int64_t iv) { return iu >= 0 && iu < sw && iv >= 0 && iv < shgt; };
        int64_t iu, iv;
        for (; first <= last; ++first, fu += du, fv += dv) {
            texel_at(sampler, first, fu, fv, iu, iv);
            if (inside(iu, iv)) break;
        }
        if (first > last) continue;
        for (;; --last) {
            texel_at(sampler, last, fu + (last - first) * du, fv + (last - first) * dv, iu, iv);
            if (inside(iu, iv)) break;
        }
        const int count = static_cast<int>(last - first + 1);
        sample(sampler, first, fu, fv, count, buffer.data());
        fn(row_of(dst, py) + bx0 + first, buffer.data(), count, blend);
    }
}

DrawBounds rotated_bounds(const Surface565& dst, const Picture& src, double cx, double cy, double scale, double angle) {
    DrawBounds box;
    if (!surface_ok(dst) || !picture_ok(src)) return box;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(scale) || !std::isfinite(angle)) return box;
    if (!(scale > 0.0)) return box;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double hw = src.width / 2.0, hh = src.height / 2.0;
    // Bounding box of the turned rectangle, one pixel generous; the per-pixel
    // test of the draw decides.
    const double ex = scale * (hw * std::fabs(c) + hh * std::fabs(s));
    const double ey = scale * (hw * std::fabs(s) + hh * std::fabs(c));
    auto to_range = [](double v, int limit) {
        return static_cast<int64_t>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    box.x0 = to_range(std::floor(cx - ex - 0.5) - 1.0, dst.width);
    box.x1 = to_range(std::ceil(cx + ex) + 1.0, dst.width);
    box.y0 = to_range(std::floor(cy - ey - 0.5) - 1.0, dst.height);
    box.y1 = to_range(std::ceil(cy + ey) + 1.0, dst.height);
    return box;
}

void composite_box(Surface565& dst, int x1, int y1, int x2, int y2, uint32_t rgb, bool fill, const DrawParams& params) {
    if (!surface_ok(dst)) return;
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2);  // right, bottom exclusive
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom) return;
    const int64_t cx0 = std::max<int64_t>(left, clip_left(dst)), cx1 = std::min<int64_t>(right, clip_right(dst));
    const int64_t cy0 = std::max<int64_t>(top, clip_top(dst)), cy1 = std::min<int64_t>(bottom, clip_bottom(dst));
    if (cx0 >= cx1 || cy0 >= cy1) return;
    Blend blend;
    SpanFn fn;
    if (!prepare_blend(params, false, blend, fn)) return;
    const std::vector<uint32_t> colour(static_cast<size_t>(cx1 - cx0), 0xFF000000u | (rgb & 0xFFFFFFu));

    if (fill) {
        for (int64_t y = cy0; y < cy1; ++y) colour_span(dst, y, cx0, cx1, colour, fn, blend);
        return;
    }
    // The one-pixel border, each pixel once even when the box is one pixel thin.
    for (int64_t y = cy0; y < cy1; ++y) {
        if (y == top || y == bottom - 1) {
            colour_span(dst, y, cx0, cx1, colour, fn, blend);
        } else {
            if (left >= cx0 && left < cx1) colour_span(dst, y, left, left + 1, colour, fn, blend);
            if (right - 1 != left && right - 1 >= cx0 && right - 1 < cx1) {
                colour_span(dst, y, right - 1, right, colour, fn, blend);
            }
        }
    }
}

void composite_line(Surface565& dst, int x1, int y1, int x2, int y2, uint32_t rgb, int thickness,
                    const DrawParams& params) {
    if (!surface_ok(dst)) return;
    const int64_t dx = static_cast<int64_t>(x2) - x1;
    const int64_t dy = static_cast<int64_t>(y2) - y1;
    if (dx == 0 && dy == 0) return;
    LineWalk walk;
    walk.x1 = x1;
    walk.y1 = y1;
    walk.sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    walk.sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const uint64_t adx = static_cast<uint64_t>(dx < 0 ? -dx : dx);
    const uint64_t ady = static_cast<uint64_t>(dy < 0 ? -dy : dy);
    walk.x_major = adx >= ady;
    walk.n = walk.x_major ? adx : ady;
    walk.m = walk.x_major ? ady : adx;

    // The brush: a square of t pixels, offsets -lo .. +hi around each point.
    const int64_t t = std::max(thickness, 1);
    const int64_t lo = (t - 1) / 2, hi = t / 2;

    const uint64_t last = walk.n - 1;
    const int64_t last_minor = static_cast<int64_t>(minor_offset(walk, last));
    const int64_t y_last = walk.x_major ? y1 + walk.sy * last_minor : y1 + walk.sy * static_cast<int64_t>(last);
    const int64_t row0 = std::max<int64_t>(std::min<int64_t>(y1, y_last) - lo, clip_top(dst));
    const int64_t row1 = std::min<int64_t>(std::max<int64_t>(y1, y_last) + hi, clip_bottom(dst) - 1);
    if (row0 > row1) return;

    Blend blend;
    SpanFn fn;
    if (!prepare_blend(params, false, blend, fn)) return;
    const std::vector<uint32_t> colour(static_cast<size_t>(dst.width), 0xFF000000u | (rgb & 0xFFFFFFu));

    // The points whose brush covers row r are those with y in [r - hi, r + lo]: a
    // run of consecutive steps, since y only moves one way. x too only moves one
    // way, so the row's pixels are the single span between that run's end points,
    // widened by the brush. Each pixel is therefore drawn exactly once.
    for (int64_t r = row0; r <= row1; ++r) {
        // The steps' range along the walk, in offsets from the start point.
        int64_t a_off, b_off;  // minor (x-major) or major (y-major) offset range
        if (walk.sy >= 0) {
            a_off = r - hi - y1;
            b_off = r + lo - y1;
        } else {
            a_off = y1 - r - lo;
            b_off = y1 - r + hi;
        }
        uint64_t a, b;
        if (walk.x_major) {
            a_off = std::max<int64_t>(a_off, 0);
            b_off = std::min<int64_t>(b_off, last_minor);
            if (a_off > b_off) continue;
            a = first_step_at(walk, a_off);
            const uint64_t next = first_step_at(walk, b_off + 1);
            if (next == 0) continue;
            b = next - 1;
        } else {
            a_off = std::max<int64_t>(a_off, 0);
            b_off = std::min<int64_t>(b_off, static_cast<int64_t>(last));
            if (a_off > b_off) continue;
            a = static_cast<uint64_t>(a_off);
            b = static_cast<uint64_t>(b_off);
        }
        if (a > b) continue;
        int64_t xa, xb;
        if (walk.x_major) {
            xa = x1 + walk.sx * static_cast<int64_t>(a);
            xb = x1 + walk.sx * static_cast<int64_t>(b);
        } else {
            xa = x1 + walk.sx * static_cast<int64_t>(minor_offset(walk, a));
            xb = x1 + walk.sx * static_cast<int64_t>(minor_offset(walk, b));
        }
        const int64_t s0 = std::max<int64_t>(std::min(xa, xb) - lo, clip_left(dst));
        const int64_t s1 = std::min<int64_t>(std::max(xa, xb) + hi + 1, clip_right(dst));
        colour_span(dst, r, s0, s1, colour, fn, blend);
    }
}

void composite_mask(Surface565& dst, const std::vector<uint8_t>& coverage, int width, int height, int x, int y,
                    uint32_t rgb, const DrawParams& params) {
    if (!surface_ok(dst) || width <= 0 || height <= 0) return;
    if (coverage.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    const int64_t x0 = std::max<int64_t>(x, clip_left(dst));
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + width, clip_right(dst));
    const int64_t y0 = std::max<int64_t>(y, clip_top(dst));
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + height, clip_bottom(dst));
    if (x0 >= x1 || y0 >= y1) return;
    Blend blend;
    SpanFn fn;
    if (!prepare_blend(params, true, blend, fn)) return;

    // The picture is built a piece of a row at a time: the colour with the
    // mask's value as its alpha.
    constexpr int64_t piece = 64;
    uint32_t buffer[piece];
    const uint32_t colour = rgb & 0xFFFFFFu;
    for (int64_t dy = y0; dy < y1; ++dy) {
        const uint8_t* mrow = coverage.data() + static_cast<size_t>(dy - y) * static_cast<size_t>(width);
        uint16_t* drow = row_of(dst, dy);
        for (int64_t px = x0; px < x1; px += piece) {
            const int n = static_cast<int>(std::min(piece, x1 - px));
            const uint8_t* m = mrow + (px - x);
            for (int k = 0; k < n; ++k) buffer[k] = static_cast<uint32_t>(m[k]) << 24 | colour;
            fn(drow + px, buffer, n, blend);
        }
    }
}

void copy_surface_rect(const Surface565& src, int x, int y, Picture& dst) {
    const int w = std::max(dst.width, 0), h = std::max(dst.height, 0);
    dst.width = w;
    dst.height = h;
    dst.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
    if (!surface_ok(src)) return;
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(static_cast<int64_t>(x) + w, src.width);
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(static_cast<int64_t>(y) + h, src.height);
    for (int64_t sy = y0; sy < y1; ++sy) {
        const uint16_t* srow = src.pixels.data() + static_cast<size_t>(sy) * static_cast<size_t>(src.width);
        uint32_t* drow = dst.pixels.data() + static_cast<size_t>(sy - y) * static_cast<size_t>(w);
        for (int64_t sx = x0; sx < x1; ++sx) {
            int r, g, b;
            unpack_565(srow[sx], r, g, b);
            drow[sx - x] = 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                           static_cast<uint32_t>(b);
        }
    }
}
