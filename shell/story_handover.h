#pragma once

// Mode 5: up to four story ticks in one frame, and the hand-over to the
// mode that follows when the scene has ended.
void run_story_mode();
