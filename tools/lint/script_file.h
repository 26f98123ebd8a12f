// A story script as the game loads it: the kept bytes (line ends and comments
// gone) with where each came from in the file, so that a finding about a kept
// byte names its line and column in the file as stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "story/engine/script_loader.h"

struct ScriptFile {
    std::string path;  // "adv\" + name
    bool opened = false;
    std::vector<uint8_t> text;  // the kept bytes
    ScriptSource source;

    int32_t length() const { return static_cast<int32_t>(text.size()); }
    // Line and column of kept byte `index`; past the end, of the file's last byte.
    void locate(int32_t index, int32_t& line, int32_t& column) const;
};

// Loads the file with the game's loader (it lands in the game's script buffer).
ScriptFile load_script(const std::string& path);

// Puts the script into the game's script buffer, as "re_scr" would: the
// buffer emptied, the script from position 0, the position at 0.
void activate_script(const ScriptFile& script);
