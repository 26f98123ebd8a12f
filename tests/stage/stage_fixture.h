// A stage set up from small map and settings files written by the test into a
// scratch working folder, with every stage variable back at its start value.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sound_events.h"
#include "platform/test_hooks.h"
#include "shell/shared/game_state.h"
#include "shell/shared/key_input.h"
#include "shell/screen_records.h"
#include "stage/enemy.h"
#include "stage/player.h"
#include "stage/roulette.h"
#include "stage/stage_frame.h"
#include "stage/stage_setup.h"
#include "stage/stage_state.h"
#include "tests/support/headless_run.h"
#include "tests/support/scratch_folder.h"
#include "screens/screen_states.h"

namespace stage_test {

// Settings in file order: walk_chance, capture_chance, the six scores and the
// all-finished bonus, then the six fill rates.
struct Settings {
    double values[15] = {0, 1e9, 10, 20, 30, 40, 50, 60, 70, 5, 6, 7, 8, 9, 0.5};
    std::string text() const {
        std::string out;
        for (double v : values) {
            char line[32];
            std::snprintf(line, sizeof line, "%g\r\n", v);
            out += line;
        }
        return out;
    }
};

class StageTest : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // fresh records: the program-wide state, all of stage play, the screens
        game = GameState{};
        stage_state = StageState{};
        screens = ScreenStates{};
        reset_player();
        seed_random(1);
        take_sound_events();
        game.game_mode = mode_stage;
        colour_key_ = test_colour_key();
        draw_ = test_draw_settings();
    }

    void TearDown() override {
        stage_state = StageState{};
        std::memset(assets.sound_handles, 0, sizeof assets.sound_handles);
        release_all_test_keys();
        // Starting a story scene changes the colour key; later tests load pictures as before.
        set_test_colour_key(colour_key_);
        set_test_draw_settings(draw_);
        ScratchFolderTest::TearDown();
    }

    int32_t colour_key_ = -1;
    DrawParams draw_;

    // One map row per string, one digit per cell (column 0 first).
    static std::string map_text(const std::vector<std::string>& rows) {
        std::string out;
        for (const std::string& row : rows) {
            for (size_t k = 0; k < row.size(); ++k) {
                if (k) out += ',';
                out += row[k];
            }
            out += "\r\n";
        }
        return out;
    }

    // Writes the stage files of stage_number and sets the stage up as the
    // story's hand-over does (player reset first).
    void set_up_stage(const std::vector<std::string>& rows, const Settings& settings = Settings{}) {
        put_stage_files(map_text(rows), settings.text());
        reset_player();
        setup_stage();
    }

    void put_stage_files(const std::string& map, const std::string& settings) {
        put_file("map/MAP" + std::to_string(game.stage_number) + ".txt", map);
        put_file("map/setting/setting" + std::to_string(game.stage_number) + ".txt", settings);
    }

    // Loads every stage sound from a tiny stand-in sound (once per test run)
    // so that plays and stops are recorded.
    void load_stage_sounds() {
        static bool loaded = false;
        static SoundHandle handles[sound_count] = {};
        if (!loaded) {
            for (int id = 0; id < sound_count; ++id) {
                std::string path = sound_files[id];
                for (char& c : path) {
                    if (c == '\\') c = '/';
                }
                put_file(path, tiny_wave());
            }
            load_sounds();
            std::memcpy(handles, assets.sound_handles, sizeof handles);
            loaded = true;
        }
        std::memcpy(assets.sound_handles, handles, sizeof handles);
        for (int id = 0; id < sound_count; ++id) StopSound(assets.sound_handles[id]);
        take_sound_events();
    }

    static int count_sound(const std::vector<SoundEvent>& events, const std::string& file, const std::string& event) {
        int n = 0;
        for (const SoundEvent& e : events) n += (e.file == file && e.event == event) ? 1 : 0;
        return n;
    }

    // The keys held in this frame, as the shell fills them in (and as
    // IsKeyDown sees them).
    static void hold_keys(std::initializer_list<int> keys) {
        std::memset(game.key_table, 0, sizeof game.key_table);
        release_all_test_keys();
        for (int k : keys) {
            game.key_table[k] = 1;
            hold_test_key(k);
        }
        update_key_hold_frames();
    }

    static Enemy& enemy(int slot) {
        Enemy* e = enemy_in_slot(slot);
        EXPECT_NE(e, nullptr) << "slot " << slot;
        static Enemy none;
        return e ? *e : none;
    }

    // Puts the player at a world position with its anchor.
    static void place_player(int x, int y) {
        stage_state.player.x = x;
        stage_state.player.y = y;
        update_player_anchor();
    }
};

}  // namespace stage_test
