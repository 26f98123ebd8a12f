/*
 * Turns the image slot list into a per-slot file table and checks at compile time that the list's
 * lines ascend and keep clear of the screen capture slot. It then loads every picture and sound
 * into the global assets catalogue. The file table is built on first use and shared by
 * image_file_of_slot and load_images, which also creates the 800 by 600 capture target. Sound
 * handles are indexed by SoundId, so sound_files must stay in the enum's order.
 */
#include "data/asset_catalogue.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/platform.h"

AssetCatalogue assets;

const char* const sound_files[sound_count] = {
    "sound\\title_bgm.ogg", "sound\\g_bgm01.ogg", "sound\\gly_bgm.ogg", "sound\\cha_bgm.ogg", "sound\\ok.ogg",
    "sound\\rdy.ogg",       "sound\\grelp_w.ogg", "sound\\grelp_a.ogg", "sound\\em_w.ogg",    "sound\\oni_a.ogg",
    "sound\\dobon.ogg",     "sound\\smoke.ogg",   "sound\\fenri_k.ogg", "sound\\grelp_d.ogg", "sound\\em_a01.ogg",
    "sound\\em_a02.ogg",    "sound\\r_up.ogg",    "sound\\go.ogg",      "sound\\clr.ogg",     "sound\\st.ogg",
    "sound\\ero01.ogg",     "sound\\ero02.ogg",   "sound\\ero_c01.ogg", "sound\\ero_c02.ogg", "sound\\em_d01.ogg",
    "sound\\em_d02.ogg",    "sound\\grelp_s.ogg", "sound\\grelp_t.ogg", "sound\\em_f01.ogg",  "sound\\em_f02.ogg",
};

namespace {

using FileTable = std::array<std::string, image_table_size>;

// Every line of the list lies inside the table, after the line before it,
// and none covers the screen capture's slot.
constexpr bool image_runs_fit() {
    // next is the first slot the following line may use, and each line must start at or after it,
    // so the list must be in ascending slot order.
    int next = 0;
    for (const ImageSlotRun& run : image_slot_runs) {
        const int end = run.slot + image_run_length(run);
        if (run.slot < next || end > image_table_size || image_run_length(run) < 1) return false;
        if (run.slot <= screen_capture_slot && screen_capture_slot < end) return false;
        next = end;
    }
    return true;
}
static_assert(image_runs_fit(), "the image slot list overlaps itself, the screen capture or the table's end");

// The file of the index-th slot of a line.
std::string file_in_run(const ImageSlotRun& run, int index) {
    char name[128];
    switch (run.kind) {
        case ImageRunKind::file:
            return run.file;
        case ImageRunKind::run:
            // A run fills in its number: the digit line, with first 0, gives gra\3.png for index
            // 3.
            std::snprintf(name, sizeof name, run.file, run.first + index);
            return name;
        case ImageRunKind::sets:
            // Frames count fastest within a set. For the walk line (sets 1..2, 4 frames), index 5
            // gives set 1 + 5/4 = 2 and frame 1 + 5%4 = 2, so gra\er_w02_02.png.
            std::snprintf(name, sizeof name, run.file, run.first + index / run.frames, 1 + index % run.frames);
            return name;
    }
    return "";
}

FileTable build_file_table() {
    FileTable t;
    for (const ImageSlotRun& run : image_slot_runs) {
        // Slots that no line covers keep an empty string, which load_images skips and
        // image_file_of_slot hands back as is.
        for (int k = 0; k < image_run_length(run); ++k) t[run.slot + k] = file_in_run(run, k);
    }
    return t;
}

const FileTable& file_table() {
    // The static local is built on the first call only; later calls return the same table.
    static const FileTable table = build_file_table();
    return table;
}

}  // namespace

const char* image_file_of_slot(int slot) {
    if (slot < 0 || slot >= image_table_size) return "";
    return file_table()[slot].c_str();
}

SoundHandle sound_handle(int id) {
    if (id < 0 || id >= sound_count) return SoundHandle::none;
    return assets.sound_handles[id];
}

void load_images() {
    // By the static_assert, the capture slot has no file, so the loop below never overwrites this
    // target.
    assets.image_table[screen_capture_slot] = CreateRenderTarget(800, 600, 0);
    for (int slot = 0; slot < image_table_size; ++slot) {
        const std::string& file = file_table()[slot];
        if (file.empty()) continue;
        assets.image_table[slot] = LoadImageFile(file.c_str(), 0);
    }
}

void load_sounds() {
    for (int id = 0; id < sound_count; ++id) assets.sound_handles[id] = LoadSoundFile(sound_files[id], 3, -1);
    // the four tracks follow the player's music volume, the rest the effects volume
    for (int id : {sound_title_bgm, sound_stage_bgm, sound_gallery_bgm, sound_ranking_bgm}) {
        // Every other sound stays in whatever group LoadSoundFile gave it.
        SetSoundGroup(assets.sound_handles[id], SoundGroup::music);
    }
}
