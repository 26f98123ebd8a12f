/*
 * Starts the platform and the game data, then runs the frame loop until a frame or the window's
 * messages ask to stop, and leaves the loop through quit_path, which writes the save files and
 * read marks before shutting the platform down. Each frame reads input first. Under the player's
 * menu it only presents and paces; otherwise it clears, reloads if asked, fades, runs the mode,
 * captures and presents. The mode is set to the title before a preview may replace it, and the
 * enemy-voice mute is applied only after load_sounds.
 */
#include "shell/game_main.h"

#include <cstdint>

#include "data/asset_catalogue.h"
#include "data/save_files.h"
#include "platform/platform.h"
#include "shell/fade.h"
#include "shell/frame_pacing.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "shell/shared/key_input.h"
#include "shell/launch_preview.h"
#include "shell/live_reload.h"
#include "shell/mode_dispatch.h"
#include "shell/player_menu.h"
#include "shell/screen_records.h"
#include "stage/stage_sounds.h"
#include "story/engine/read_marks.h"
#include "screens/screen_states.h"

namespace {

int quit_path() {
    write_save_and_hiscore_files();
    keep_read_marks();
    ShutdownPlatform();
    return 0;
}

void capture_finished_frame() {
    if (game.capture_screen_request == 0) return;
    // The request stays set until the copy succeeds, so a failed grab is tried again next frame.
    if (GetDrawScreenGraph(0, 0, 800, 600, screen_capture_image(), 1) == 0) game.capture_screen_request = 0;
}

}  // namespace

bool run_game_frame() {
    // The input comes first: the player's menu lies over the frame presented
    // last, which the back buffer holds until the screen is cleared.
    if (PollKeyboard(game.key_table) != 0) return false;
    // Escape ends the game at once, from any mode.
    if (game.key_table[scan_escape] != 0) return false;
    merge_joypad(PollPadState(1));
    update_key_hold_frames();
    if (run_player_menu_frame()) {
        // the game pauses under the menu: only presenting and pacing go on
        PresentFrame();
        pace_frame();
        return true;
    }
    if (ClearScreen() != 0) return false;
    reload_if_asked();
    step_fade();
    // Level 0 draws at full brightness and 255 draws black; level 100, for example, gives 155.
    const int brightness = 255 - game.fade_level;
    SetDrawBrightness(brightness, brightness, brightness);
    if (!run_mode()) return false;
    capture_finished_frame();
    draw_problem_banner();
    PresentFrame();
    pace_frame();
    return true;
}

int run_game(const LaunchOptions& launch) {
    reset_game_state();
    player_menu = PlayerMenu{};
    SetScreenMode(800, 600, 16, 60);
    SetWindowIconResource(103);
    SetWindowCaption("Quillondra");
    SetLogOutput(0);
    if (ChangeWindowMode(1) != 0) return -1;
    if (InitPlatform() == -1) return -1;
    SetImageColourDepth(32);
    SetOffscreenAlpha(1);
    SetTransparentColour(0, 255, 0);
    SetUseArchive(1);
    SetArchiveExtension("kpz");
    read_settings_file();
    start_in_mode(mode_title);
    read_hiscore_file();
    create_screen_records();
    SetDrawTarget(ImageHandle::back_buffer);
    // A preview goes straight to its scene or stage, without the opening movie.
    const bool preview = preview_requested(launch);
    if (!preview) PlayMovie("gra\\logo.mpg", 1, 1);
    load_images();
    load_sounds();
    if (game.enemy_sounds_muted == 1) set_enemy_voice_volume(0);
    read_save_file();
    screens.title_menu_state.selected_item = 0;
    start_live_reload(launch);
    if (preview) {
        start_preview(launch);
        if (launch.scene >= 0 && !launch.at.empty()) bring_scene_to(launch.at);
    } else {
        PlaySound(sound_handle(sound_title_bgm), PlayMode::loop, 1);
    }
    // A quit message during start-up skips the loop entirely.
    if (PumpMessages() != 0) return quit_path();
    while (run_game_frame() && PumpMessages() == 0) {
    }
    return quit_path();
}
