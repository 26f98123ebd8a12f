// The command keyword nearest to a word that is none, for "did you mean".
#pragma once

#include <string>

// The keyword of the game's table (or "*" or "}") at the smallest edit
// distance from `word`, compared without regard to letter case.
std::string closest_keyword(const std::string& word);
