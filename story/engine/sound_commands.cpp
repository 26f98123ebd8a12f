// The music and sound commands: one looping music track that a fade stops,
// and the one-slot sound player.
#include "platform/platform.h"
#include "story/engine/command_handlers.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/story_state.h"

void start_bgm(ScriptStep& step, int32_t) {
    step.kind = StepKind::uses_turn;
    step.fast_forward = false;
    const AssetName name = read_name();
    char path[path_capacity];
    make_asset_path(name.text, path);
    SceneReplay& replay = story_state.replay;
    // A track that still plays is never replaced.
    if (replay.active ? !replay.music.empty() : IsMusicPlaying() != 0) {
        log_script_problem(step.command_start,
                           "music \"%s\" is not started: music still plays (stop it with @@bgm_stop)", path);
        return;
    }
    if (replay.active) {
        replay.music = path;
        return;
    }
    PlayMusicFile(path, PlayMode::loop);
}

void stop_bgm(ScriptStep& step, int32_t) {
    step.kind = StepKind::ends_step;
    step.fast_forward = false;
    int32_t& volume = story_state.story_sound.bgm_volume;
    volume -= 8;  // from 255: 32 steps, the last volume set being 7
    const bool replaying = story_state.replay.active;
    if (volume > 0) {
        if (!replaying) SetMusicVolume(volume);
        story_state.script_state.script_pos = step.command_start;  // again at the next step
        return;
    }
    if (replaying) {
        story_state.replay.music.clear();
    } else {
        StopMusic();
    }
    volume = 255;
}

void play_sound(ScriptStep& step, int32_t mode) {
    step.kind = StepKind::uses_turn;
    step.fast_forward = false;
    const AssetName name = read_name();
    if (story_state.replay.active) return;  // the fast run is silent
    char path[path_capacity];
    make_asset_path(name.text, path);
    PlaySoundFile(path, play_mode_from(mode));
}
