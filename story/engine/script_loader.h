// Reading story scripts and scene name files from the "adv" data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "story/engine/scene_records.h"

// A name of at most 99 bytes, always 0-terminated.
struct AssetName {
    char text[path_capacity];
    int32_t length;
};

// "adv\" + name into a 100-byte buffer; a longer name is cut to fit.
void make_asset_path(const char* name, char (&path)[path_capacity]);

// Where the kept bytes of a script came from in its file, for the linter and
// the diagnostics log. Filling it changes nothing of what is loaded.
struct ScriptSource {
    bool opened = false;
    std::vector<int32_t> kept_offsets;  // file offset of kept byte i
    std::vector<int32_t> line_starts;   // file offset of the first byte of each line (line 1 first)
    int32_t bytes_read = 0;             // bytes read from the file
    int32_t cut_offset = -1;            // first byte that would have been kept past the limit; -1 if none
    bool utf8 = false;                  // the file began with UTF-8's byte-order mark (not kept)
};

// 1-based line and byte column of a file offset, by the line starts above.
// The script loaded last, for the diagnostics log: its path always, where its
// bytes came from only while the log is on.
struct LoadedScript {
    std::string path;
    ScriptSource source;
    int32_t length = 0;
    bool located = false;
    bool keep_locations = false;  // record where the bytes came from even while the log is off
    int32_t loads = 0;            // scripts loaded so far
};

// Records where the bytes of every script loaded from now on came from, even
// while the log is off (for starting a scene at a line of its script).
void keep_script_locations(bool on);

// The first byte of the script loaded last that came from line `line` (from
// 1) of its file or a later line; the script's length when none did, -1 when
// where its bytes came from is unknown.
int32_t loaded_script_line_position(int32_t line);

void source_line_column(const ScriptSource& source, int32_t offset, int32_t& line, int32_t& column);

// Reads a script file into the script buffer from position 0: line ends are
// dropped, "//" starts a comment to the line end, 0xFF ends the file, and at
// most 49,999 bytes are kept, followed by a 0. A file that begins with UTF-8's
// byte-order mark (EF BB BF) is UTF-8 (script_state.utf8), the mark not kept;
// every other file is Shift-JIS. Returns the kept length; 0 with
// the buffer untouched when the file does not open. With `source`, records
// where every kept byte came from. A script cut at the limit is reported to
// the diagnostics log.
int32_t load_script_file(const char* path, ScriptSource* source = nullptr);

// The path of the script loaded last, and where byte `index` of the buffer
// stands in its file ("" and false when unknown: the log was off at the load,
// or the byte lies beyond the loaded script). For the diagnostics log.
const char* loaded_script_path();
bool loaded_script_line_column(int32_t index, int32_t& line, int32_t& column);

// A script line of the diagnostics log about byte `index` of the script loaded
// last: "PATH:LINE:COL: message", or "PATH: message (byte N)" when where the
// byte stands in its file is unknown. Nothing while the log is off.
void log_script_problem(int32_t index, const char* format, ...) __attribute__((format(printf, 2, 3)));

// What read_name_file saw, for the linter.
struct NameFileReport {
    bool opened = false;
    bool unread_bytes = false;         // the file holds more than the 100 bytes read
    bool text_after_line_end = false;  // a name byte followed a CR or LF
    int32_t dropped = 0;               // name bytes past the 99 that fit
    int32_t end_marker = -1;           // offset of a 0xFF byte that ended the name
    bool utf8 = false;                 // the file began with UTF-8's byte-order mark
};

// Reads a scene or gallery name file: up to 100 bytes, CR and LF dropped, 0xFF
// ends it; at most 99 bytes are kept. Empty when the file does not open. A
// file that begins with UTF-8's byte-order mark is UTF-8: the 100 bytes are
// read after the mark, and the name is given as cp932_name gives it.
AssetName read_name_file(const char* path, NameFileReport* report = nullptr);

// A file name written in UTF-8, as the game names files: in code page 932
// when every character has its bytes there (so that it names the same file as
// the name written in Shift-JIS), else as written.
AssetName cp932_name(const AssetName& utf8_name);
