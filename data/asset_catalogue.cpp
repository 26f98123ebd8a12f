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

std::string two(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// A block of files named prefix + DD + "_" + FF + suffix, D in first_d..last_d,
// F in 1..frames, at base + (D - first_d) * frames + (F - 1).
void add_block(FileTable& files, int base, const std::string& prefix, int first_d, int last_d, int frames) {
    for (int d = first_d; d <= last_d; ++d) {
        for (int f = 1; f <= frames; ++f) {
            files[base + (d - first_d) * frames + (f - 1)] = prefix + two(d) + "_" + two(f) + ".png";
        }
    }
}

FileTable build_file_table() {
    FileTable t;
    t[1] = "gra\\gnd01.png";
    t[2] = "gra\\gnd02.png";
    t[3] = "gra\\gnd03.png";
    t[4] = "gra\\tree01.png";
    t[5] = "gra\\tama01.png";
    t[6] = "gra\\e01_01.bmp";
    t[9] = "gra\\Roulette.png";
    t[10] = "gra\\yajirushi.bmp";
    for (int d = 0; d <= 9; ++d) t[20 + d] = "gra\\" + std::to_string(d) + ".png";
    add_block(t, 30, "gra\\er_w", 1, 2, 4);
    add_block(t, 38, "gra\\er_at", 1, 2, 6);
    add_block(t, 50, "gra\\er_nat", 1, 2, 3);
    add_block(t, 56, "gra\\er_cat", 1, 2, 6);
    t[68] = "gra\\er_s01.png";
    t[69] = "gra\\er_s02.png";
    add_block(t, 70, "gra\\er_d", 1, 2, 14);
    add_block(t, 98, "gra\\em01_n", 1, 2, 6);
    add_block(t, 110, "gra\\em01_w", 1, 2, 8);
    add_block(t, 126, "gra\\em01_at", 1, 8, 4);
    add_block(t, 158, "gra\\em01_f", 1, 2, 6);
    t[170] = "gra\\em01_at.png";
    t[171] = "gra\\er_at01_00.png";
    t[172] = "gra\\er_at02_00.png";
    t[173] = "gra\\er_cat01_00.png";
    t[174] = "gra\\er_cat02_00.png";
    for (int n = 1; n <= 18; ++n) t[174 + n] = "gra\\tk" + two(n) + ".png";
    t[193] = "gra\\ru_b.png";
    t[194] = "gra\\ru_w.png";
    for (int n = 1; n <= 3; ++n) t[194 + n] = "gra\\ru" + two(n) + ".png";
    t[198] = "gra\\g01.png";
    t[199] = "gra\\g02.png";
    t[207] = "gra\\wipe01.png";
    t[208] = "gra\\wipe02.png";
    const char* menu[] = {"title", "title_menu", "start", "gly", "clg", "quit"};
    for (int i = 0; i < 6; ++i) t[209 + i] = std::string("gra\\") + menu[i] + ".png";
    t[215] = "gra\\ready.png";
    t[216] = "gra\\go.png";
    t[217] = "gra\\clear.png";
    t[218] = "gra\\go_r.png";
    t[219] = "gra\\gameover.jpg";
    t[220] = "gra\\gameover01.png";
    t[221] = "gra\\opt_base.png";
    t[222] = "gra\\opt_s01.png";
    t[223] = "gra\\opt_s02.png";
    t[224] = "gra\\stsl.jpg";
    t[225] = "gra\\stsl01.png";
    for (int n = 2; n <= 10; ++n) t[224 + n] = "gra\\stsl_c" + two(n) + ".png";
    for (int n = 1; n <= 10; ++n) t[234 + n] = "gra\\tama" + two(n) + ".png";
    t[247] = "adv\\bar\\cover01.png";
    t[248] = "gra\\gly_no.png";
    add_block(t, 338, "gra\\em02\\er_at", 3, 4, 6);
    add_block(t, 356, "gra\\em02\\er_cat", 3, 4, 6);
    add_block(t, 398, "gra\\em02\\em02_n", 1, 2, 6);
    add_block(t, 410, "gra\\em02\\em02_w", 1, 2, 8);
    add_block(t, 426, "gra\\em02\\em02_at", 1, 8, 4);
    add_block(t, 458, "gra\\em02\\em02_f", 1, 2, 6);
    t[470] = "gra\\em02\\em02_at.png";
    t[471] = "gra\\em02\\er_at03_00.png";
    t[472] = "gra\\em02\\er_at04_00.png";
    t[473] = "gra\\em02\\er_cat03_00.png";
    t[474] = "gra\\em02\\er_cat04_00.png";
    return t;
}

const FileTable& file_table() {
    static const FileTable table = build_file_table();
    return table;
}

}  // namespace

const char* image_file_of_slot(int slot) {
    if (slot < 0 || slot >= image_table_size) return "";
    return file_table()[slot].c_str();
}

int32_t sound_handle(int id) {
    if (id < 0 || id >= sound_count) return -1;
    return assets.sound_handles[id];
}

void load_images() {
    assets.image_table[screen_capture_slot] = CreateRenderTarget(800, 600, 0);
    for (int slot = 0; slot < image_table_size; ++slot) {
        const std::string& file = file_table()[slot];
        if (file.empty()) continue;
        assets.image_table[slot] = LoadImageFile(file.c_str(), 0);
    }
}

void load_sounds() {
    for (int id = 0; id < sound_count; ++id) assets.sound_handles[id] = LoadSoundFile(sound_files[id], 3, -1);
}
