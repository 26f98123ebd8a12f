// Deferred drawing: the recorded list of draws into the back buffer.
#include "platform/draw_list.h"

#include <utility>

#include "platform/platform_state.h"
#include "platform/text_draw.h"

namespace {

bool deferred = false;
bool clear_pending = false;
std::vector<DrawOp> pending;

Surface565* back_buffer() {
    PlatformState& p = platform_state();
    return p.back_buffer.pixels.empty() ? nullptr : &p.back_buffer;
}

// A draw that writes every pixel of the surface without reading it: the clear
// before it can be left out.
bool covers_whole_surface(const Surface565& dst, const DrawOp& op) {
    if (op.kind != DrawOpKind::image || op.transparent || !op.picture) return false;
    const bool opaque = op.params.blend_mode == 0 || (op.params.blend_mode == 1 && op.params.blend_param >= 255);
    return opaque && op.x1 <= 0 && op.y1 <= 0 && static_cast<int64_t>(op.x1) + op.picture->width >= dst.width &&
           static_cast<int64_t>(op.y1) + op.picture->height >= dst.height;
}

}  // namespace

bool drawing_deferred() { return deferred; }

void set_drawing_deferred(bool on) {
    if (!on) finish_drawing();
    deferred = on;
}

void clear_back_buffer() {
    Surface565* dst = back_buffer();
    if (!dst) return;
    if (!deferred) {
        fill_surface(*dst, 0);
        return;
    }
    pending.clear();
    clear_pending = true;
}

void submit_draw(DrawOp op) {
    Surface565* dst = back_buffer();
    if (!dst) return;
    if (!deferred) {
        run_draw_op(*dst, op);
        return;
    }
    pending.push_back(std::move(op));
}

void finish_drawing() {
    Surface565* dst = back_buffer();
    if (!dst) {
        discard_drawing();
        return;
    }
    if (clear_pending && (pending.empty() || !covers_whole_surface(*dst, pending.front()))) fill_surface(*dst, 0);
    clear_pending = false;
    for (const DrawOp& op : pending) run_draw_op(*dst, op);
    pending.clear();
}

void discard_drawing() {
    pending.clear();
    clear_pending = false;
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
        if (op.font) draw_text_now(dst, *op.font, op.x1, op.y1, op.text, op.colour, op.edge_colour, op.params);
        break;
    }
}
