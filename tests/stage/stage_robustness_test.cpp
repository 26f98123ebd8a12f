// Malformed stage files and wild input never crash stage play, and nothing
// walks off the field.
#include <gtest/gtest.h>

#include <random>

#include "stage/roulette.h"
#include "tests/stage/stage_fixture.h"
#include "shell/shared/game_state.h"
#include "stage/stage_state.h"

namespace {

using stage_test::Settings;

using stage_test::Settings;

class StageRobustness : public stage_test::StageTest {};

// "1" appears five times so that ground is the most common field. The rest cover codes out of
// range, fractions, huge values, stray bytes, a field holding a comma, and one very long field.
std::string random_field(std::mt19937& rng) {
    static const char* const fields[] = {
        "",         "0",           "1",    "1",
        "1",        "1",           "1",    "2",
        "3",        "4",           "5",    "6",
        "7",        "8",           "9",    "10",
        "-1",       "2.9",         "-7.5", "1e9",
        "-1e12",    "99999999999", " 6",   "6x",
        "\xff\xfe", "\x82\xa0",    "1,",   "5555555555555555555555555555555555555555555555555555555555555555555555",
    };
    return fields[rng() % std::size(fields)];
}

std::string random_map(std::mt19937& rng) {
    std::string out;
    // Up to 29 lines of up to 25 fields, beyond the 21 × 21 grid. The line endings are mixed, and
    // now and then a random byte follows a line.
    const int lines = static_cast<int>(rng() % 30);
    for (int line = 0; line < lines; ++line) {
        const int fields = static_cast<int>(rng() % 26);
        for (int f = 0; f < fields; ++f) {
            if (f) out += ',';
            out += random_field(rng);
        }
        out += (rng() % 4 == 0) ? "\n" : "\r\n";
        if (rng() % 40 == 0) out += std::string(1, static_cast<char>(rng() % 256));
    }
    return out;
}

std::string random_settings(std::mt19937& rng) {
    static const char* const values[] = {"0",   "1",          "3",           "-1",  "-100", "1e400", "-1e400",
                                         "0.5", "2147483648", "-2147483649", "abc", "",     "100",   "-0.5"};
    std::string out;
    // Up to 19 lines, beyond the fifteen that are read. The values include some outside the double
    // range and some just outside the 32-bit range.
    const int lines = static_cast<int>(rng() % 20);
    for (int line = 0; line < lines; ++line) out += std::string(values[rng() % std::size(values)]) + "\n";
    return out;
}

// The grid spans 21 cells of 50, which is 1050, and a margin of 100 is allowed on each side.
bool near_the_field(int x, int y) { return x >= -100 && x < 1150 && y >= -100 && y < 1150; }

TEST_F(StageRobustness, MalformedMapsAndWildInputNeverCrashOrLeaveTheField) {
    std::mt19937 rng(20240611);
    const int keys[] = {scan_right, scan_down, scan_left, scan_up, scan_z};
    for (int round = 0; round < 120; ++round) {
        // Stage numbers 0 to 2 are used, so the files are rewritten under changing names.
        game.stage_number = static_cast<int>(rng() % 3);
        put_stage_files(random_map(rng), random_settings(rng));
        reset_player();
        setup_stage();
        ASSERT_LE(stage_state.enemies_total, 20);
        for (int frame = 0; frame < 400; ++frame) {
            std::memset(game.key_table, 0, sizeof game.key_table);
            for (int k : keys) game.key_table[k] = (rng() % 3 == 0) ? 1 : 0;
            update_key_hold_frames();
            // Setting stage mode before each call makes every frame run as stage play, whatever
            // mode the previous frame left.
            game.game_mode = mode_stage;
            stage_frame();
            ASSERT_TRUE(near_the_field(stage_state.player.x, stage_state.player.y))
                << "round " << round << " frame " << frame << ": player at " << stage_state.player.x << ","
                << stage_state.player.y;
            for (int slot = 0; slot < enemy_slot_count; ++slot) {
                if (const Enemy* e = enemy_in_slot(slot)) {
                    ASSERT_TRUE(near_the_field(e->x, e->y)) << "round " << round << " frame " << frame << ": enemy "
                                                            << slot << " at " << e->x << "," << e->y;
                    ASSERT_GE(e->gauge, 0.0);
                    ASSERT_LE(e->gauge, 100.0);
                }
            }
            // After a clear, the same files are set up again so the round goes on playing the
            // stage.
            if (game.clear_active) {
                game.clear_active = 0;
                reset_player();
                setup_stage();
            }
        }
    }
}

TEST_F(StageRobustness, ABoxedInEnemyOnTheGridsLastRowNeverWalksOffTheGrid) {
    Settings settings;
    // A walk chance of 0 is set for this stage.
    settings.values[setting_walk_chance] = 0;
    // One cell per row: the goal at (0, 0), trees on rows 1 to 19, and the enemy at (0, 20) with a
    // tree at (1, 20).
    std::vector<std::string> rows(21, "4");
    rows[0] = "5";
    rows[20] = "64";  // no ring: the enemy stands on the grid's last row, its neighbours trees
    set_up_stage(rows, settings);
    // Its every neighbour is blocked, so at the set-up it turned around toward -y;
    // the next turn at this dead end points off the grid.
    EXPECT_EQ(enemy(0).direction, 3);
    for (int frame = 0; frame < 500; ++frame) {
        game.game_mode = mode_stage;
        stage_frame();
        const Enemy& e = enemy(0);
        // A centre x of 25 is column 0 and a centre y of 1025 is row 20. Staying within these
        // bounds keeps the enemy on the grid.
        ASSERT_TRUE(e.x >= 25 && e.y <= 1025) << "frame " << frame << ": at " << e.x << "," << e.y;
    }
}

}  // namespace
