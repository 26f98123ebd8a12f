// Pictures by handle and the draw operations, over our software compositor.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/data_files.h"
#include "platform/draw_list.h"
#include "platform/image_codec.h"
#include "platform/picture_store.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

// Why a picture's bytes did not decode, for the log.
const char* picture_failure(const std::vector<uint8_t>& bytes) {
    // True only when the bytes begin with the whole head; input shorter than the head never
    // matches.
    const auto starts = [&](std::initializer_list<uint8_t> head) {
        return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
    };
    if (starts({0x89, 'P', 'N', 'G'})) return "a damaged or unsupported PNG picture";
    if (starts({0xFF, 0xD8})) return "a damaged or unsupported JPEG picture";
    if (starts({'B', 'M'})) return "a damaged or unsupported BMP picture";
    return "not a PNG, JPEG or BMP picture";
}

// Keeps store.charged_bytes equal to the sum of every slot's charge: a slot charged 1000 and
// recharged 4000 raises the total by 3000.
void charge(PictureSlot& slot, uint64_t bytes) {
    PictureStore& store = picture_store();
    store.charged_bytes -= slot.charged;
    slot.charged = bytes;
    store.charged_bytes += bytes;
}

// Four bytes per pixel: 640 x 480 gives 1,228,800.
uint64_t pixel_bytes(uint64_t width, uint64_t height) { return width * height * sizeof(uint32_t); }

// Makes room for `bytes` more within the budget by dropping decoded pictures
// (never `keep`, never one a recorded draw still holds), those asked for
// longest ago first. False when not even that makes room.
bool make_room(uint64_t bytes, const PictureSlot* keep) {
    PictureStore& store = picture_store();
    // A request larger than the whole budget fails at once, even when nothing is charged.
    while (store.charged_bytes + bytes > store.budget || bytes > store.budget) {
        if (bytes > store.budget) return false;
        PictureSlot* oldest = nullptr;
        for (PictureSlot& slot : store.pictures) {
            // Skipped: the slot being decoded, pictures not rebuildable from their file, slots
            // still holding their file, and pictures a recorded draw or caller also holds
            // (use_count above 1).
            if (&slot == keep || !slot.droppable || slot.undecoded || !slot.picture || slot.picture.use_count() != 1) {
                continue;
            }
            if (!oldest || slot.last_use < oldest->last_use) oldest = &slot;
        }
        if (!oldest) return false;
        // The dropped slot gets an empty picture and a path-only file record, so decode_slot reads
        // the file again at its next use; it is not droppable until then.
        auto again = std::make_unique<UndecodedPicture>();
        again->path = oldest->undecoded_path;
        again->colour_key = oldest->colour_key;
        oldest->picture = std::make_shared<Picture>();
        oldest->undecoded = std::move(again);
        oldest->droppable = false;
        charge(*oldest, 0);
    }
    return true;
}

void log_over_budget(const std::string& path) {
    LogMessage(LogCategory::data, "%s: not loaded: over the memory budget for pictures (%llu MiB)", path.c_str(),
               static_cast<unsigned long long>(picture_store().budget >> 20));
}

// Decodes the picture of a slot that holds its file (or held it before it was
// dropped to make room: then the file is read again).
void decode_slot(PictureSlot& slot) {
    // Moving the file out first means the slot counts as decoded whatever happens; on any failure
    // the picture stays empty and charged 0, so it is not tried or logged again.
    const std::unique_ptr<UndecodedPicture> file = std::move(slot.undecoded);
    if (file->bytes.empty() && !file->path.empty()) {
        // A dropped slot kept only its path, so the file is read again; a failed read ends here,
        // uncharged and unlogged.
        if (!read_whole_data_file(file->path.c_str(), file->bytes)) return charge(slot, 0);
    }
    int width = 0;
    int height = 0;
    if (!picture_header_size(file->bytes.data(), file->bytes.size(), width, height)) {
        LogMessage(LogCategory::data, "%s: cannot decode: %s", file->path.c_str(), picture_failure(file->bytes));
        return charge(slot, 0);
    }
    // the file's bytes and the pixels are both held while it decodes
    charge(slot, file->bytes.size());
    // Room is made for the pixels on top of the file bytes just charged; a 50,000-byte file of 640
    // x 480 needs 1,228,800 more while both are held.
    if (!make_room(pixel_bytes(static_cast<uint64_t>(width), static_cast<uint64_t>(height)), &slot)) {
        log_over_budget(file->path);
        return charge(slot, 0);
    }
    bool out_of_memory = false;
    if (!decode_picture(file->bytes.data(), file->bytes.size(), file->colour_key, *slot.picture, &out_of_memory)) {
        if (out_of_memory) {
            LogMessage(LogCategory::data, "%s: cannot decode: out of memory", file->path.c_str());
        } else {
            LogMessage(LogCategory::data, "%s: cannot decode: %s", file->path.c_str(), picture_failure(file->bytes));
        }
        return charge(slot, 0);
    }
    // Path and colour key are remembered so make_room can drop the pixels and this function
    // rebuild them; the charge then falls to the pixels alone, as the file bytes are freed on
    // return.
    slot.undecoded_path = file->path;
    slot.colour_key = file->colour_key;
    slot.droppable = true;
    charge(slot, pixel_bytes(static_cast<uint64_t>(slot.picture->width), static_cast<uint64_t>(slot.picture->height)));
}

// The picture behind a handle, decoded now if it was not yet. A picture whose
// data does not decode is left empty (logged once): it is then refused
// everywhere, as a handle that never loaded is.
Picture* picture_at(int handle) {
    PictureStore& store = picture_store();
    std::vector<PictureSlot>& pictures = store.pictures;
    if (handle <= 0 || handle > static_cast<int>(pictures.size())) return nullptr;
    PictureSlot& slot = pictures[handle - 1];
    // Every lookup of a valid handle stamps a rising counter, which make_room uses to pick the
    // picture asked for longest ago.
    slot.last_use = ++store.uses;
    if (slot.undecoded) decode_slot(slot);
    return slot.picture.get();
}

std::shared_ptr<const Picture> picture_of(int handle) {
    const Picture* picture = picture_at(handle);
    // Returning the shared pointer lets a recorded draw keep the picture alive and, through its
    // use count, safe from make_room; empty pictures (failed decode) give null.
    if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
    return picture_store().pictures[handle - 1].picture;
}

int store_picture(std::shared_ptr<Picture> picture, std::unique_ptr<UndecodedPicture> undecoded = nullptr) {
    PictureStore& store = picture_store();
    PictureSlot slot{std::move(picture), std::move(undecoded)};
    // A picture still undecoded is charged its file size; a made picture is charged its pixels,
    // negative sizes counted as 0.
    slot.charged = slot.undecoded ? slot.undecoded->bytes.size()
                                  : pixel_bytes(static_cast<uint64_t>(std::max(slot.picture->width, 0)),
                                                static_cast<uint64_t>(std::max(slot.picture->height, 0)));
    store.charged_bytes += slot.charged;
    // The handle freed last is handed out first, so a number passed to FreeImage can soon name a
    // different picture.
    if (!store.free_handles.empty()) {
        const int handle = store.free_handles.back();
        store.free_handles.pop_back();
        store.pictures[handle - 1] = std::move(slot);
        return handle;
    }
    store.pictures.push_back(std::move(slot));
    return static_cast<int>(store.pictures.size());
}

Surface565* draw_target() {
    PlatformState& p = platform_state();
    return p.back_buffer.pixels.empty() ? nullptr : &p.back_buffer;
}

}  // namespace

PictureStore& picture_store() {
    static PictureStore store;
    return store;
}

Colour MakeColour(int r, int g, int b) {
    // Packs 0xRRGGBB after clamping each part: MakeColour(300, -5, 16) gives 0xFF0010.
    return (static_cast<Colour>(std::clamp(r, 0, 255)) << 16) | (static_cast<Colour>(std::clamp(g, 0, 255)) << 8) |
           static_cast<Colour>(std::clamp(b, 0, 255));
}

// Only the back buffer is accepted; any other target returns -1 and changes nothing.
int SetDrawTarget(ImageHandle target) { return target == ImageHandle::back_buffer ? 0 : -1; }

int ClearScreen() {
    clear_back_buffer();
    return 0;
}

int SetDrawBrightness(int r, int g, int b) {
    DrawParams& d = platform_state().draw;
    d.bright_r = std::clamp(r, 0, 255);
    d.bright_g = std::clamp(g, 0, 255);
    d.bright_b = std::clamp(b, 0, 255);
    return 0;
}

int SetBlendMode(BlendMode mode, int parameter) {
    DrawParams& d = platform_state().draw;
    // A number that names no mode draws as none.
    const std::optional<BlendMode> known = blend_mode_from(static_cast<int>(mode));
    // An unknown mode is stored as none and reported with -1, while the parameter is still clamped
    // and stored.
    d.blend_mode = static_cast<int>(known.value_or(BlendMode::none));
    d.blend_param = std::clamp(parameter, 0, 255);
    return known ? 0 : -1;
}

int GetDrawBrightness(int* r, int* g, int* b) {
    const DrawParams& d = platform_state().draw;
    if (r) *r = d.bright_r;
    if (g) *g = d.bright_g;
    if (b) *b = d.bright_b;
    return 0;
}

int GetBlendMode(BlendMode* mode, int* parameter) {
    const DrawParams& d = platform_state().draw;
    if (mode) *mode = static_cast<BlendMode>(d.blend_mode);
    if (parameter) *parameter = d.blend_param;
    return 0;
}

ImageHandle LoadImageFile(const char* path, int) {
    if (!path) return ImageHandle::none;
    auto file = std::make_unique<UndecodedPicture>();
    try {
        // Only the whole file is read here; the pixels wait for picture_at, and the colour key in
        // force now is kept for that later decode.
        if (!read_whole_data_file(path, file->bytes)) return ImageHandle::none;
    } catch (const std::bad_alloc&) {
        LogMessage(LogCategory::data, "%s: cannot read: out of memory", path);
        return ImageHandle::none;
    }
    // What is not a picture at all, or has a header the decoder refuses, fails
    // here; the pixel data is decoded at the picture's first use.
    if (!picture_header_reads(file->bytes.data(), file->bytes.size())) {
        LogMessage(LogCategory::data, "%s: cannot decode: %s", path, picture_failure(file->bytes));
        return ImageHandle::none;
    }
    // At load only the file bytes are charged; the pixel cost is charged when the picture decodes.
    if (!make_room(file->bytes.size(), nullptr)) {
        log_over_budget(path);
        return ImageHandle::none;
    }
    file->path = path;
    file->colour_key = platform_state().colour_key;
    return ImageHandle{store_picture(std::make_shared<Picture>(), std::move(file))};
}

int FreeImage(ImageHandle image, int) {
    const int handle = handle_number(image);
    PictureStore& store = picture_store();
    // A freed slot holds no picture, so freeing the same handle twice returns -1; a dropped slot
    // still holds an empty picture and frees normally.
    if (handle <= 0 || handle > static_cast<int>(store.pictures.size()) || !store.pictures[handle - 1].picture) {
        return -1;
    }
    charge(store.pictures[handle - 1], 0);
    // Drops the store's reference only; recorded draws keep their own copy of the picture until
    // they run.
    store.pictures[handle - 1] = PictureSlot{};
    store.free_handles.push_back(handle);
    return 0;
}

ImageHandle CreateRenderTarget(int width, int height, int) {
    // Each side must be 1 to 8192; the largest, 8192 x 8192, charges 268,435,456 bytes.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return ImageHandle::none;
    if (!make_room(pixel_bytes(static_cast<uint64_t>(width), static_cast<uint64_t>(height)), nullptr)) {
        LogMessage(LogCategory::video, "a %d x %d picture: not made: over the memory budget for pictures", width,
                   height);
        return ImageHandle::none;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(static_cast<size_t>(width) * height, 0);
    return ImageHandle{store_picture(std::move(picture))};
}

int GetDrawScreenGraph(int x1, int y1, int x2, int y2, ImageHandle handle, int) {
    Surface565* src = draw_target();
    if (!src) return -1;
    Picture* picture = picture_at(handle_number(handle));
    // The rectangle must match the picture exactly: x1 = 10 and x2 = 74 fit a picture 64 wide.
    if (!picture || x2 - x1 != picture->width || y2 - y1 != picture->height) return -1;
    finish_drawing();  // the copy sees everything drawn so far
    copy_surface_rect(*src, x1, y1, *picture);
    picture_store().pictures[handle_number(handle) - 1].droppable = false;  // no longer what its file holds
    back_buffer_written();  // a picture changed in place: earlier draws of it are not what it shows now
    return 0;
}

int GetImageSize(ImageHandle handle, int* width, int* height) {
    const std::shared_ptr<const Picture> picture = picture_of(handle_number(handle));
    if (!picture) return -1;
    if (width) *width = picture->width;
    if (height) *height = picture->height;
    return 0;
}

// Records a picture draw with the draw settings in force.
static int draw_picture(DrawOp op, int handle) {
    // Missing, freed or undecodable pictures and a missing back buffer all return -1 before
    // anything is recorded.
    op.picture = picture_of(handle);
    if (!op.picture || !draw_target()) return -1;
    // The brightness and blend in force now are copied into the op, so later changes do not affect
    // a draw already recorded.
    op.params = platform_state().draw;
    submit_draw(std::move(op));
    return 0;
}

int DrawImage(int x, int y, ImageHandle handle, Transparency transparency) {
    DrawOp op;
    op.kind = DrawOpKind::image;
    op.x1 = x;
    op.y1 = y;
    // Every transparency value other than opaque draws transparent.
    op.transparent = transparency != Transparency::opaque;
    return draw_picture(std::move(op), handle_number(handle));
}

int DrawImageMirrored(int x, int y, ImageHandle handle, Transparency transparency) {
    DrawOp op;
    op.kind = DrawOpKind::image;
    op.x1 = x;
    op.y1 = y;
    op.transparent = transparency != Transparency::opaque;
    op.flag = true;
    return draw_picture(std::move(op), handle_number(handle));
}

int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle handle, Transparency transparency) {
    DrawOp op;
    op.kind = DrawOpKind::stretched;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.transparent = transparency != Transparency::opaque;
    return draw_picture(std::move(op), handle_number(handle));
}

int DrawImageRotated(int cx, int cy, double scale, double angle, ImageHandle handle, Transparency transparency,
                     Mirror mirror) {
    DrawOp op;
    op.kind = DrawOpKind::rotated;
    op.x1 = cx;
    op.y1 = cy;
    op.scale = scale;
    op.angle = angle;
    op.transparent = transparency != Transparency::opaque;
    // Every mirror value other than none draws mirrored.
    op.flag = mirror != Mirror::none;
    return draw_picture(std::move(op), handle_number(handle));
}

int DrawLine(int x1, int y1, int x2, int y2, Colour colour, int thickness) {
    if (!draw_target()) return -1;
    DrawOp op;
    op.kind = DrawOpKind::line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.colour = colour;
    // Thickness below 1 is drawn as 1, which draw_op_bounds also assumes.
    op.thickness = std::max(1, thickness);
    op.params = platform_state().draw;
    submit_draw(std::move(op));
    return 0;
}

int DrawBox(int x1, int y1, int x2, int y2, Colour colour, BoxFill fill) {
    if (!draw_target()) return -1;
    DrawOp op;
    op.kind = DrawOpKind::box;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.colour = colour;
    // Every fill value other than outline draws a filled box.
    op.flag = fill != BoxFill::outline;
    op.params = platform_state().draw;
    submit_draw(std::move(op));
    return 0;
}
