// The ten stages of the sample game, from a gentle shrine garden with three imps far
// from the orb to the orb hall with sixteen quick imps all around it.
//
// A field is drawn here as the screen shows it. The player's area is the band of cells
// whose anchors lie on the screen with a whole figure in view: with u = column - row
// (left to right, -7..7) and v = column + row (top to bottom, 11..31). Each text row is
// one v, each character one u (u = index - 7); a cell exists where u + v is even, the
// other places hold a blank. Neighbouring cells are one text row apart, never side by
// side on one row. Every cell next to the area becomes a tree, which closes the field,
// and so does every cell next to those; the rest of the grid stays empty (code 0).
//
//   .  ground (1)        ,  stone path (3)   ~  water (2)   T  tree (4)
//   G  the orb (5)       a  round imp (6)    b  tall imp (7)
//
// The player starts on the cell after the orb's in +x, one row down to the right.
#include "stage_maps.h"

#include <cstdio>
#include <string>

#include "story_files.h"

namespace {

constexpr int kGrid = 21;
constexpr int kRows = 21;     // v = 11 .. 31
constexpr int kColumns = 15;  // u = -7 .. 7
constexpr int kFirstV = 11;

struct StageSettings {
    double walk_chance, capture_chance;
    double fill_while_free;
};

// clang-format off
const char* const kStages[10][kRows] = {
    // 0: the shrine garden: a small pond, a stone path, three imps far away.
    {
        "T T . . . . T T",
        " T . . G . . T ",
        "T . . , . . . T",
        " . . . , . . . ",
        ". . . , . . . .",
        " . T . , . ~ . ",
        ". . . , . ~ ~ .",
        " . . . , . ~ . ",
        ". . T , . . . .",
        " . . . , . . . ",
        ". . . , . . T .",
        " . . . , . . . ",
        ". ~ . , . . . .",
        " ~ ~ . , . T . ",
        ". ~ . , . . . .",
        " . . . , . . . ",
        ". . . , . . . .",
        " . a . , . b . ",
        ". . . , . . . .",
        " . . . a . . . ",
        "T . . . . . . T",
    },
    // 1: the forest path: rows of trees make lanes; four imps.
    {
        "T T T . . . T T",
        " T T . G . T T ",
        "T . . , . . T T",
        " . . . , . . . ",
        ". T T , T T . .",
        " . T . , . T . ",
        ". . . , . . . .",
        " . . . , . . . ",
        "T T . , . T T .",
        " T . . , . . T ",
        ". . . , . . . .",
        " . . ~ ~ ~ . . ",
        ". . . ~ ~ . . .",
        " . T . . . T . ",
        ". T T . . T T .",
        " . . . . . . . ",
        ". . . , , . . .",
        " . b . , . a . ",
        ". . . , , . . .",
        " . a . . . b . ",
        "T . . . . . . T",
    },
    // 2: the pond: two bands of water, one bridge and side passages; five imps.
    {
        "T T . . . . T T",
        " . . . G . . . ",
        ". . . , . . . .",
        " . . , , , . . ",
        ". ~ ~ , ~ ~ ~ .",
        " ~ ~ ~ , ~ ~ ~ ",
        ". ~ ~ , ~ ~ . .",
        " . . . , . . . ",
        ". T . , . . T .",
        " . . . , . . . ",
        ". . ~ ~ ~ ~ . .",
        " . ~ ~ ~ ~ ~ . ",
        ". . ~ ~ ~ ~ . .",
        " . . . , . . . ",
        "T . . , . . . T",
        " . . . , . . . ",
        ". b . , . . a .",
        " . . . , . . . ",
        ". . . , . . . .",
        " . a . , . b . ",
        "T . . . a . . T",
    },
    // 3: night at the shrine: the orb stands lower, six imps come from three sides.
    {
        "T T T . . T T T",
        " T . . . . . T ",
        ". . . . . . . .",
        " . . T , T . . ",
        ". . . G . . . .",
        " . . T , T . . ",
        ". . . , . . . .",
        " . ~ . , . ~ . ",
        ". ~ ~ , . ~ ~ .",
        " . ~ . , . ~ . ",
        ". . . , . . . .",
        " T . . , . . T ",
        ". . . , . . . .",
        " . . . , . . . ",
        ". T . . . . T .",
        " . . . . . . . ",
        ". a . . . . b .",
        " . . . b . . . ",
        ". . . . . . . .",
        " . a . . . a . ",
        "T . b . . . . T",
    },
    // 4: the mushroom hollow: tree clusters, one imp starts close to the orb.
    {
        "T T . . . . T T",
        " T . . G . . T ",
        "T . T , . T . T",
        " . . . , . . . ",
        ". T . , . . T .",
        " T T . , . T T ",
        ". . . , , . . .",
        " . . ~ ~ , . . ",
        ". b ~ ~ ~ , . .",
        " . . ~ ~ , . . ",
        "T . . , , . . T",
        " T . , . . . T ",
        ". . . , . T . .",
        " . T . , . T . ",
        ". T . , . . T .",
        " . . . , . . . ",
        ". a . , . b . .",
        " . . T , T . . ",
        ". b . . . . a .",
        " . . . a . . . ",
        "T . b . . . . T",
    },
    // 5: the misty pond: a maze of puddles, two imps start near the orb.
    {
        "T . . . . . . T",
        " . . . G . . . ",
        ". ~ . , . ~ . .",
        " ~ ~ . , . ~ ~ ",
        ". . . , . . . .",
        " . . ~ , ~ . . ",
        ". b ~ , , ~ a .",
        " . . ~ ~ , ~ . ",
        ". . . ~ , . . .",
        " ~ ~ . , . ~ ~ ",
        ". ~ . , . . ~ .",
        " . . . , . . . ",
        ". a . ~ ~ . b .",
        " . . ~ ~ ~ . . ",
        ". . . , ~ . . .",
        " ~ . . , . . ~ ",
        ". ~ a , . a ~ .",
        " . . . , . . . ",
        ". . b , . b . .",
        " . . . , . . . ",
        "T . . . . . . T",
    },
    // 6: the old cedar: a ring of trees around the orb with one gate; ten imps.
    {
        "T T . . . . T T",
        " . . . . . . . ",
        ". . T T T T . .",
        " . T . . . T . ",
        ". T . . . . T .",
        " . T . G . T . ",
        ". T . . . . T .",
        " . T . , . T . ",
        ". . T , T T . .",
        " . . . , . . . ",
        ". a . , . . b .",
        " . . . , . . . ",
        ". . ~ , ~ . . .",
        " . ~ ~ , ~ ~ . ",
        ". b . , . . a .",
        " . . . , . . . ",
        ". a . , . b . .",
        " . . b , a . . ",
        ". . . . . . . .",
        " . a . . . b . ",
        "T . . . . . . T",
    },
    // 7: the moonlit meadow: open ground, twelve quick imps.
    {
        ". . . . . . . .",
        " . . . . . . . ",
        ". . . , . . . .",
        " . . . G . . . ",
        ". . . , . . . .",
        " . T . , . T . ",
        ". . . , . . . .",
        " . . . , . . . ",
        ". ~ . , . ~ . .",
        " . . . , . . . ",
        ". a . , . . b .",
        " . b . , . a . ",
        ". . . , . . . .",
        " . . T , T . . ",
        ". a . , . b . .",
        " . b . , . a . ",
        ". . . , . . . .",
        " . a . , . b . ",
        ". b . . . . a .",
        " . . . . . . . ",
        "T . . . . . . T",
    },
    // 8: the imp camp: the orb in the middle behind a moat, imps on every side.
    {
        "T . a . . b . T",
        " . b . . . a . ",
        ". . . T . . . .",
        " . . T . T . . ",
        ". . . . . . . .",
        " . . . , . . . ",
        ". . ~ , , ~ . .",
        " . ~ , G , ~ . ",
        ". . ~ , , ~ . .",
        " . . . , . . . ",
        "a . . . . . . b",
        " . . T . T . . ",
        "b . . T . . . a",
        " . . . . . . . ",
        ". . . . . . . .",
        " . . . . . . . ",
        ". . . T . . . .",
        " . a . . . b . ",
        ". . . . . . . .",
        " . b a . b a . ",
        "T . . . . . . T",
    },
    // 9: the orb hall: the orb on an island of stone, sixteen imps all around.
    {
        "T . . . . . . T",
        " . a . b . a . ",
        ". . . . . . . .",
        " . . ~ ~ ~ . . ",
        ". b ~ , , ~ a .",
        " . ~ , , , ~ . ",
        ". . ~ , , ~ . .",
        " . ~ , G , ~ . ",
        ". . ~ , , ~ . .",
        " . . ~ , ~ . . ",
        ". a . , , . b .",
        " . . . . . . . ",
        ". . T . . T . .",
        " . b . . . a . ",
        ". . . . . . . .",
        " . a . T . b . ",
        ". . . . . . . .",
        " . . . . . . . ",
        ". b . . . . a .",
        " . a . b . a . ",
        "T . . . . . . T",
    },
};
// clang-format on

// Enemies grow quicker and keener stage by stage; in the early stages an imp that the
// player lets go fills its gauge by itself, in the last ones it slowly gets away.
const StageSettings kTuning[10] = {
    {60, 40, 0.3}, {50, 36, 0.3}, {45, 32, 0.2}, {40, 28, 0.2},  {36, 25, 0.1},
    {32, 22, 0.1}, {28, 19, 0.0}, {25, 16, 0.0}, {22, 13, -0.1}, {18, 10, -0.1},
};

int cell_code(char c) {
    switch (c) {
        case ',':
            return 3;
        case '~':
            return 2;
        case 'T':
            return 4;
        case 'G':
            return 5;
        case 'a':
            return 6;
        case 'b':
            return 7;
        default:
            return 1;
    }
}

std::string map_text(const char* const (&rows)[kRows]) {
    int code[kGrid][kGrid] = {};  // [column][row]
    bool inside[kGrid][kGrid] = {};
    for (int k = 0; k < kRows; ++k) {
        const int v = kFirstV + k;
        for (int i = 0; i < kColumns && rows[k][i]; ++i) {
            const int u = i - 7;
            if ((u + v) % 2 != 0) continue;
            const int column = (v + u) / 2, row = (v - u) / 2;
            code[column][row] = cell_code(rows[k][i]);
            inside[column][row] = true;
        }
    }
    // Two rings of trees: the inner one closes the field, the outer one fills the
    // screen's corners that would otherwise stay black. They use the other two tree
    // codes in turn.
    for (int ring = 0; ring < 2; ++ring) {
        bool grown[kGrid][kGrid] = {};
        for (int c = 0; c < kGrid; ++c) {
            for (int r = 0; r < kGrid; ++r) {
                if (inside[c][r]) continue;
                grown[c][r] = (c > 0 && inside[c - 1][r]) || (c < kGrid - 1 && inside[c + 1][r]) ||
                              (r > 0 && inside[c][r - 1]) || (r < kGrid - 1 && inside[c][r + 1]);
            }
        }
        for (int c = 0; c < kGrid; ++c) {
            for (int r = 0; r < kGrid; ++r) {
                if (!grown[c][r]) continue;
                code[c][r] = (c + r) % 4 == 0 ? 9 : 8;
                inside[c][r] = true;
            }
        }
    }
    std::string text;
    for (int r = 0; r < kGrid; ++r) {
        for (int c = 0; c < kGrid; ++c) {
            if (c > 0) text += ',';
            text += std::to_string(code[c][r]);
        }
        text += "\r\n";
    }
    return text;
}

std::string number_line(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g\r\n", value);
    return buffer;
}

std::string settings_text(int stage) {
    const StageSettings& t = kTuning[stage];
    const double values[15] = {
        t.walk_chance,
        t.capture_chance,
        100.0 + 20 * stage,        // grab from behind
        50.0 + 10 * stage,         // roulette: escape
        150.0 + 30 * stage,        // grab of a stunned imp
        200.0 + 50 * stage,        // each finished imp
        0,                         // roulette: defeat
        20.0 + 5 * stage,          // roulette: smoke
        1000.0 + 500 * stage,      // every imp finished
        5,                         // fill on a grab from behind
        stage < 5 ? -5.0 : -10.0,  // fill when an imp captures the player
        5,                         // fill on escape
        10,                        // fill on a grab of a stunned imp
        2,                         // fill on smoke
        t.fill_while_free,
    };
    std::string text;
    for (double v : values) text += number_line(v);
    return text;
}

}  // namespace

void write_stage_files(DataSet& data) {
    for (int stage = 0; stage < 10; ++stage) {
        save_bytes(data, asset_name("map\\MAP%d.txt", stage), map_text(kStages[stage]));
        save_bytes(data, asset_name("map\\setting\\setting%d.txt", stage), settings_text(stage));
    }
}
