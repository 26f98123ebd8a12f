// Deferred drawing: the recorded list of draws into the back buffer.
#include "platform/draw_list.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/platform_state.h"
#include "platform/text_draw.h"

namespace {

// A list this long (frames drawn over one another) is no longer kept.
constexpr size_t kMostShownDraws = 4096;
// More separate places than this are drawn as the one rectangle around them.
constexpr size_t kMostRects = 16;

Surface565* back_buffer() {
    PlatformState& p = platform_state();
    return p.back_buffer.pixels.empty() ? nullptr : &p.back_buffer;
}

void forget_shown() {
    DrawListState& list = draw_list_state();
    list.shown_valid = false;
    list.shown.clear();
    list.shown_bounds.clear();
}

// A draw that writes every pixel of the surface without reading it: the clear
// before it can be left out.
bool covers_whole_surface(const Surface565& dst, const DrawOp& op) {
    if (op.kind != DrawOpKind::image || op.transparent || !op.picture) return false;
    const bool opaque = op.params.blend_mode == 0 || (op.params.blend_mode == 1 && op.params.blend_param >= 255);
    return opaque && op.x1 <= 0 && op.y1 <= 0 && static_cast<int64_t>(op.x1) + op.picture->width >= dst.width &&
           static_cast<int64_t>(op.y1) + op.picture->height >= dst.height;
}

bool same_params(const DrawParams& a, const DrawParams& b) {
    return a.bright_r == b.bright_r && a.bright_g == b.bright_g && a.bright_b == b.bright_b &&
           a.blend_mode == b.blend_mode && a.blend_param == b.blend_param;
}

// Two draws that give the same pixels on the same surface.
bool same_draw(const DrawOp& a, const DrawOp& b) {
    return a.kind == b.kind && a.transparent == b.transparent && a.flag == b.flag && same_params(a.params, b.params) &&
           a.picture == b.picture && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.scale == b.scale && a.angle == b.angle && a.colour == b.colour && a.edge_colour == b.edge_colour &&
           a.thickness == b.thickness && a.font == b.font && a.text == b.text && a.utf8 == b.utf8;
}

bool is_empty(const DrawBounds& b) { return b.x0 >= b.x1 || b.y0 >= b.y1; }

bool overlap(const DrawBounds& a, const DrawBounds& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

DrawBounds join(const DrawBounds& a, const DrawBounds& b) {
    return DrawBounds{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

DrawBounds within(const Surface565& dst, DrawBounds b) {
    b.x0 = std::max<int64_t>(b.x0, 0);
    b.y0 = std::max<int64_t>(b.y0, 0);
    b.x1 = std::min<int64_t>(b.x1, dst.width);
    b.y1 = std::min<int64_t>(b.y1, dst.height);
    return is_empty(b) ? DrawBounds{} : b;
}

// Rectangles that share no pixel and cover all of the given ones.
std::vector<DrawBounds> separate(std::vector<DrawBounds> rects) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (!overlap(rects[i], rects[j])) continue;
                rects[i] = join(rects[i], rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                break;
            }
        }
    }
    if (rects.size() > kMostRects) {
        DrawBounds all = rects.front();
        for (const DrawBounds& r : rects) all = join(all, r);
        rects.assign(1, all);
    }
    return rects;
}

// The whole frame: the clear (unless the first draw covers it), then every draw.
void draw_whole(Surface565& dst) {
    const std::vector<DrawOp>& pending = draw_list_state().pending;
    if (pending.empty() || !covers_whole_surface(dst, pending.front())) fill_surface(dst, 0);
    for (const DrawOp& op : pending) run_draw_op(dst, op);
}

// Marks the draws of a and b that an alignment pairs with an equal draw of
// the other, keeping their order (a longest common subsequence); lists too
// long for that are left unpaired.
void pair_equal_draws(const DrawOp* a, size_t na, const DrawOp* b, size_t nb, std::vector<char>& paired_a,
                      std::vector<char>& paired_b) {
    paired_a.assign(na, 0);
    paired_b.assign(nb, 0);
    constexpr size_t kMostPairs = 4096;
    if (na == 0 || nb == 0 || na * nb > kMostPairs) return;
    // length[i][j]: the longest common run of a[i..] and b[j..]
    std::vector<uint16_t> length((na + 1) * (nb + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return length[i * (nb + 1) + j]; };
    for (size_t i = na; i-- > 0;) {
        for (size_t j = nb; j-- > 0;) {
            at(i, j) = same_draw(a[i], b[j]) ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                             : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    for (size_t i = 0, j = 0; i < na && j < nb;) {
        if (same_draw(a[i], b[j])) {
            paired_a[i++] = 1;
            paired_b[j++] = 1;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}

// Draws again only where the pending list differs from the shown one. The two
// lists are aligned: draws paired with an equal one come in the same order in
// both, so a pixel outside the places of every unpaired draw (added, dropped
// or changed) sees the same draws in the same order and is left as it is.
// False when that is no cheaper than drawing the whole frame.
bool draw_changes(Surface565& dst, const std::vector<DrawBounds>& bounds) {
    DrawListState& list = draw_list_state();
    const std::vector<DrawOp>& shown = list.shown;
    const std::vector<DrawBounds>& shown_bounds = list.shown_bounds;
    const std::vector<DrawOp>& pending = list.pending;
    const size_t old_count = shown.size(), new_count = pending.size();
    const size_t common = std::min(old_count, new_count);
    size_t prefix = 0;
    while (prefix < common && same_draw(shown[prefix], pending[prefix])) ++prefix;
    size_t suffix = 0;
    while (suffix < common - prefix && same_draw(shown[old_count - 1 - suffix], pending[new_count - 1 - suffix])) {
        ++suffix;
    }
    std::vector<char> paired_old, paired_new;
    pair_equal_draws(shown.data() + prefix, old_count - suffix - prefix, pending.data() + prefix,
                     new_count - suffix - prefix, paired_old, paired_new);
    std::vector<DrawBounds> places;
    for (size_t i = prefix; i < old_count - suffix; ++i) {
        if (!paired_old[i - prefix] && !is_empty(shown_bounds[i])) places.push_back(shown_bounds[i]);
    }
    for (size_t i = prefix; i < new_count - suffix; ++i) {
        if (!paired_new[i - prefix] && !is_empty(bounds[i])) places.push_back(bounds[i]);
    }
    places = separate(std::move(places));
    int64_t area = 0;
    for (const DrawBounds& r : places) area += (r.x1 - r.x0) * (r.y1 - r.y0);
    if (area * 2 > static_cast<int64_t>(dst.width) * dst.height) return false;
    const bool clear = pending.empty() || !covers_whole_surface(dst, pending.front());
    for (const DrawBounds& r : places) {
        dst.clip_x0 = static_cast<int>(r.x0);
        dst.clip_y0 = static_cast<int>(r.y0);
        dst.clip_x1 = static_cast<int>(r.x1);
        dst.clip_y1 = static_cast<int>(r.y1);
        if (clear) fill_clip(dst, 0);
        for (size_t i = 0; i < pending.size(); ++i) {
            if (overlap(bounds[i], r)) run_draw_op(dst, pending[i]);
        }
    }
    dst.clip_x0 = dst.clip_y0 = 0;
    dst.clip_x1 = dst.clip_y1 = INT32_MAX;
    ++list.partial_redraws;
    return true;
}

}  // namespace

DrawListState& draw_list_state() {
    static DrawListState state;
    return state;
}

bool drawing_deferred() { return draw_list_state().deferred; }

void set_drawing_deferred(bool on) {
    if (!on) finish_drawing();
    draw_list_state().deferred = on;
    forget_shown();
}

void set_partial_redraw(bool on) {
    draw_list_state().partial_redraw = on;
    forget_shown();
}

int64_t partial_redraw_count() { return draw_list_state().partial_redraws; }

void back_buffer_written() { forget_shown(); }

void clear_back_buffer() {
    Surface565* dst = back_buffer();
    if (!dst) return;
    DrawListState& list = draw_list_state();
    if (!list.deferred) {
        fill_surface(*dst, 0);
        forget_shown();
        return;
    }
    list.pending.clear();
    list.clear_pending = true;
}

void submit_draw(DrawOp op) {
    Surface565* dst = back_buffer();
    if (!dst) return;
    DrawListState& list = draw_list_state();
    if (!list.deferred) {
        run_draw_op(*dst, op);
        forget_shown();
        return;
    }
    list.pending.push_back(std::move(op));
}

void finish_drawing() {
    Surface565* dst = back_buffer();
    if (!dst) {
        discard_drawing();
        return;
    }
    DrawListState& list = draw_list_state();
    std::vector<DrawOp>& pending = list.pending;
    std::vector<DrawOp>& shown = list.shown;
    if (!list.clear_pending) {
        // Draws on top of what the buffer holds: the list it holds grows by them.
        for (const DrawOp& op : pending) {
            run_draw_op(*dst, op);
            if (list.shown_valid) list.shown_bounds.push_back(draw_op_bounds(*dst, op));
        }
        if (list.shown_valid) {
            for (DrawOp& op : pending) shown.push_back(std::move(op));
        }
        pending.clear();
        // Frames drawn over one another without a clear are not compared.
        if (shown.size() > kMostShownDraws) forget_shown();
        return;
    }
    std::vector<DrawBounds> bounds;
    bounds.reserve(pending.size());
    for (const DrawOp& op : pending) bounds.push_back(draw_op_bounds(*dst, op));
    const bool same_buffer = list.shown_valid && list.shown_pixels == dst->pixels.data() &&
                             list.shown_width == dst->width && list.shown_height == dst->height;
    if (!(list.partial_redraw && same_buffer && draw_changes(*dst, bounds))) draw_whole(*dst);
    list.clear_pending = false;
    std::swap(shown, pending);
    pending.clear();
    list.shown_bounds = std::move(bounds);
    list.shown_valid = true;
    list.shown_pixels = dst->pixels.data();
    list.shown_width = dst->width;
    list.shown_height = dst->height;
}

void discard_drawing() {
    DrawListState& list = draw_list_state();
    list.pending.clear();
    list.clear_pending = false;
    forget_shown();
}

DrawBounds draw_op_bounds(const Surface565& dst, const DrawOp& op) {
    DrawBounds b;
    switch (op.kind) {
        case DrawOpKind::image:
            if (!op.picture) return {};
            b = DrawBounds{op.x1, op.y1, int64_t{op.x1} + op.picture->width, int64_t{op.y1} + op.picture->height};
            break;
        case DrawOpKind::stretched:
        case DrawOpKind::box:
            b = DrawBounds{std::min(op.x1, op.x2), std::min(op.y1, op.y2), std::max(op.x1, op.x2),
                           std::max(op.y1, op.y2)};
            break;
        case DrawOpKind::rotated:
            if (!op.picture) return {};
            b = rotated_bounds(dst, *op.picture, op.x1, op.y1, op.scale, op.angle);
            break;
        case DrawOpKind::line: {
            // the brush reaches (thickness - 1) / 2 before and thickness / 2 after each point
            const int64_t t = std::max(op.thickness, 1);
            const int64_t lo = (t - 1) / 2, hi = t / 2;
            b = DrawBounds{std::min(op.x1, op.x2) - lo, std::min(op.y1, op.y2) - lo, std::max(op.x1, op.x2) + hi + 1,
                           std::max(op.y1, op.y2) + hi + 1};
            break;
        }
        case DrawOpKind::text:
            if (!op.font) return {};
            b = text_bounds(*op.font, op.x1, op.y1, op.text, op.edge_colour, op.utf8);
            break;
    }
    return within(dst, b);
}

void run_draw_op(Surface565& dst, const DrawOp& op) {
    switch (op.kind) {
        case DrawOpKind::image:
            composite_image(dst, *op.picture, op.x1, op.y1, op.transparent, op.flag, op.params);
            break;
        case DrawOpKind::stretched:
            composite_stretched(dst, *op.picture, op.x1, op.y1, op.x2, op.y2, op.transparent, op.params);
            break;
        case DrawOpKind::rotated:
            composite_rotated(dst, *op.picture, op.x1, op.y1, op.scale, op.angle, op.transparent, op.flag, op.params);
            break;
        case DrawOpKind::line:
            composite_line(dst, op.x1, op.y1, op.x2, op.y2, op.colour, op.thickness, op.params);
            break;
        case DrawOpKind::box:
            composite_box(dst, op.x1, op.y1, op.x2, op.y2, op.colour, op.flag, op.params);
            break;
        case DrawOpKind::text:
            if (op.font) {
                draw_text_now(dst, *op.font, op.x1, op.y1, op.text, op.colour, op.edge_colour, op.params, op.utf8);
            }
            break;
    }
}
