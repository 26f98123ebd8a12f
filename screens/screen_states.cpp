/*
 * Defines the single ScreenStates record shared by all front-end screens.
 */
#include "screens/screen_states.h"

ScreenStates screens;
