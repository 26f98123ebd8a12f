// Deferred drawing. Once the platform has started, the draw operations into the
// back buffer are recorded rather than rasterised at once; the recorded list is
// rasterised only when somebody looks at the pixels (presenting, a screen copy,
// a screenshot, the movie). A ClearScreen drops everything recorded before it,
// since it would be painted over anyway: a story frame runs up to four ticks
// that each clear and draw the whole scene, and only the last one is shown, so
// the others cost their logic but never their pixels.
//
// The result is byte-identical to drawing at once: the list is replayed in
// order with the draw settings each call saw, and each entry holds its picture
// and font alive, so freeing a handle after drawing it changes nothing.
//
// A frame that starts with a clear, like the one before it, is compared with
// that one's list: only the parts of the screen where the two lists differ
// (the places of the draws that were added, dropped or changed) are drawn
// again, every draw clipped to them; the rest of the back buffer already holds
// exactly those pixels. Whatever writes the back buffer some other way, or
// changes a picture in place, makes the next frame be drawn whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/compositor.h"

struct Font;

enum class DrawOpKind : uint8_t { image, stretched, rotated, line, box, text };

struct DrawOp {
    DrawOpKind kind = DrawOpKind::image;
    bool transparent = false;
    bool flag = false;  // image and rotated: mirrored; box: filled
    DrawParams params;
    std::shared_ptr<const Picture> picture;  // image, stretched, rotated
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;      // positions (rotated: the centre in x1, y1)
    double scale = 1.0, angle = 0.0;         // rotated
    uint32_t colour = 0;                     // line, box, text
    uint32_t edge_colour = 0;                // text
    int thickness = 1;                       // line
    std::shared_ptr<Font> font;              // text
    std::string text;                        // text (Shift-JIS, or UTF-8 with utf8)
    bool utf8 = false;                       // text
};

// The list's state: what is recorded for the frame being drawn, and what the
// back buffer holds from the frame drawn before.
struct DrawListState {
    bool deferred = false;       // draws are recorded rather than rasterised
    bool clear_pending = false;  // the recorded frame starts with a clear
    std::vector<DrawOp> pending;
    // What the back buffer holds while shown_valid: a clear, then these draws
    // (with the pixels each can change), rasterised into shown_pixels.
    std::vector<DrawOp> shown;
    std::vector<DrawBounds> shown_bounds;
    bool shown_valid = false;
    const uint16_t* shown_pixels = nullptr;
    int shown_width = 0, shown_height = 0;
    bool partial_redraw = true;   // redraw only what changed (set_partial_redraw)
    int64_t partial_redraws = 0;  // frames drawn only where they changed
};

DrawListState& draw_list_state();

// True while draws are recorded rather than rasterised (between InitPlatform
// and ShutdownPlatform).
bool drawing_deferred();
void set_drawing_deferred(bool on);

// ClearScreen: drops what was recorded and remembers that the surface is to be
// cleared first. Rasterises at once when drawing is not deferred.
void clear_back_buffer();
// Records one draw (or runs it at once when drawing is not deferred).
void submit_draw(DrawOp op);
// Rasterises everything recorded, in order, into the back buffer.
void finish_drawing();
// Forgets what was recorded without drawing it (the platform's end).
void discard_drawing();
// The back buffer or a picture was written outside the recorded list (a
// movie picture, a screen copy): the next frame is drawn whole.
void back_buffer_written();
// Redrawing only what changed is on by default; off, every frame is drawn
// whole (for comparing the two).
void set_partial_redraw(bool on);
// How many frames were drawn only where they changed, since the start.
int64_t partial_redraw_count();

// The pixels a recorded draw can change on the surface (clipped to it).
DrawBounds draw_op_bounds(const Surface565& dst, const DrawOp& op);

// Runs one recorded draw on a surface (the rasteriser of the list).
void run_draw_op(Surface565& dst, const DrawOp& op);
