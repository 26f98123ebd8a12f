// Checks the content of the generated sample data set (build/data): the ten stages,
// and every story scene and gallery entry walked the way the game reads them, from
// the name file through every script, picture, sound and music that a command names.
// Skipped when the folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/image_codec.h"
#include "platform/midi_synth.h"
#include "platform/sound_decode.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

// ---- files ---------------------------------------------------------------------------

fs::path sample_path(const std::string& asset_name) {
    // Works on a copy so that the backslash separators used in asset names can become forward
    // slashes before joining. For example, "adv\bg\gly01.jpg" resolves to adv/bg/gly01.jpg under
    // the sample folder.
    std::string relative = asset_name;
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    // QUILLONDRA_SAMPLE_DATA is a macro set at build time that names the sample folder; whether
    // the resulting path exists is not checked here.
    return fs::path(QUILLONDRA_SAMPLE_DATA) / relative;
}

// Only regular files count, so a directory that has an asset's name reports as missing.
bool asset_exists(const std::string& asset_name) { return fs::is_regular_file(sample_path(asset_name)); }

std::string read_asset(const std::string& asset_name) {
    // Binary mode keeps the CR, LF and 0xFF bytes that read_name_file and kept_script_bytes depend
    // on. A file that cannot be opened gives an empty string rather than an error.
    std::ifstream in(sample_path(asset_name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool decode_asset(const std::string& asset_name, int32_t key, Picture& out) {
    const std::string bytes = read_asset(asset_name);
    // An empty read, from a missing or zero-length file, fails before the codec is called. The
    // tests pass -1 as the key for the plain decode that they compare keyed decodes against.
    return !bytes.empty() && decode_picture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), key, out);
}

// A name file as the game reads it: at most 100 bytes, CR and LF dropped, 0xFF ends it.
std::string read_name_file(const std::string& asset_name) {
    const std::string bytes = read_asset(asset_name);
    std::string name;
    // Stops at 100 bytes or at the first 0xFF. CR and LF are dropped wherever they appear, not
    // only at the end, so "op\r\n" gives "op".
    for (size_t i = 0; i < bytes.size() && i < 100; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0xFF) break;
        if (c != '\r' && c != '\n') name += static_cast<char>(c);
    }
    return name;
}

// The bytes a script keeps when the game loads it: line ends removed, "//" comments
// removed up to the line end, 0xFF ends the file.
std::string kept_script_bytes(const std::string& file) {
    std::string kept;
    // Stays set from a "//" until the next CR or LF, across any number of bytes.
    bool in_comment = false;
    for (char ch : file) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // The check looks at the last kept byte, not the last input byte. Because line ends are
        // never kept, a '/' ending one line and a '/' starting the next also form a comment
        // marker.
        if (!kept.empty() && kept.back() == '/' && c == '/') {
            kept.pop_back();
            in_comment = true;
        } else if (c == '\n' || c == '\r') {
            // The line end itself is never kept, so lines join directly: "ab\r\ncd" keeps "abcd".
            in_comment = false;
        } else if (c == 0xFF) {
            // Tested before in_comment, so an 0xFF ends the file even inside a comment.
            break;
        } else if (!in_comment) {
            kept += static_cast<char>(c);
        }
    }
    return kept;
}

// ---- the script walk -----------------------------------------------------------------

// The command keywords in the order the interpreter tests them.
std::vector<std::string> keyword_table() {
    // scan takes the first entry that the text begins with, so the order of this table decides
    // which keyword matches when several could. Built in full, the table has 73 entries: 13 here,
    // six for each of the five slot families, 24 in the middle list and 6 in the last.
    std::vector<std::string> table = {"cr",   "cp",   "ts",   "tw", "bar_off", "bar_on", "pl",
                                      "fs_s", "fs_m", "fs_l", "fc", "ls",      "lb"};
    // The six slot suffixes shared by the lc_, cw_, char_anime_, move_ and or_ families. Each
    // family appends one keyword per suffix in this order.
    const char* const slots[6] = {"bc", "bl", "br", "fc", "fl", "fr"};
    for (const char* s : slots) table.push_back(std::string("lc_") + s);
    for (const char* s : slots) table.push_back(std::string("cw_") + s);
    for (const char* k : {"bgm_start", "bgm_stop", "sound_n",  "sound_b", "sound_l",  "go",      "mn", "ds", "if",
                          "w0",        "w1",       "w2",       "w3",      "w4",       "w5",      "w6", "w7", "w8",
                          "w9",        "rain_on",  "rain_off", "star_on", "star_off", "bg_anime"}) {
        table.push_back(k);
    }
    for (const char* s : slots) table.push_back(std::string("char_anime_") + s);
    for (const char* s : slots) table.push_back(std::string("move_") + s);
    for (const char* s : slots) table.push_back(std::string("or_") + s);
    for (const char* k : {"l_face", "re_scr", "fgc", "fdr", "fgd", "end"}) table.push_back(k);
    return table;
}

bool starts_with_keyword(const std::string& s, size_t pos, const std::string& keyword) {
    // Returns false when the keyword would run past the end of s. Only the script byte is lowered,
    // so the keywords passed in must already be lower case for a match.
    if (pos + keyword.size() > s.size()) return false;
    for (size_t i = 0; i < keyword.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[pos + i])) != keyword[i]) return false;
    }
    return true;
}

// What a walk over scripts found.
struct Findings {
    // Each message is prefixed with the name of the script being read when the problem was found.
    std::vector<std::string> errors;
    std::set<std::string> pictures;  // asset names
    std::set<std::string> sounds;
    std::set<std::string> music;
    std::set<std::string> scripts;
    // Feeds the coverage test, which compares this set against keyword_table plus its list of
    // extra markers.
    std::set<std::string> used;      // keywords and markers ("*", "}") and variants
    // Names come normalised by Reader::variable, so "FLAG010" and "10" both record as "flag10".
    // This lets sets from different scenes be compared.
    std::set<std::string> assigned;  // "flag10", "data0"
    std::set<std::string> tested;
    // Set by any "end" command anywhere in the chain; walk_scene reports the scene when it stays
    // false.
    bool ended = false;
};

// One scene: the chain of scripts from its name file, read in file order.
struct SceneWalk {
    // Keeps a reference, so the Findings must outlive the walk.
    explicit SceneWalk(Findings& findings) : found(findings) {}

    Findings& found;
    // Overwritten by each nested walk and restored by scan after an ls or re_scr returns.
    std::string script;  // current script name, for messages
    // One of 16, 12 or 28, as set by cp and the fs_ commands.
    int font_size = 16;
    int cursor = 0;  // text cells used on the page
    // Indices loaded by fgc and not yet removed by fgd. This lives in the walk rather than in one
    // scan, so it carries across every chained script of a scene.
    std::set<int> foreground_loaded;

    void error(const std::string& what) { found.errors.push_back(script + ": " + what); }

    void picture(const std::string& name) {
        // Script arguments are relative to the adv folder and use backslashes, like every other
        // asset name here.
        const std::string asset = "adv\\" + name;
        // Recorded even when missing, so the decode test also reports the asset.
        found.pictures.insert(asset);
        if (!asset_exists(asset)) error("missing picture " + asset);
    }

    void end_page(int new_size) {
        // Any size change starts a fresh page with an empty cursor.
        font_size = new_size;
        cursor = 0;
    }

    // Two lines of normal text fit the window; small and large text keep to one line.
    void add_text_cells(int cells) {
        // Limits are 140 cells at size 16 (two lines of 70), 70 at size 12 and 40 at size 28. Only
        // the crossing is reported: at size 28, a cursor of 40 plus 2 gives one error, and further
        // text after that adds none.
        const int limit = font_size == 16 ? 140 : font_size == 12 ? 70 : 40;
        if (cursor <= limit && cursor + cells > limit) error("page too full at size " + std::to_string(font_size));
        cursor += cells;
    }

    void walk(const std::string& script_name, int depth) {
        script = script_name;
        // Recorded before the checks, so over-deep, over-long and missing names still appear in
        // the set.
        found.scripts.insert("adv\\" + script_name);
        // Depth 0 is the script named by the name file, so at most nine scripts (depths 0 to 8)
        // are read in one chain.
        if (depth > 8) return error("script chain too long");
        if (script_name.size() > 95) return error("name longer than 95 bytes");
        if (!asset_exists("adv\\" + script_name)) return error("missing script");
        const std::string s = kept_script_bytes(read_asset("adv\\" + script_name));
        // An oversized script is still scanned after the error, so its later problems are reported
        // too.
        if (s.size() > 49999) error("more than 49,999 kept bytes");
        scan(s, depth);
    }

    void scan(const std::string& s, int depth);
};

// A cursor over one script's kept bytes. Every error goes through the walk, so messages carry the
// current script name.
struct Reader {
    // Refers to the caller's string, which must outlive the reader.
    const std::string& s;
    size_t pos;
    SceneWalk& walk;

    bool at_end() const { return pos >= s.size(); }
    // Returns '\0' past the end, so take and the digit loops stop there without separate bounds
    // checks.
    char peek() const { return at_end() ? '\0' : s[pos]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos;
        return true;
    }
    void expect(char c, const char* what) {
        if (!take(c)) walk.error(std::string("expected '") + c + "' " + what);
    }
    void separator() {
        // The separator between a keyword and its arguments is a single space.
        if (!take(' ')) walk.error("expected the separator byte");
    }
    std::string until_semicolon(const char* what) {
        // Returns the text before the next ';' and steps past the ';'. For example, from
        // "bg\a.png;x" it returns "bg\a.png" and leaves pos on 'x'.
        const size_t end = s.find(';', pos);
        if (end == std::string::npos) {
            walk.error(std::string("no ';' after ") + what);
            // Without a ';', consumes the rest of the script so the scan loop ends instead of
            // reporting again.
            pos = s.size();
            return "";
        }
        std::string value = s.substr(pos, end - pos);
        pos = end + 1;
        return value;
    }
    // A number argument: digits, then exactly one terminating byte (";" by convention).
    long number(const char* what) {
        const size_t start = pos;
        long value = 0;
        while (!at_end() && std::isdigit(static_cast<unsigned char>(peek()))) value = value * 10 + (s[pos++] - '0');
        if (pos == start) walk.error(std::string("no digits for ") + what);
        expect(';', what);
        return value;
    }
    // An integer or decimal token up to ";".
    void token(const char* what, bool decimal) {
        // The whole field must parse: "12a" and "" are errors because end does not reach the
        // terminator. The parsed value is discarded; only the form is checked.
        const std::string text = until_semicolon(what);
        char* end = nullptr;
        if (decimal) {
            std::strtod(text.c_str(), &end);
        } else {
            std::strtol(text.c_str(), &end, 10);
        }
        if (text.empty() || *end != '\0') walk.error(std::string("bad number '") + text + "' for " + what);
    }
    // "flagN" / "dataN" / a bare index N; returns the variable's name.
    std::string variable() {
        // A bare index belongs to the flag table, so "7" and "flag7" name the same variable. The
        // prefix match ignores case.
        std::string table = "flag";
        if (starts_with_keyword(s, pos, "flag")) {
            pos += 4;
        } else if (starts_with_keyword(s, pos, "data")) {
            pos += 4;
            table = "data";
        }
        const size_t start = pos;
        while (!at_end() && std::isdigit(static_cast<unsigned char>(peek()))) ++pos;
        if (pos == start) walk.error("variable without an index");
        // atoi drops leading zeros, so "flag007" is named "flag7".
        const int index = std::atoi(s.substr(start, pos - start).c_str());
        // The name is still returned after this error, so the caller records it.
        if (index > 999) walk.error("variable index above 999");
        return table + std::to_string(index);
    }
    // A value of "fdr": a number or "data" and a number.
    void free_picture_value(const char* what) {
        // The "data" prefix is optional, so "data3;" and "3;" both pass.
        if (starts_with_keyword(s, pos, "data")) pos += 4;
        number(what);
    }
};

bool valid_double_byte(const std::string& s, size_t pos) {
    // decode_sjis_character comes from text_encoding. Only a two-byte character that decodes to
    // something other than the replacement character is accepted as text.
    const DecodedCharacter c = decode_sjis_character(s, pos);
    return c.length == 2 && c.code != replacement_character;
}

void SceneWalk::scan(const std::string& s, int depth) {
    // Built once on first use and shared by every scan. Labels and jumps are per script: a go or a
    // menu choice can only reach a label of the same script.
    static const std::vector<std::string> table = keyword_table();
    std::set<std::string> labels;
    std::vector<std::string> jumps;
    Reader r{s, 0, *this};
    while (!r.at_end()) {
        // Anything that does not start with "@@" is text, read as two-byte characters.
        if (s.compare(r.pos, 2, "@@") != 0) {
            if (!valid_double_byte(s, r.pos)) {
                error("text that is no double-byte Shift-JIS character at byte " + std::to_string(r.pos));
                // Steps one byte so that the next byte is tried as the start of a character.
                ++r.pos;
                continue;
            }
            const char trail = s[r.pos + 1];
            // The if check below searches for the first '}' byte, so a character with a '}' trail
            // byte inside a block would be taken for the closing brace.
            if (trail == '{' || trail == '}') error("a character whose second byte is a brace");
            r.pos += 2;
            // Each double-byte character takes two cells of the page.
            add_text_cells(2);
            continue;
        }
        r.pos += 2;
        // A label is written "@@*name;".
        if (r.take('*')) {
            found.used.insert("*");
            const std::string name = r.until_semicolon("a label");
            if (name.empty() || name.size() > 40) error("bad label name");
            if (!labels.insert(name).second) error("label defined twice: " + name);
            continue;
        }
        // "@@}" closes an if block; here it is only recorded for coverage.
        if (r.take('}')) {
            found.used.insert("}");
            continue;
        }
        std::string keyword;
        for (const std::string& k : table) {
            if (starts_with_keyword(s, r.pos, k)) {
                keyword = k;
                break;
            }
        }
        // pos is left just past the "@@", so the following bytes are then read as text.
        if (keyword.empty()) {
            error("unknown command at byte " + std::to_string(r.pos));
            continue;
        }
        r.pos += keyword.size();
        found.used.insert(keyword);
        if (keyword == "cr") {
            if (font_size != 16) error("cr at text size " + std::to_string(font_size));
            // Moves to the next multiple of 70 cells: 20 goes to 70, 70 to 140, and 140 to 210,
            // which is an error.
            cursor += 70 - cursor % 70;
            if (cursor > 140) error("a third line on a page");
        } else if (keyword == "cp") {
            end_page(16);
        } else if (keyword == "fs_s" || keyword == "fs_m" || keyword == "fs_l") {
            end_page(keyword == "fs_s" ? 12 : keyword == "fs_m" ? 16 : 28);
        } else if (keyword == "ts" || keyword == "tw") {
            r.separator();
            r.number(keyword.c_str());
        } else if (keyword == "fc") {
            r.separator();
            // Three numbers follow, one per channel, as in "@@fc 255;0;128;".
            for (int i = 0; i < 3; ++i) {
                if (r.number("a colour") > 255) error("colour above 255");
            }
        } else if (keyword == "ls" || keyword == "re_scr") {
            // The jumps gathered so far are checked against this script's labels before leaving,
            // because labels do not carry into the next script.
            r.separator();
            const std::string name = r.until_semicolon(keyword.c_str());
            const std::string here = script;
            for (const std::string& label : jumps) {
                if (!labels.count(label)) error("jump to a label that is not in the script: " + label);
            }
            jumps.clear();
            walk(name, depth + 1);
            script = here;
            return;  // the scene goes on in the new script; the rest of this one is not read
        } else if (keyword == "lb" || keyword == "l_face" || keyword.rfind("or_", 0) == 0) {
            // The or_ family takes a single picture name, like lb and l_face.
            r.separator();
            picture(r.until_semicolon(keyword.c_str()));
        } else if (keyword.rfind("lc_", 0) == 0) {
            // A slot picture, then integer x and y fields each ending in ';'.
            r.separator();
            picture(r.until_semicolon("a slot picture"));
            r.token("x", false);
            r.token("y", false);
        } else if (keyword.rfind("cw_", 0) == 0) {
            r.separator();
            const char mode = r.peek();
            if (mode < '0' || mode > '5') error("cw_ mode is no digit 0..5");
            // The byte is skipped even when it is no valid mode, so the scan keeps its place. An
            // invalid mode is still recorded under its own marker.
            ++r.pos;
            found.used.insert(std::string("cw mode ") + mode);
            r.expect(';', "after the cw_ mode");
        } else if (keyword == "bgm_start") {
            r.separator();
            // The music name is relative to the adv folder, like pictures.
            const std::string asset = "adv\\" + r.until_semicolon("the music");
            found.music.insert(asset);
            if (!asset_exists(asset)) error("missing music " + asset);
        } else if (keyword.rfind("sound_", 0) == 0) {
            // Covers sound_n, sound_b and sound_l, which share one form.
            r.separator();
            const std::string asset = "adv\\" + r.until_semicolon("the sound");
            found.sounds.insert(asset);
            if (!asset_exists(asset)) error("missing sound " + asset);
        } else if (keyword == "go") {
            r.separator();
            // Checked only when the script ends or hands over to another script, so a label may be
            // defined after the go.
            jumps.push_back(r.until_semicolon("a label"));
        } else if (keyword == "mn") {
            r.separator();
            // The form is choices separated by spaces and closed by an extra ';', as in "@@mn
            // T1,la; T2,lb;;". Each choice is text, a ',', a label and a ';'. The loop stops after
            // ten choices.
            int choices = 0;
            while (!r.at_end() && r.peek() != ';' && choices < 10) {
                const size_t comma = s.find(',', r.pos);
                if (comma == std::string::npos) {
                    error("choice without ','");
                    break;
                }
                const std::string text = s.substr(r.pos, comma - r.pos);
                // Forty bytes is twenty double-byte characters.
                if (text.empty() || text.size() > 40) error("choice text empty or over 20 characters");
                // Steps two bytes at a time, so an odd-length text ends with a single byte that
                // fails the check.
                for (size_t i = 0; i < text.size(); i += 2) {
                    if (!valid_double_byte(text, i)) error("choice text not double-byte");
                }
                r.pos = comma + 1;
                jumps.push_back(r.until_semicolon("a choice label"));
                ++choices;
                // A second ';' right after a choice label closes the menu; any other byte must be
                // the separator before the next choice.
                if (r.peek() == ';') break;
                r.separator();
            }
            r.expect(';', "closing the choices");
            if (choices < 2) error("a choice menu with fewer than two choices");
        } else if (keyword == "ds") {
            r.separator();
            // The accepted forms are "ds flag3=1;", "ds flag3=data2+5;" and "ds flag3=flag2;".
            const std::string target = r.variable();
            r.expect('=', "in ds");
            found.assigned.insert(target);
            if (std::isdigit(static_cast<unsigned char>(r.peek()))) {
                r.number("a value");
                found.used.insert("ds literal");
            } else {
                // The source variable is not recorded as tested; only if conditions count as
                // reads.
                r.variable();
                const char op = r.peek();
                // The operator byte is consumed whatever it is. For a copy that byte is the
                // closing ';'.
                ++r.pos;
                if (op == '+' || op == '-') {
                    r.number("an operand");
                    found.used.insert(std::string("ds ") + op);
                } else if (op == ';') {
                    found.used.insert("ds copy");
                } else {
                    error("ds with an unknown operation");
                }
            }
        } else if (keyword == "if") {
            r.separator();
            // The condition start is kept so the search for the closing '}' can be limited to 1000
            // bytes from it.
            const size_t condition = r.pos;
            found.tested.insert(r.variable());
            // Two bytes are taken as the operator. A single '<' or '>' must be followed by a
            // space, as in "if flag3> 2{", so both forms advance pos by two.
            const std::string op = s.substr(r.pos, 2);
            static const std::set<std::string> two = {"==", "!=", "<=", ">="};
            if (two.count(op)) {
                found.used.insert("if " + op);
            } else if ((op[0] == '<' || op[0] == '>') && op[1] == ' ') {
                found.used.insert(std::string("if ") + op[0]);
            } else {
                error("if with an unknown operator '" + op + "'");
            }
            r.pos += 2;
            const size_t value = r.pos;
            while (std::isdigit(static_cast<unsigned char>(r.peek()))) ++r.pos;
            if (r.pos == value) error("if without a value");
            r.expect('{', "opening the block");
            // The block is not skipped: its contents are scanned like the rest of the script. This
            // check only requires that the first '}' after the '{' is an "@@}" marker within
            // reach.
            const size_t close = s.find('}', r.pos);
            if (close == std::string::npos || close - condition > 1000) {
                error("if block without '}' in reach");
            } else if (close < 2 || s.compare(close - 2, 2, "@@") != 0) {
                error("if block whose first '}' is not the marker");
            }
        } else if (keyword[0] == 'w' && keyword.size() == 2) {
            // screen effects: no arguments
        } else if (keyword == "bg_anime") {
            // The form is frame name, interval, cycles and format, each ending in ';'. A format of
            // 1 selects .jpg; any other value selects .png.
            r.separator();
            const std::string name = r.until_semicolon("the frame names");
            r.token("interval", false);
            const std::string cycles = r.until_semicolon("cycles");
            const std::string format = r.until_semicolon("format");
            const bool jpeg = std::atoi(format.c_str()) == 1;
            found.used.insert(jpeg ? "bg_anime jpg" : "bg_anime png");
            int frames = 0;
            // Frames are counted from 0 until the first missing one. With sky0, sky1 and sky3
            // present, two frames are found and sky3 is never recorded.
            while (asset_exists("adv\\" + name + std::to_string(frames) + (jpeg ? ".jpg" : ".png"))) {
                found.pictures.insert("adv\\" + name + std::to_string(frames) + (jpeg ? ".jpg" : ".png"));
                ++frames;
            }
            if (frames < 2) error("background flip-book with fewer than two frames: " + name);
            (void)cycles;
        } else if (keyword.rfind("char_anime_", 0) == 0) {
            r.separator();
            const std::string name = r.until_semicolon("the frame names");
            r.token("interval", false);
            int frames = 0;
            // Character flip-books always use .png frames.
            while (asset_exists("adv\\" + name + std::to_string(frames) + ".png")) {
                found.pictures.insert("adv\\" + name + std::to_string(frames) + ".png");
                ++frames;
            }
            if (frames < 2) error("character flip-book with fewer than two frames: " + name);
        } else if (keyword.rfind("move_", 0) == 0) {
            r.separator();
            // x and y must be integers; speed may be a decimal such as "1.5".
            r.token("x", false);
            r.token("y", false);
            r.token("speed", true);
        } else if (keyword == "fgc") {
            r.separator();
            // The form is index, an unused number, then the picture name. An index above 9 is
            // reported but still marked as loaded.
            const long index = r.number("an index");
            r.number("the unused number");
            picture(r.until_semicolon("a free picture"));
            if (index > 9) error("free picture index above 9");
            foreground_loaded.insert(static_cast<int>(index));
        } else if (keyword == "fdr") {
            r.separator();
            const long index = r.number("an index");
            // The picture must have been loaded by an fgc earlier in the scene, possibly in an
            // earlier script of the chain, and not removed by fgd since.
            if (!foreground_loaded.count(static_cast<int>(index))) {
                error("fdr on a free picture that was not loaded");
            }
            for (const char* what : {"x", "y", "scale", "angle", "flip", "blend parameter"}) {
                r.free_picture_value(what);
            }
            // Any non-zero value counts as plain.
            const long plain = r.number("the plain flag");
            found.used.insert(plain ? "fdr plain" : "fdr rotated");
            // The position is saved because free_picture_value discards the number it reads; the
            // mode is read again from there with atoi.
            const size_t mode_at = r.pos;
            r.free_picture_value("blend mode");
            const int mode = std::atoi(s.c_str() + mode_at);
            if (mode < 0 || mode > 3) error("blend mode outside 0..3");
            found.used.insert("fdr blend " + std::to_string(mode));
        } else if (keyword == "fgd") {
            r.separator();
            // Removing an index that was never loaded is not an error.
            foreground_loaded.erase(static_cast<int>(r.number("an index")));
        } else if (keyword == "end") {
            r.expect(';', "after end");
            found.ended = true;
        }
    }
    // Jumps still pending when the script ends without handing over are checked here.
    for (const std::string& label : jumps) {
        if (!labels.count(label)) error("jump to a label that is not in the script: " + label);
    }
    for (const std::string& a : labels) {
        for (const std::string& b : labels) {
            // Reports every pair where one label begins another: "a1" and "a10" are reported
            // because "a1" begins "a10".
            if (a != b && b.compare(0, a.size(), a) == 0) error("label " + a + " begins label " + b);
        }
    }
}

Findings walk_scene(const std::string& name_file) {
    Findings found;
    SceneWalk walk(found);
    // Until the first script is read, errors carry the name file's name.
    walk.script = name_file;
    if (!asset_exists(name_file)) {
        found.errors.push_back("missing name file " + name_file);
        return found;
    }
    const std::string name = read_name_file(name_file);
    if (name.empty()) found.errors.push_back("empty name file " + name_file);
    // An empty name is still walked, which then also reports a missing script.
    walk.walk(name, 0);
    if (!found.ended) found.errors.push_back(name_file + ": the scene never reaches \"end\"");
    return found;
}

// Each number n gives the name file adv\firstloadN. Story scenes fill the first twelve places of
// all_scenes, so places 0 to 10 match their numbers.
const int kStoryScenes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100};

std::vector<std::pair<std::string, Findings>> all_scenes() {
    // Gives 12 story scenes followed by 54 gallery entries, in that order. Each test that calls
    // this walks every scene again.
    std::vector<std::pair<std::string, Findings>> scenes;
    for (int n : kStoryScenes) {
        const std::string name = "adv\\firstload" + std::to_string(n);
        scenes.emplace_back(name, walk_scene(name));
    }
    for (int n = 1; n <= 54; ++n) {
        const std::string name = "adv\\set\\gly\\g_load" + std::to_string(n);
        scenes.emplace_back(name, walk_scene(name));
    }
    return scenes;
}

class SampleDataContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Skips every test of the fixture when the sample folder is absent, instead of failing.
        if (!fs::is_directory(QUILLONDRA_SAMPLE_DATA)) {
            GTEST_SKIP() << "no sample data at " << QUILLONDRA_SAMPLE_DATA;
        }
    }
};

// Every scene and every gallery entry: its scripts exist, keep to the byte format and
// the syntax of their commands, and every file a command names exists.
TEST_F(SampleDataContent, EveryScriptAndEverythingItNamesIsThere) {
    for (const auto& [name, found] : all_scenes()) {
        SCOPED_TRACE(name);
        // Each error is its own failure, traced with the scene's name file.
        for (const std::string& e : found.errors) ADD_FAILURE() << e;
    }
}

// Across the scenes every command and marker is used, with every fade mode, screen
// effect, blend mode and both flip-book formats; and a choice made in one scene is
// read by a later one.
TEST_F(SampleDataContent, TheScenesUseEveryCommand) {
    std::set<std::string> used;
    const auto scenes = all_scenes();
    // Coverage is judged across all scenes together, so each command needs to appear in only one
    // of them.
    for (const auto& [name, found] : scenes) used.insert(found.used.begin(), found.used.end());
    // Every keyword of the table, plus the markers and variants that scan records for modes,
    // operators and formats.
    std::vector<std::string> wanted = keyword_table();
    for (const char* extra :
         {"*",           "}",           "cw mode 0",    "cw mode 1",    "cw mode 2",   "cw mode 3",
          "cw mode 4",   "cw mode 5",   "fdr plain",    "fdr rotated",  "fdr blend 0", "fdr blend 1",
          "fdr blend 2", "fdr blend 3", "bg_anime jpg", "bg_anime png", "ds literal",  "ds +",
          "ds -",        "ds copy",     "if ==",        "if !=",        "if <=",       "if >=",
          "if <",        "if >"}) {
        wanted.push_back(extra);
    }
    for (const std::string& w : wanted) EXPECT_TRUE(used.count(w)) << "never used: " << w;

    // Story scenes in play order: a variable set in one scene steers a later one.
    const int order[] = {0, 1, 2, 3, 10};
    // Becomes true when a later scene tests a variable that an earlier scene assigns and the later
    // one does not assign itself. For example, firstload1 setting flag10 and firstload3 testing it
    // would count.
    bool carried = false;
    for (int i = 0; i < 5; ++i) {
        for (int j = i + 1; j < 5; ++j) {
            // scenes[order[i]] is firstload order[i], because story scenes come first and in
            // order.
            const Findings& early = scenes[order[i]].second;  // scenes 0..10 come first
            const Findings& late = scenes[order[j]].second;
            for (const std::string& v : late.tested) {
                if (early.assigned.count(v) && !late.assigned.count(v)) carried = true;
            }
        }
    }
    EXPECT_TRUE(carried) << "no choice of one scene is read by a later scene";
}

// Pictures that scripts name decode; backgrounds fill the screen; pictures drawn with
// transparency after the colour key became black keep their opaque pixels.
TEST_F(SampleDataContent, ScenePicturesDecodeAndSurviveTheBlackKey) {
    std::set<std::string> pictures;
    // Pictures are deduplicated across scenes, so each one is decoded once.
    for (const auto& [name, found] : all_scenes()) pictures.insert(found.pictures.begin(), found.pictures.end());
    ASSERT_FALSE(pictures.empty());
    for (const std::string& asset : pictures) {
        SCOPED_TRACE(asset);
        Picture plain, keyed;
        ASSERT_TRUE(decode_asset(asset, -1, plain)) << "missing or undecodable";
        // Backgrounds and flip-book frames from these two folders must be full screen and are not
        // checked against the key.
        if (asset.rfind("adv\\bg\\", 0) == 0 || asset.rfind("adv\\anime\\", 0) == 0) {
            EXPECT_EQ(plain.width, 800);
            EXPECT_EQ(plain.height, 600);
            continue;  // drawn opaque
        }
        ASSERT_TRUE(decode_asset(asset, 0x000000, keyed));
        size_t holes = 0, transparent = 0;
        for (size_t i = 0; i < plain.pixels.size(); ++i) {
            // Counts pixels that are fully opaque in the plain decode but lose opacity under the
            // black key: black picture pixels that the key would cut out.
            holes += (plain.pixels[i] >> 24) == 255 && (keyed.pixels[i] >> 24) != 255;
            transparent += (keyed.pixels[i] >> 24) == 0;
        }
        EXPECT_EQ(holes, 0u) << "opaque black pixels would vanish";
        // Pictures in the bar folder need not have any transparent pixel under the black key; all
        // others must.
        if (asset.rfind("adv\\bar\\", 0) != 0) {
            EXPECT_GT(transparent, 0u);
        }
    }
}

// The music the scripts start is a Standard MIDI file the synthesiser accepts or a sound
// that decodes; every sound effect decodes to a sound that can be heard.
TEST_F(SampleDataContent, MusicAndSoundsDecode) {
    std::set<std::string> music, sounds;
    for (const auto& [name, found] : all_scenes()) {
        music.insert(found.music.begin(), found.music.end());
        sounds.insert(found.sounds.begin(), found.sounds.end());
    }
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(sounds.empty());
    auto bytes_of = [](const std::string& asset) {
        const std::string text = read_asset(asset);
        // The bytes are wrapped in a shared pointer because decode_sound takes one.
        return std::make_shared<const std::vector<uint8_t>>(text.begin(), text.end());
    };
    for (const std::string& asset : music) {
        SCOPED_TRACE(asset);
        const auto file = bytes_of(asset);
        // MIDI music is only checked for being well formed; other music must decode like a sound
        // effect.
        if (sniff_sound_format(file->data(), file->size()) == SoundFormat::midi) {
            EXPECT_TRUE(midi_file_well_formed(file->data(), file->size()));
        } else {
            Pcm pcm;
            EXPECT_TRUE(decode_sound(file, pcm));
        }
    }
    for (const std::string& asset : sounds) {
        SCOPED_TRACE(asset);
        Pcm pcm;
        EXPECT_TRUE(decode_sound(bytes_of(asset), pcm));
        int peak = 0;
        // The peak absolute sample must exceed 1000 on the signed 16-bit scale.
        for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 1000) << "silent";
    }
}

// The story frame's own pictures and the gallery's.
TEST_F(SampleDataContent, WindowEffectAndGalleryPictures) {
    struct Expected {
        const char* name;
        int width, height;
        bool both_keys;  // first loaded while the key is still green, later under black
    };
    // Each entry gives a picture's name, its expected size, and whether it must keep its opaque
    // pixels under both the green and the black key.
    const Expected expected[] = {
        {"adv\\bar\\parts00.png", 800, 60, true}, {"adv\\bar\\skip01.png", 32, 32, true},
        {"adv\\bar\\skip02.png", 32, 32, true},   {"adv\\bar\\defaut01.bmp", 320, 16, true},
        {"adv\\bar\\star_s.bmp", 32, 32, false},  {"adv\\bar\\star_m.bmp", 32, 32, false},
        {"adv\\bar\\star_l.bmp", 32, 32, false},  {"adv\\bar\\star_o.bmp", 32, 32, false},
        {"adv\\bg\\gly01.jpg", 800, 600, false},  {"adv\\bg\\gly02.jpg", 800, 600, false},
        {"adv\\bg\\gly03.jpg", 800, 600, false},  {"adv\\bar\\mov.png", 50, 100, true},
        {"adv\\bar\\adv.png", 50, 100, true},     {"adv\\bar\\pic.png", 50, 100, true},
        {"adv\\bar\\back.png", 50, 100, true},    {"adv\\bar\\gly_sl.png", 120, 90, true},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        Picture plain;
        ASSERT_TRUE(decode_asset(e.name, -1, plain)) << "missing or undecodable";
        EXPECT_EQ(plain.width, e.width);
        EXPECT_EQ(plain.height, e.height);
        if (!e.both_keys) continue;
        // The same hole count as the scene test, once for each key the picture is loaded under.
        for (int32_t key : {0x00FF00, 0x000000}) {
            Picture keyed;
            ASSERT_TRUE(decode_asset(e.name, key, keyed));
            size_t holes = 0;
            for (size_t i = 0; i < plain.pixels.size(); ++i) {
                holes += (plain.pixels[i] >> 24) == 255 && (keyed.pixels[i] >> 24) != 255;
            }
            EXPECT_EQ(holes, 0u) << "opaque pixels of the key colour " << key;
        }
    }
    // The star pictures are drawn additively with black as the key: black around a
    // bright middle.
    for (const char* name :
         {"adv\\bar\\star_s.bmp", "adv\\bar\\star_m.bmp", "adv\\bar\\star_l.bmp", "adv\\bar\\star_o.bmp"}) {
        SCOPED_TRACE(name);
        Picture keyed;
        ASSERT_TRUE(decode_asset(name, 0x000000, keyed));
        EXPECT_EQ(keyed.pixels[0] >> 24, 0u);
        // Index size/2 + width/2 is the middle pixel. For 32 by 32 this is 512 + 16 = 528, which
        // is row 16, column 16.
        EXPECT_EQ(keyed.pixels[keyed.pixels.size() / 2 + keyed.width / 2] >> 24, 255u);
    }
}

// ---- stages ----------------------------------------------------------------------------

struct Stage {
    // Cells not set by the file stay 0.
    int code[21][21] = {};  // [column][row]
    std::vector<double> settings;
    int lines = 0;
    // Set by a map line over 63 bytes or a settings line over 15 bytes.
    bool long_line = false;
};

// Reads the two stage files the way the game does (comma fields and settings lines
// converted as decimal numbers and truncated).
Stage read_stage(int n) {
    Stage stage;
    const std::string map = read_asset("map\\MAP" + std::to_string(n) + ".txt");
    size_t start = 0;
    int row = 0;
    while (start < map.size()) {
        // Lines end in CR LF. A final line without one runs to the end of the file, and a trailing
        // CR LF adds no empty line, so 21 terminated lines count 21.
        size_t end = map.find("\r\n", start);
        if (end == std::string::npos) end = map.size();
        const std::string line = map.substr(start, end - start);
        start = end + 2;
        ++stage.lines;
        if (line.size() > 63) stage.long_line = true;
        int column = 0;
        size_t field = 0;
        // Columns after the 21st, and rows after the 21st line, are ignored, although every line
        // is still counted.
        while (field < line.size() && row < 21 && column < 21) {
            size_t comma = line.find(',', field);
            if (comma == std::string::npos) comma = line.size();
            stage.code[column++][row] =
                static_cast<int>(std::strtod(line.substr(field, comma - field).c_str(), nullptr));
            field = comma + 1;
        }
        ++row;
    }
    const std::string settings = read_asset("map\\setting\\setting" + std::to_string(n) + ".txt");
    start = 0;
    while (start < settings.size()) {
        size_t end = settings.find("\r\n", start);
        if (end == std::string::npos) end = settings.size();
        const std::string line = settings.substr(start, end - start);
        if (line.size() > 15) stage.long_line = true;
        // Each line gives one setting, in file order; settings[0] is the walk chance and
        // settings[1] the capture chance.
        stage.settings.push_back(std::strtod(line.c_str(), nullptr));
        start = end + 2;
    }
    return stage;
}

// Cells reachable from (c, r) through cells for which open(code) holds, 4-connected.
template <typename Open>
std::set<std::pair<int, int>> flood(const Stage& s, int c, int r, Open open, bool& escapes) {
    // The start cell is included whether or not open accepts its code.
    std::set<std::pair<int, int>> seen = {{c, r}};
    std::vector<std::pair<int, int>> todo = {{c, r}};
    escapes = false;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        // A cell on the outer ring marks an escape and is not expanded. Only cells 1 to 19 expand,
        // so neighbour indices always stay within 0 to 20.
        if (x == 0 || y == 0 || x == 20 || y == 20) {
            escapes = true;
            continue;
        }
        const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& d : steps) {
            const std::pair<int, int> next = {x + d[0], y + d[1]};
            if (open(s.code[next.first][next.second]) && seen.insert(next).second) todo.push_back(next);
        }
    }
    return seen;
}

TEST_F(SampleDataContent, StagesAreClosedWinnableAndGrowHarder) {
    int last_enemies = 0;
    // Starts high so stage 0 passes; after that, the walk chance may not rise and the enemy count
    // may not fall from one stage to the next.
    double last_walk_chance = 1e9;
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        ASSERT_TRUE(asset_exists("map\\MAP" + std::to_string(n) + ".txt"));
        ASSERT_TRUE(asset_exists("map\\setting\\setting" + std::to_string(n) + ".txt"));
        const Stage s = read_stage(n);
        EXPECT_EQ(s.lines, 21);
        EXPECT_FALSE(s.long_line);
        // Exactly fifteen settings lines must be present before settings[0] and settings[1] are
        // read.
        ASSERT_EQ(s.settings.size(), 15u);
        EXPECT_GE(s.settings[0], 1.0) << "walk chance";
        EXPECT_GE(s.settings[1], 1.0) << "capture chance";

        // Counts are kept by cell code: 5 is the one goal, 2 water, 4, 8 and 9 trees, and 6 and 7
        // the two kinds of imp.
        int goals = 0, goal_c = 0, goal_r = 0, water = 0, trees = 0, round_imps = 0, tall_imps = 0;
        std::vector<std::pair<int, int>> enemies;
        for (int r = 0; r < 21; ++r) {
            for (int c = 0; c < 21; ++c) {
                const int code = s.code[c][r];
                if (code == 5) {
                    ++goals;
                    goal_c = c;
                    goal_r = r;
                }
                water += code == 2;
                trees += code == 4 || code == 8 || code == 9;
                round_imps += code == 6;
                tall_imps += code == 7;
                if (code == 6 || code == 7) enemies.emplace_back(c, r);
            }
        }
        ASSERT_EQ(goals, 1);
        EXPECT_GT(water, 0);
        EXPECT_GT(trees, 0);
        EXPECT_GT(round_imps, 0);
        EXPECT_GT(tall_imps, 0);
        EXPECT_LE(enemies.size(), 20u);
        // Keeps goal_c + 1 inside the 21 columns for the start cell read below.
        ASSERT_LT(goal_c, 20);
        // The player starts in the cell to the right of the goal.
        const int start = s.code[goal_c + 1][goal_r];
        EXPECT_TRUE(start == 1 || start == 3) << "the player starts next to the orb on dry ground";

        bool escapes = false;
        const auto player_area = flood(
            s, goal_c + 1, goal_r, [](int code) { return code < 4 || code == 6 || code == 7; }, escapes);
        EXPECT_FALSE(escapes) << "the player can leave the field";
        for (const auto& e : enemies) {
            EXPECT_TRUE(player_area.count(e)) << "an imp the player cannot reach";
            bool enemy_escapes = false;
            const auto route = flood(
                s, e.first, e.second,
                [](int code) { return code == 1 || code == 3 || code == 5 || code == 6 || code == 7; }, enemy_escapes);
            EXPECT_FALSE(enemy_escapes);
            EXPECT_TRUE(route.count({goal_c, goal_r})) << "an imp that can never reach the orb";
        }
        EXPECT_GE(static_cast<int>(enemies.size()), last_enemies);
        EXPECT_LE(s.settings[0], last_walk_chance);
        // Saved for the next stage's comparison.
        last_enemies = static_cast<int>(enemies.size());
        last_walk_chance = s.settings[0];
    }
}

}  // namespace
