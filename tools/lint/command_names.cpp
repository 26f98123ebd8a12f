/*
 * Suggests the keyword from keyword_table that lies nearest a misspelt word. The measure is an
 * edit distance in which a slip to a neighbouring key, and a swap of two neighbouring letters,
 * cost less than other edits.
 */
#include "tools/lint/command_names.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "story/engine/keyword_table.h"

namespace {

// Only ASCII capitals are folded; every other byte is left as it is.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Where a key lies on a QWERTY keyboard, in key widths (rows are staggered).
bool key_place(char c, double& x, int& row) {
    // Digits and '-' form the top row; any character not on these rows returns false.
    static const char* const rows[4] = {"1234567890-", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const double stagger[4] = {0, 0.5, 0.75, 1.25};
    for (row = 0; row < 4; ++row) {
        for (int i = 0; rows[row][i] != 0; ++i) {
            if (rows[row][i] == c) {
                x = stagger[row] + i;
                return true;
            }
        }
    }
    return false;
}

// Typing one key for another costs less when the two are neighbours.
size_t substitution_cost(char a, char b) {
    a = lower(a);
    b = lower(b);
    if (a == b) return 0;
    double xa = 0;
    double xb = 0;
    int ra = 0;
    int rb = 0;
    // Neighbours are keys in the same or an adjacent row at most one key width apart: 'q' (row 1,
    // x 0.5) and 'a' (row 2, x 0.75) cost 1, while 'q' and 'p' cost 2, as does any key off the
    // layout.
    if (key_place(a, xa, ra) && key_place(b, xb, rb) && std::abs(ra - rb) <= 1 && std::abs(xa - xb) <= 1.0) return 1;
    return 2;
}

// Edit distance with insertions, deletions and swaps of two neighbours costing 2.
size_t edit_distance(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    const size_t m = b.size();
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
    // An insertion or deletion costs 2, as much as the dearest substitution.
    for (size_t i = 0; i <= n; ++i) d[i][0] = 2 * i;
    for (size_t j = 0; j <= m; ++j) d[0][j] = 2 * j;
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            d[i][j] =
                std::min({d[i - 1][j] + 2, d[i][j - 1] + 2, d[i - 1][j - 1] + substitution_cost(a[i - 1], b[j - 1])});
            // The swap test ignores case: for "teh" and "the", d[1][1] is 0, so d[3][3] becomes 2,
            // where two substitutions would cost 4.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 2);
            }
        }
    }
    return d[n][m];
}

}  // namespace

std::string closest_keyword(const std::string& word) {
    std::string best;
    // Strict < keeps the earliest keyword in the table on a tie; an empty table gives an empty
    // string.
    size_t best_distance = static_cast<size_t>(-1);
    for (const KeywordEntry& entry : keyword_table()) {
        const std::string keyword = entry.keyword;
        const size_t d = edit_distance(word, keyword);
        if (d < best_distance) {
            best_distance = d;
            best = keyword;
        }
    }
    return best;
}
