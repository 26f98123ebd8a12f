// What PrepareLaunch found, for FinishLaunch (launcher.cpp): one record.
#pragma once

#include <string>

#include "platform/port_settings.h"

struct LaunchState {
    bool started = false;       // the checks passed and the game was started
    bool display = false;       // a display can show message boxes
    std::string settings_path;  // empty: no folder for the settings
    std::string settings_text;  // the file as read ("" when missing)
    PortSettings settings;      // as read (damaged lines dropped)
};

LaunchState& launch_state();
