/*
 * Gives the game fuzz targets a per-process scratch working folder, a headless platform and two
 * small media files to place in it. start_platform enters the scratch folder itself and then
 * configures the platform only once, while begin_run resets the drawing switch, the virtual clock
 * and the random seed before each input. put_file, remove_file and tiny_png all work on paths
 * relative to the working directory, so calling them after enter_scratch_folder keeps their files
 * inside the scratch folder.
 */
#include "fuzz/fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backend_headless.h"
#include "platform/headless.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/test_hooks.h"

namespace fuzz {

namespace {

// Empty until enter_scratch_folder succeeds; the emptiness check makes entering happen once and
// makes the exit cleanup a no-op when no folder exists.
std::string scratch_path;

void remove_scratch_folder() {
    if (scratch_path.empty()) return;
    std::error_code ec;
    // Steps out of the folder before deleting it; the error_code overloads keep this exit handler
    // from throwing.
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(scratch_path, ec);
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

void enter_scratch_folder() {
    if (!scratch_path.empty()) return;
    std::string base = "/dev/shm";
    struct stat st;
    // /dev/shm is used only when it exists, is a directory and is writable; otherwise the system
    // temp folder is used, or /tmp if even that lookup fails.
    if (::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(base.c_str(), W_OK) != 0) {
        std::error_code ec;
        base = std::filesystem::temp_directory_path(ec).string();
        if (ec) base = "/tmp";
    }
    std::string pattern = base + "/quillondra-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) fail("cannot make a scratch folder under " + base);
    scratch_path = pattern;
    if (::chdir(scratch_path.c_str()) != 0) fail("cannot enter " + scratch_path);
    // Registered only after the chdir succeeds, so cleanup never runs for a folder that was never
    // entered.
    std::atexit(remove_scratch_folder);
}

void put_file(const std::string& path, const uint8_t* data, size_t size) {
    const std::filesystem::path p(path);
    std::error_code ec;
    // Errors making folders are ignored here; a folder that is still missing makes the fopen below
    // fail and abort.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write " + path);
    // An empty file comes from the open and close alone; a short write or a failed close both
    // abort.
    const bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
    if (std::fclose(f) != 0 || !ok) fail("cannot write " + path);
}

void put_file(const std::string& path, const std::string& bytes) {
    put_file(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The unlink result is ignored, so removing a missing file is not an error.
void remove_file(const std::string& path) { ::unlink(path.c_str()); }

void start_platform(int width, int height) {
    // Later calls, even with another size, keep the first screen.
    static bool started = false;
    if (started) return;
    started = true;
    enter_scratch_folder();
    use_headless_platform(HeadlessConfig{});
    SetScreenMode(width, height, 16, 60);
    if (InitPlatform() != 0) fail("the headless platform does not start");
    SetImageColourDepth(32);
    SetOffscreenAlpha(1);
    SetTransparentColour(0, 255, 0);
    SetUseArchive(0);
    SetDrawTarget(ImageHandle::back_buffer);
}

void set_drawing(bool on) { set_test_screen_drawable(on); }

void begin_run(size_t input_size) {
    // For example, inputs of 0, 4 or 8 bytes draw, and inputs of 5 or 6 bytes do not.
    set_drawing(input_size % 4 == 0);
    headless_state().virtual_ms = 10000;
    seed_random(1);
}

std::string tiny_png() {
    static const std::string bytes = [] {
        uint8_t rgb[4 * 4 * 3];
        for (int i = 0; i < 16; ++i) {
            rgb[i * 3] = static_cast<uint8_t>(i * 16);
            rgb[i * 3 + 1] = i == 0 ? 255 : 40;
            rgb[i * 3 + 2] = static_cast<uint8_t>(255 - i * 16);
        }
        // Pixel 0 becomes (0, 255, 0), the transparent colour set in start_platform; every other
        // pixel has green 40, red i*16 and blue 255-i*16.
        rgb[0] = 0;
        rgb[2] = 0;
        const std::string path = ".tiny.png";
        if (!write_png_rgb(path, 4, 4, rgb)) fail("cannot write a PNG");
        std::ifstream in(path, std::ios::binary);
        // The PNG is written once per process, read back whole and deleted; later calls return the
        // cached bytes.
        std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        remove_file(path);
        return out;
    }();
    return bytes;
}

std::string tiny_wave() {
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const int samples = 64;
    std::string w = "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus 64 samples of 2
    // bytes, so 164.
    le(w, 36 + samples * 2, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);  // PCM
    le(w, 1, 2);  // mono
    le(w, 44100, 4);
    // Byte rate is 44100 samples times 2 bytes; block align 2 and 16 bits match mono 16-bit
    // samples.
    le(w, 88200, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, samples * 2, 4);
    // The samples form a sawtooth from 0 to 7000 in steps of 1000, repeating every 8 samples.
    for (int i = 0; i < samples; ++i) le(w, static_cast<uint32_t>((i % 8) * 1000), 2);
    return w;
}

}  // namespace fuzz
