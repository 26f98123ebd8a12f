/*
 * Pairs every mode change with its music through a fixed table. change_mode looks up the row for
 * the current and next mode, stops and starts music as that row says, then records the new mode.
 * The lookup must come before game_mode is set, since the row is found by the mode being left.
 * start_in_mode skips the table altogether.
 */
#include "shell/modes/mode_change.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"

namespace {

constexpr int no_music = -1;

// The music stopped and started by one change of mode, in that order.
struct ModeMusic {
    GameMode from;
    GameMode to;
    int stop;
    int play;
};

// The first row matching both modes is used; every from/to pair here is distinct, so row order
// does not matter.
constexpr ModeMusic mode_music[] = {
    {mode_title, mode_story, sound_title_bgm, no_music},  // a new game begins
    {mode_title, mode_gallery, sound_title_bgm, sound_gallery_bgm},
    {mode_title, mode_ranking, sound_title_bgm, sound_ranking_bgm},
    {mode_title, mode_stage, no_music, sound_stage_bgm},  // a stage preview
    {mode_stage_select, mode_story, sound_title_bgm, no_music},
    {mode_gallery, mode_title, sound_gallery_bgm, sound_title_bgm},
    {mode_gallery, mode_story, sound_gallery_bgm, no_music},  // a scene replayed
    {mode_ranking, mode_title, sound_ranking_bgm, sound_title_bgm},
    {mode_story, mode_stage, no_music, sound_stage_bgm},
    {mode_story, mode_gallery, no_music, sound_gallery_bgm},  // the replayed scene ended
    {mode_story, mode_title, sound_stage_bgm, sound_title_bgm},
    {mode_stage, mode_story, sound_stage_bgm, no_music},  // retried or lost
    {mode_stage, mode_title, sound_stage_bgm, sound_title_bgm},
    {mode_stage_advance, mode_title, sound_stage_bgm, sound_title_bgm},  // a stage preview ends
    {mode_game_over, mode_title, sound_stage_bgm, sound_title_bgm},
};

void switch_music(const ModeMusic& change) {
    if (change.stop != no_music) StopSound(sound_handle(change.stop));
    if (change.play == no_music) return;
    // Only the stage music heeds bgm_muted; the title, gallery and ranking music play regardless.
    if (change.play == sound_stage_bgm && game.bgm_muted == 1) return;
    PlaySound(sound_handle(change.play), PlayMode::loop, 1);
}

}  // namespace

void change_mode(GameMode next) {
    for (const ModeMusic& change : mode_music) {
        if (change.from == game.game_mode && change.to == next) {
            switch_music(change);
            break;
        }
    }
    game.game_mode = next;
}

void start_in_mode(GameMode first) { game.game_mode = first; }
