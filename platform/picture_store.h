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

// The picture is shared so that a recorded draw keeps it alive after FreeImage.
struct PictureSlot {
    std::shared_ptr<Picture> picture;
    std::unique_ptr<UndecodedPicture> undecoded;
};

// Handles are 1-based indices into `pictures`; a freed handle's place is reused.
struct PictureStore {
    std::vector<PictureSlot> pictures;
    std::vector<int> free_handles;
};

PictureStore& picture_store();
