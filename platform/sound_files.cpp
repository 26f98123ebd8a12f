#include "platform/sound_files.h"

#include "platform/data_files.h"
#include "platform/platform.h"
#include "platform/sound_decode.h"

std::shared_ptr<const std::vector<uint8_t>> read_sound_file(const char* path) {
    if (!path || !*path) return nullptr;
    // Read in one piece at the file's own size (through the data-file layer,
    // archives included).
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!read_whole_data_file(path, *bytes) || bytes->size() > kMaxSoundFileBytes) return nullptr;
    return bytes;
}
