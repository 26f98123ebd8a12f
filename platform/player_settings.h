// The player's settings in force (the port's own, changed in the menu): the
// volumes the mixer plays at, the key bindings the keyboard is read through,
// and what the settings file keeps. One record; the window's own side
// (fullscreen, scale, filter) is PlatformState::desktop.
#pragma once

#include <cstdint>

#include "platform/port_settings.h"

struct PlayerSettingsState {
    // What the settings file keeps: as read, with the player's changes. The
    // command line's choices for one run are not in it.
    PortSettings kept;
    bool identity_bindings = true;  // every game key bound to itself
};

PlayerSettingsState& player_settings_state();

// Puts settings in force: the volumes to the mixer and the key bindings to
// the keyboard (the window is the launcher's and the backend's). The headless
// runner starts from the defaults.
void use_player_settings(const PortSettings& settings);

// The game's keys from the keys as they are: each game key is down while the
// key bound to it is down; every other key is as it is.
void translate_keys(const uint8_t physical[256], uint8_t game_keys[256]);
