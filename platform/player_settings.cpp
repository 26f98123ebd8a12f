// The player's settings: the operations the menu uses (GetPlayerSetting,
// SetPlayerSetting, the key bindings) and the key translation of the keyboard.
#include "platform/player_settings.h"

#include <algorithm>
#include <cstring>

#include "platform/audio_system.h"
#include "platform/backend.h"
#include "platform/command_line.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

// Records whether the kept bindings equal the defaults so translate_keys can copy the keyboard
// unchanged; every change to kept.bindings must call this afterwards, or translate_keys keeps
// using a stale answer.
void note_bindings(PlayerSettingsState& state) {
    state.identity_bindings = state.kept.bindings == default_key_bindings();
}

int clamp_to(int value, int low, int high) { return std::clamp(value, low, high); }

}  // namespace

// A function-local static: one record for the whole run, made on the first call.
PlayerSettingsState& player_settings_state() {
    static PlayerSettingsState state;
    return state;
}

// Replaces the whole kept record and sends its three volumes to the mixer; the record's
// fullscreen, scale and filter are not applied here, since the window's side lives in
// PlatformState::desktop.
void use_player_settings(const PortSettings& settings) {
    PlayerSettingsState& state = player_settings_state();
    state.kept = settings;
    note_bindings(state);
    set_master_volume(settings.volume);
    set_group_volume(SoundGroup::music, settings.music_volume);
    set_group_volume(SoundGroup::effects, settings.effects_volume);
}

// Starts from a copy of the physical state; unless the bindings are the defaults, every game key's
// slot is cleared and then set from the key bound to it.
void translate_keys(const uint8_t physical[256], uint8_t game_keys[256]) {
    std::memcpy(game_keys, physical, 256);
    const PlayerSettingsState& state = player_settings_state();
    if (state.identity_bindings) return;
    // Clearing first means a game key reads as up while only its own key is pressed and it is
    // bound elsewhere; a key that is no game key keeps its copied state.
    for (int i = 0; i < kGameKeyCount; ++i) game_keys[kGameKeys[i].code] = 0;
    for (int i = 0; i < kGameKeyCount; ++i) {
        const int bound = state.kept.bindings[static_cast<size_t>(i)];
        // A bound code outside 1..255 is passed over, so that game key stays up.
        if (bound > 0 && bound < 256 && physical[bound]) game_keys[kGameKeys[i].code] = 1;
    }
}

// Volumes and auto-advance come from the kept record; fullscreen, scale and filter from desktop.
// The scale is held to what fits now: a stored 4 on a screen that fits 2 reads as 2.
int GetPlayerSetting(PlayerSetting setting) {
    const PortSettings& kept = player_settings_state().kept;
    const DesktopSettings& desktop = platform_state().desktop;
    switch (setting) {
        case PlayerSetting::master_volume:
            return kept.volume;
        case PlayerSetting::music_volume:
            return kept.music_volume;
        case PlayerSetting::effects_volume:
            return kept.effects_volume;
        case PlayerSetting::auto_delay_ms:
            return kept.auto_delay_ms;
        case PlayerSetting::auto_char_ms:
            return kept.auto_char_ms;
        case PlayerSetting::fullscreen:
            return desktop.fullscreen ? 1 : 0;
        case PlayerSetting::window_scale:
            return std::clamp(desktop.scale, 1, GetLargestWindowScale());
        case PlayerSetting::smooth_filter:
            return desktop.smooth ? 1 : 0;
    }
    // Reached only for a number that names no PlayerSetting.
    return -1;
}

// Writes kept, and for the window settings desktop too, so the change is both stored and shown;
// the backend is asked to apply the display only once the platform is initialised, before that
// only the stored values change.
int SetPlayerSetting(PlayerSetting setting, int value) {
    PlayerSettingsState& state = player_settings_state();
    PortSettings& kept = state.kept;
    PlatformState& platform = platform_state();
    DesktopSettings& desktop = platform.desktop;
    switch (setting) {
        case PlayerSetting::master_volume:
            kept.volume = clamp_to(value, 0, 100);
            set_master_volume(kept.volume);
            return kept.volume;
        case PlayerSetting::music_volume:
            kept.music_volume = clamp_to(value, 0, 100);
            set_group_volume(SoundGroup::music, kept.music_volume);
            return kept.music_volume;
        case PlayerSetting::effects_volume:
            kept.effects_volume = clamp_to(value, 0, 100);
            set_group_volume(SoundGroup::effects, kept.effects_volume);
            return kept.effects_volume;
        case PlayerSetting::auto_delay_ms:
            kept.auto_delay_ms = clamp_to(value, 0, 60000);
            return kept.auto_delay_ms;
        case PlayerSetting::auto_char_ms:
            kept.auto_char_ms = clamp_to(value, 0, 1000);
            return kept.auto_char_ms;
        case PlayerSetting::fullscreen:
            kept.fullscreen = desktop.fullscreen = value != 0;
            if (platform.initialised) platform_backend().apply_display(platform);
            return desktop.fullscreen ? 1 : 0;
        case PlayerSetting::window_scale:
            // Example: 9 with a largest scale of 3 gives 3, and the window becomes 2400x1800.
            kept.scale = desktop.scale = clamp_to(value, 1, GetLargestWindowScale());
            // the scale now gives the window's size
            kept.window_width = kept.window_height = 0;
            desktop.window_width = 800 * desktop.scale;
            desktop.window_height = 600 * desktop.scale;
            if (platform.initialised) platform_backend().apply_display(platform);
            return desktop.scale;
        case PlayerSetting::smooth_filter:
            kept.smooth = desktop.smooth = value != 0;
            if (platform.initialised) platform_backend().apply_display(platform);
            return desktop.smooth ? 1 : 0;
    }
    return -1;
}

// The backend's answer is held to 1..kMaxWindowScale, so a backend reporting 0 still gives 1.
int GetLargestWindowScale() { return std::clamp(platform_backend().largest_window_scale(), 1, kMaxWindowScale); }

int GetGameKeyCount() { return kGameKeyCount; }

// Any index outside 0..kGameKeyCount-1 gives -1, which ends a caller's walk over the list.
int GetGameKey(int index) { return index >= 0 && index < kGameKeyCount ? kGameKeys[index].code : -1; }

const char* GetGameKeyRole(int game_key) {
    const int index = game_key_index(game_key);
    return index < 0 ? "" : kGameKeys[index].role;
}

int GetKeyBinding(int game_key) {
    const int index = game_key_index(game_key);
    return index < 0 ? -1 : player_settings_state().kept.bindings[static_cast<size_t>(index)];
}

// Swaps rather than duplicates: with A bound to 44 and B to 45, binding A to 45 gives B 44 and A
// 45. Scan code 0, codes above 255 and fixed keys are refused before anything changes.
int SetKeyBinding(int game_key, int scan_code) {
    const int index = game_key_index(game_key);
    if (index < 0 || scan_code <= 0 || scan_code > 255 || key_is_fixed(scan_code)) return -1;
    PlayerSettingsState& state = player_settings_state();
    auto& bindings = state.kept.bindings;
    const int old = bindings[static_cast<size_t>(index)];
    // When this game key already holds scan_code the loop rewrites it with old, the same value,
    // and the next line sets it again, so binding a key to its own binding changes nothing.
    for (int& other : bindings) {
        if (other == scan_code) other = old;
    }
    bindings[static_cast<size_t>(index)] = scan_code;
    note_bindings(state);
    return 0;
}

// Changes the kept record only; nothing is written to the settings file here.
int ResetKeyBindings() {
    PlayerSettingsState& state = player_settings_state();
    state.kept.bindings = default_key_bindings();
    note_bindings(state);
    return 0;
}

const char* GetKeyName(int scan_code) { return key_label(scan_code); }
