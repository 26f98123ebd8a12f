#include "platform/sound_files.h"

#include "platform/platform.h"
#include "platform/sound_decode.h"

std::shared_ptr<const std::vector<uint8_t>> read_sound_file(const char* path) {
    if (!path || !*path) return nullptr;
    const int32_t file = OpenDataFile(path, 0);
    if (file == 0) return nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    constexpr int kChunk = 1 << 20;
    bool ok = true;
    for (;;) {
        const size_t at = bytes->size();
        if (at >= kMaxSoundFileBytes + 1) {
            ok = false;  // larger than any sound we accept
            break;
        }
        bytes->resize(at + kChunk);
        const int got = ReadDataFile(bytes->data() + at, kChunk, file);
        if (got < 0) {
            ok = false;
            break;
        }
        bytes->resize(at + static_cast<size_t>(got));
        if (got == 0) break;
    }
    CloseDataFile(file);
    if (!ok || bytes->size() > kMaxSoundFileBytes) return nullptr;
    bytes->shrink_to_fit();
    return bytes;
}
