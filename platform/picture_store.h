// The pictures behind the image handles (drawing.cpp): one record for all of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/compositor.h"

// A picture read from a file is decoded at its first use (drawn, measured or
// copied into): until then only the file's bytes are held. The game loads
// every picture it has at start and a scene shows few of them; one never used
// costs its file's size instead of its 32-bit pixels and its decoding time.
struct UndecodedPicture {
    std::vector<uint8_t> bytes;
    std::string path;
    int32_t colour_key = -1;  // the colour key in force when it was loaded
};

// What the pictures may hold at once: decoded pixels (4 bytes each) and the
// file bytes of pictures not decoded yet. A picture that would pass it first
// makes room by dropping decoded pictures not drawn for the longest time (they
// are read and decoded again when next drawn); when that is not enough it
// fails to load or decode, logged "over the memory budget", and the game goes
// on without it. Well-formed data stays far below it.
constexpr uint64_t kPictureMemoryBudget = 256ull * 1024 * 1024;

// The picture is shared so that a recorded draw keeps it alive after FreeImage.
struct PictureSlot {
    std::shared_ptr<Picture> picture;
    std::unique_ptr<UndecodedPicture> undecoded;
    uint64_t charged = 0;        // bytes counted against the budget for this slot
    uint64_t last_use = 0;       // the store's use count when it was last asked for
    bool droppable = false;      // decoded from its file and not written into since
    std::string undecoded_path;  // a decoded picture's file, read again after it was dropped
    int32_t colour_key = -1;     // and the colour key it was loaded with
};

// Handles are 1-based indices into `pictures`; a freed handle's place is reused.
struct PictureStore {
    std::vector<PictureSlot> pictures;
    std::vector<int> free_handles;
    uint64_t charged_bytes = 0;  // the sum of the slots' charges
    uint64_t budget = kPictureMemoryBudget;
    uint64_t uses = 0;
};

PictureStore& picture_store();
