/*
 * Defines the single story record that the story engine code shares.
 */
#include "story/engine/story_state.h"

StoryState story_state;
