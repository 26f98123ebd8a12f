// The port's settings file: reading (damaged lines ignored), writing it back
// whole, its place under XDG_CONFIG_HOME, and the atomic replacement.
#include "platform/port_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/scratch_folder.h"

namespace {

// Blank lines and lines starting with # are skipped, spaces around key and value and a trailing
// carriage return are dropped, and 'yes' and 'smooth' turn their flags on.
TEST(PortSettings, ReadsEveryKey) {
    int damaged = -1;
    const PortSettings s = parse_port_settings(
        "# comment\n\nfullscreen = yes\nwindow = 1024x768\nscale=3\n  filter =   smooth  \r\nvolume = 40\n", damaged);
    EXPECT_EQ(damaged, 0);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.window_width, 1024);
    EXPECT_EQ(s.window_height, 768);
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.smooth);
    EXPECT_EQ(s.volume, 40);
}

TEST(PortSettings, DamagedLinesAreIgnoredAndCounted) {
    struct Case {
        const char* line;
    };
    // Each line has a known key with a value out of range or of the wrong form, an unknown key, no
    // key, or bytes that are not text; each must count once as damaged.
    const Case damaged_lines[] = {
        {"fullscreen = maybe"},
        {"window = 1024"},
        {"window = 10x10"},
        {"window = 1024x"},
        {"scale = 0"},
        {"scale = 9"},
        {"scale = two"},
        {"filter = blurry"},
        {"volume = 101"},
        {"volume = -5"},
        {"colour = blue"},
        {"no equals sign here"},
        {"= 3"},
        {"\x81\x40garbage=\xff"},
    };
    for (const Case& c : damaged_lines) {
        SCOPED_TRACE(c.line);
        int damaged = 0;
        // The damaged line sits between two good ones, so parsing must go on past it to reach
        // scale = 2.
        const PortSettings s = parse_port_settings(std::string("volume = 70\n") + c.line + "\nscale = 2\n", damaged);
        EXPECT_EQ(damaged, 1);
        // the good lines around it still count; the damaged one changes nothing
        EXPECT_EQ(s.volume, 70);
        EXPECT_EQ(s.scale, 2);
        // The fields the damaged lines name stay as an empty file leaves them.
        EXPECT_FALSE(s.fullscreen);
        EXPECT_FALSE(s.smooth);
        EXPECT_EQ(s.window_width, 0);
    }
}

TEST(PortSettings, WrittenTextReadsBackTheSameAndDropsDamage) {
    int damaged = 0;
    // 'on' is read as fullscreen and written back as 'yes', so the text is normalised rather than
    // copied.
    const PortSettings s = parse_port_settings("fullscreen = on\nbogus line\nvolume = 5\nwindow = 640x480\n", damaged);
    EXPECT_EQ(damaged, 1);
    const std::string text = format_port_settings(s);
    EXPECT_EQ(text.find("bogus"), std::string::npos);
    int again = -1;
    const PortSettings back = parse_port_settings(text, again);
    EXPECT_EQ(again, 0);
    // Formatting what was parsed from formatted text gives the same text, so a save followed by a
    // load changes nothing.
    EXPECT_EQ(format_port_settings(back), text);
    EXPECT_NE(text.find("fullscreen = yes\n"), std::string::npos);
    EXPECT_NE(text.find("window = 640x480\n"), std::string::npos);
    EXPECT_NE(text.find("volume = 5\n"), std::string::npos);
    // no window size kept: no window line
    EXPECT_EQ(format_port_settings(PortSettings{}).find("window"), std::string::npos);
}

// The folder name is joined to XDG_CONFIG_HOME with exactly one slash. An unset, empty or relative
// value falls back to .config under the home folder, and with neither one the path is an empty
// string.
TEST(PortSettings, PathFollowsXdgConfigHome) {
    EXPECT_EQ(port_settings_path("/cfg", "/home/p"), "/cfg/quillondra/quillondra.conf");
    EXPECT_EQ(port_settings_path("/cfg/", "/home/p"), "/cfg/quillondra/quillondra.conf");
    EXPECT_EQ(port_settings_path(nullptr, "/home/p"), "/home/p/.config/quillondra/quillondra.conf");
    EXPECT_EQ(port_settings_path("", "/home/p"), "/home/p/.config/quillondra/quillondra.conf");
    EXPECT_EQ(port_settings_path("relative", "/home/p"), "/home/p/.config/quillondra/quillondra.conf");
    EXPECT_EQ(port_settings_path(nullptr, nullptr), "");
}

class AtomicWrite : public scratch::ScratchFolderTest {};

TEST_F(AtomicWrite, CreatesFoldersAndReplacesTheFileWhole) {
    const std::string path = (folder_ / "a/b/quillondra.conf").string();
    std::string error;
    // Folders a and b do not exist yet; the write creates them.
    ASSERT_TRUE(write_text_file_atomically(path, "first\n", error)) << error;
    EXPECT_EQ(file_bytes(path), "first\n");
    struct stat before;
    // The inode number is kept so the second write can be shown to make a new file.
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(write_text_file_atomically(path, "second\n", error)) << error;
    EXPECT_EQ(file_bytes(path), "second\n");
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // a new file took the old one's place (renamed over it), never rewritten in place
    EXPECT_NE(before.st_ino, after.st_ino);
    // nothing else is left in the folder
    EXPECT_EQ(folder_entries((folder_ / "a/b").string()), std::vector<std::string>{"quillondra.conf"});
    std::string text;
    ASSERT_TRUE(read_text_file(path, text));
    EXPECT_EQ(text, "second\n");
}

TEST_F(AtomicWrite, AFailedWriteLeavesTheOldFile) {
    const std::string path = (folder_ / "quillondra.conf").string();
    put_file("quillondra.conf", "old\n");
    // A folder in the file's place cannot be renamed over: the write fails
    // after the temporary file was written, and must clean it up.
    const std::string blocked = (folder_ / "blocked").string();
    std::filesystem::create_directories(blocked + "/inside");
    std::string error;
    // The folder holds an entry, so renaming the temporary file over it fails; the error text
    // names the path.
    EXPECT_FALSE(write_text_file_atomically(blocked, "new\n", error));
    EXPECT_NE(error.find(blocked), std::string::npos);
    // Only the two entries the test made remain, so the temporary file was removed.
    EXPECT_EQ(folder_entries(folder_.string()), (std::vector<std::string>{"blocked", "quillondra.conf"}));
    EXPECT_EQ(file_bytes(path), "old\n");
    // a path below a file is refused with the reason
    EXPECT_FALSE(write_text_file_atomically((folder_ / "quillondra.conf/x").string(), "new\n", error));
    // Nothing can be created under a plain file, and the existing file is untouched.
    EXPECT_EQ(file_bytes(path), "old\n");
}

TEST_F(AtomicWrite, MissingFileReadsAsAbsent) {
    std::string text = "left over";
    // A missing file returns false and empties the text rather than leaving what was there.
    EXPECT_FALSE(read_text_file((folder_ / "none.conf").string(), text));
    EXPECT_TRUE(text.empty());
}

}  // namespace

namespace {

// Menu keys cover the two volumes, the auto timings and the key bindings; each is written back
// only when it differs from its default.
TEST(PortSettings, ReadsTheMenusKeysAndWritesThemOnlyAwayFromTheirDefaults) {
    int damaged = -1;
    const PortSettings s = parse_port_settings(
        "music_volume = 30\neffects_volume = 0\nauto_delay_ms = 2500\nauto_char_ms = 0\nbind_z = a\n"
        "bind_lctrl = LShift\nbind_up = 0x11\n",
        damaged);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(s.music_volume, 30);
    EXPECT_EQ(s.effects_volume, 0);
    EXPECT_EQ(s.auto_delay_ms, 2500);
    EXPECT_EQ(s.auto_char_ms, 0);
    // Each bind line sets the entry of one game key, found through game_key_index; a game key with
    // no line keeps its own code, as 0x2D shows.
    EXPECT_EQ(s.bindings[static_cast<size_t>(game_key_index(0x2C))], 0x1E);
    EXPECT_EQ(s.bindings[static_cast<size_t>(game_key_index(0x1D))], 0x2A);
    EXPECT_EQ(s.bindings[static_cast<size_t>(game_key_index(0xC8))], 0x11);
    EXPECT_EQ(s.bindings[static_cast<size_t>(game_key_index(0x2D))], 0x2D);
    const std::string text = format_port_settings(s);
    // A binding given as a number is written back by name, and names are written in lower case.
    for (const char* line : {"music_volume = 30\n", "effects_volume = 0\n", "auto_delay_ms = 2500\n",
                             "auto_char_ms = 0\n", "bind_z = a\n", "bind_lctrl = lshift\n", "bind_up = w\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
    int again = -1;
    EXPECT_EQ(format_port_settings(parse_port_settings(text, again)), text);
    EXPECT_EQ(again, 0);
    // at their defaults none of them is written
    const std::string plain = format_port_settings(PortSettings{});
    for (const char* key : {"music_volume", "effects_volume", "auto_delay_ms", "auto_char_ms", "bind_"}) {
        EXPECT_EQ(plain.find(key), std::string::npos) << key;
    }
}

TEST(PortSettings, DamagedMenuLinesAreIgnored) {
    // Out-of-range values are refused, and so are the targets escape, f1, f11 and f12, and the
    // game keys q, 0x2c, escape and an empty name.
    for (const char* line : {"music_volume = 101", "effects_volume = -1", "auto_delay_ms = 60001",
                             "auto_char_ms = 1001", "bind_z = nokey", "bind_z = escape", "bind_z = f1", "bind_z = f11",
                             "bind_z = f12", "bind_q = a", "bind_0x2c = a", "bind_escape = a", "bind_ = a"}) {
        SCOPED_TRACE(line);
        int damaged = 0;
        const PortSettings s = parse_port_settings(std::string(line) + "\n", damaged);
        EXPECT_EQ(damaged, 1);
        // These are the values a file with no valid line gives: both volumes 100, delays of 1500
        // and 40 ms, and the default bindings.
        EXPECT_EQ(s.music_volume, 100);
        EXPECT_EQ(s.effects_volume, 100);
        EXPECT_EQ(s.auto_delay_ms, 1500);
        EXPECT_EQ(s.auto_char_ms, 40);
        EXPECT_EQ(s.bindings, default_key_bindings());
    }
}

}  // namespace
