#pragma once

// Mode 5: up to four story ticks in one frame, and the hand-over to the
// mode that follows when the scene has ended.
void run_story_mode();

// Starts stage play for stage_number: the player reset, the stage set up from
// its files, the stage music, and the ready wipe over the last picture shown.
void start_stage_play();
