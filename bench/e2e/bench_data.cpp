/*
 * Builds the data folders that the end-to-end measures run against. Each folder maker starts from
 * a fresh copy of the sample tree, with the opening movie removed and a four-byte zero save
 * written. It then either points adv/firstload0 at a generated script or edits the stage map. The
 * script builders return UTF-8 text, which make_scene_data stores as Shift-JIS through iconv.
 * make_onscripter_scene instead lays out a separate flat folder, with copies of the same pictures
 * and an equivalent script for the peer engine.
 */
#include "bench/e2e/bench_data.h"

#include <iconv.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

// The old folder is removed first because fs::copy with only the recursive option throws when a
// target file already exists.
void fresh_copy(const fs::path& sample, const fs::path& out) {
    fs::remove_all(out);
    fs::copy(sample, out, fs::copy_options::recursive);
    // fs::remove returns false rather than throwing when the movie is already absent.
    fs::remove(out / "gra" / "logo.mpg");
    // No progress: the title's start item leads straight into scene 0.
    std::ofstream(out / "save" / "save00.dat", std::ios::binary).write("\0\0\0\0", 4);
}

// Throws if the stream could not be opened or the write failed, so a missing folder surfaces as an
// error here.
void write_text(const fs::path& file, const std::string& bytes) {
    std::ofstream f(file, std::ios::binary);
    f << bytes;
    if (!f) throw std::runtime_error("cannot write " + file.string());
}

// A missing or unreadable file yields an empty string, not an exception.
std::string read_text(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Sixty characters of the sample's own kind of text.
const char* const kLine =
    "月の光の下、ほたるがふわふわと飛んでいます。広い野原は、走りまわるのにぴったりだポン！オイラたちの足の速さ、見せてやるぜぇ！";

}  // namespace

void write_shift_jis(const fs::path& file, const std::string& utf8) {
    iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no Shift-JIS converter");
    // Shift-JIS takes at most two bytes per character, and UTF-8 at least one, so twice the input
    // size always holds the output; the 16 extra bytes cover empty input.
    std::vector<char> out(utf8.size() * 2 + 16);
    char* in_p = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* out_p = out.data();
    size_t out_left = out.size();
    // A single call converts the whole text. Invalid UTF-8, or a character Shift-JIS lacks,
    // returns -1 and throws below before any file is written.
    const size_t r = iconv(cd, &in_p, &in_left, &out_p, &out_left);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) throw std::runtime_error("text not convertible to Shift-JIS");
    // Only the produced bytes are written: the buffer size minus the space iconv left unused.
    write_text(file, std::string(out.data(), out.size() - out_left));
}

std::string comparison_scene_script() {
    std::string s =
        "@@lb bg\\forest.jpg;\n"
        "@@lc_fl chr\\quill_happy.png;40;100;\n"
        "@@lc_fr chr\\mame_grin.png;470;100;\n"
        "@@lc_bc chr\\hyoro_grin.png;250;80;\n"
        "@@cw_fl 1;\n@@cw_fr 1;\n@@cw_bc 1;\n"
        "@@ts 0;\n"
        "@@*loop;\n";
    // Each pass moves the third slot to x 450, shows a page, moves it back to 250 and shows
    // another page. The @@go below repeats this forever, so a run's length comes only from the
    // headless frame count.
    s += "@@move_bc 450;80;2;\n" + std::string(kLine) + "@@cp\n";
    s += "@@move_bc 250;80;2;\n" + std::string(kLine) + "@@cp\n";
    s += "@@go loop;\n";
    return s;
}

std::string heaviest_scene_script() {
    std::string s =
        "@@lb bg\\forest.jpg;\n"
        "@@lc_bc chr\\toki_normal.png;470;100;\n"
        "@@lc_bl chr\\mame_grin.png;250;100;\n"
        "@@lc_br chr\\hyoro_grin.png;560;80;\n"
        "@@lc_fc chr\\quill_happy.png;300;120;\n"
        "@@lc_fl chr\\quill_normal.png;40;100;\n"
        "@@lc_fr chr\\mame_grin.png;520;120;\n"
        "@@cw_bc 1;\n@@cw_bl 1;\n@@cw_br 1;\n@@cw_fc 5;\n@@cw_fl 1;\n@@cw_fr 5;\n";
    const char* pictures[10] = {"glow",    "moon",  "orb",  "feather", "letter",
                                "lantern", "crown", "leaf", "sparkle", "shadow"};
    // index; x; y; scale; angle; flip; parameter; plain; blend mode
    const char* placements[10] = {"40;40;150;0;0;255;1;0",    "200;60;120;30;0;200;0;1",  "380;80;100;0;0;160;1;2",
                                  "520;100;130;45;1;128;0;3", "100;300;100;0;0;255;1;1",  "300;280;140;60;0;180;0;2",
                                  "480;260;100;0;0;90;1;3",   "600;200;160;75;1;255;0;0", "650;40;100;0;0;200;1;2",
                                  "20;420;120;0;0;120;1;1"};
    // Each picture goes into slot i and is then placed by the matching string, with fields in the
    // order commented above. For example, slot 3 (feather) sits at 520,100 with scale 130, angle
    // 45, flipped, parameter 128 and blend mode 3.
    for (int i = 0; i < 10; ++i) {
        s += "@@fgc " + std::to_string(i) + ";0;fg\\" + pictures[i] + ".png;\n";
        s += "@@fdr " + std::to_string(i) + ";" + placements[i] + ";\n";
    }
    s += "@@star_on\n@@rain_on\n@@ts 0;\n";
    // A full page: four lines of 35 characters.
    std::string page;
    for (int i = 0; i < 3; ++i) page += kLine;
    // Every character of kLine is three bytes in UTF-8, so 140 * 3 bytes cut out exactly 140
    // characters from the 180 available. A cut at any other byte count could split a character,
    // and iconv would then reject the script.
    s += page.substr(0, 140 * 3) + "@@cp\n@@end;\n";
    return s;
}

std::string turning_scene_script() {
    std::string s =
        "@@lb bg\\forest.jpg;\n"
        "@@lc_bc chr\\toki_normal.png;470;100;\n"
        "@@lc_bl chr\\mame_grin.png;250;100;\n"
        "@@lc_br chr\\hyoro_grin.png;560;80;\n"
        "@@lc_fc chr\\quill_happy.png;300;120;\n"
        "@@lc_fl chr\\quill_normal.png;40;100;\n"
        "@@lc_fr chr\\mame_grin.png;520;120;\n"
        "@@cw_bc 1;\n@@cw_bl 1;\n@@cw_br 1;\n@@cw_fc 5;\n@@cw_fl 1;\n@@cw_fr 5;\n";
    const char* pictures[10] = {"orb",     "glow",   "leaf",  "shadow", "feather",
                                "lantern", "letter", "crown", "moon",   "sparkle"};
    // Six pictures stand still (index; x; y; scale; angle; flip; parameter; plain; blend mode) ...
    const char* still[10] = {
        "40;40;150;0;0;255;1;0",    nullptr, "380;80;100;0;0;160;1;2",   nullptr, "100;300;100;0;0;255;1;1",
        "300;280;140;60;0;180;0;2", nullptr, "600;200;160;75;1;255;0;0", nullptr, "20;420;120;0;0;120;1;1"};
    for (int i = 0; i < 10; ++i) {
        s += "@@fgc " + std::to_string(i) + ";0;fg\\" + pictures[i] + ".png;\n";
        // Slots 1, 3, 6 and 8 are only loaded here; the spin loop below places them on every pass.
        if (still[i]) s += "@@fdr " + std::to_string(i) + ";" + still[i] + ";\n";
    }
    s += "@@star_on\n@@rain_on\n@@ts 0;\n";
    std::string page;
    for (int i = 0; i < 3; ++i) page += kLine;
    // 70 * 3 bytes is 70 whole characters.
    s += page.substr(0, 70 * 3);  // the two whole lines a page of this size holds
    // ... and four large ones turn every frame, one in each blend mode: 1.5x
    // additive, 3x (larger than the screen) opaque, 2x alpha, 2.5x subtractive.
    s += "@@*spin;\n@@ds data0=data0+3;\n@@ds data1=data1+5;\n@@ds data2=data2+7;\n@@ds data3=data3+11;\n";
    s += "@@fdr 1;200;150;150;data0;0;255;0;2;\n";
    s += "@@fdr 3;250;200;300;data1;0;255;0;0;\n";
    s += "@@fdr 6;300;250;200;data2;1;180;0;1;\n";
    s += "@@fdr 8;500;200;250;data3;0;128;0;3;\n";
    s += "@@tw 16;\n@@go spin;\n";
    return s;
}

void make_scene_data(const fs::path& sample, const fs::path& out, const std::string& script_utf8) {
    fresh_copy(sample, out);
    // firstload0 names the script that becomes scene 0.
    write_text(out / "adv" / "firstload0", "bench_scene.txt");
    write_shift_jis(out / "adv" / "bench_scene.txt", script_utf8);
}

void make_stage_data(const fs::path& sample, const fs::path& out) {
    fresh_copy(sample, out);
    write_text(out / "adv" / "firstload0", "bench_stage.txt");
    // The scene script ends at once, so play reaches the stage with no story in between.
    write_text(out / "adv" / "bench_stage.txt", "@@end;\n");
    // Twenty imps on ground cells, both kinds, spread over the field.
    std::string map = read_text(sample / "map" / "MAP0.txt");
    int placed = 0, ground_seen = 0;
    // Every fifth '1' in the map text becomes an imp, alternating between '6' and '7', until 20
    // are placed. For example, the 5th '1' becomes '6' and the 10th becomes '7'. Twenty imps
    // therefore need at least 100 '1' characters.
    for (char& c : map) {
        if (c != '1') continue;
        if (++ground_seen % 5 == 0 && placed < 20) {
            c = placed % 2 ? '7' : '6';
            ++placed;
        }
    }
    if (placed < 20) throw std::runtime_error("the stage map has too few ground cells");
    write_text(out / "map" / "MAP0.txt", map);
}

void make_plain_data(const fs::path& sample, const fs::path& out) { fresh_copy(sample, out); }

void make_onscripter_scene(const fs::path& sample, const fs::path& out, int loops) {
    fs::remove_all(out);
    fs::create_directories(out);
    fs::copy_file(sample / "adv" / "bg" / "forest.jpg", out / "bg.jpg");
    fs::copy_file(sample / "adv" / "chr" / "quill_happy.png", out / "c1.png");
    fs::copy_file(sample / "adv" / "chr" / "mame_grin.png", out / "c2.png");
    fs::copy_file(sample / "adv" / "chr" / "hyoro_grin.png", out / "c3.png");
    // create_symlink does not check that the target exists; only the engine reading default.ttf
    // would notice.
    fs::create_symlink("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", out / "default.ttf");
    // Text at 10 ms a character, a pause, the window cleared, then a glide of
    // the third picture 200 pixels across in 8 ms steps; back again.
    std::string s =
        ";mode800\n*define\ngame\n*start\n"
        "bg \"bg.jpg\",1\n"
        "lsp 1,\":a;c1.png\",40,100\n"
        "lsp 2,\":a;c2.png\",470,100\n"
        "lsp 3,\":a;c3.png\",250,80\n"
        "print 1\nmov %0,0\n*loop\n!s10\n";
    s += std::string(kLine) + "!w800\ntextclear\n";
    // %1 runs from 1 to 50, so slot 3 steps 4 pixels at a time from x 254 to 450. The second loop
    // brings it back from 446 to 250.
    s += "for %1 = 1 to 50\namsp 3,250+%1*4,80\nprint 1\nwait 8\nnext\n";
    s += std::string(kLine) + "!w800\ntextclear\n";
    s += "for %1 = 1 to 50\namsp 3,450-%1*4,80\nprint 1\nwait 8\nnext\n";
    // %0 counts passes, so the script ends after `loops` passes rather than running until killed.
    s += "inc %0\nif %0<" + std::to_string(loops) + " goto *loop\nend\n";
    // Encoded the same way as the game's scripts, so kLine is the same bytes in both engines'
    // text.
    write_shift_jis(out / "0.txt", s);
}

}  // namespace bench
