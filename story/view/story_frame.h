#pragma once

// One story tick: 0 while the scene goes on, else the scene's result 1..4.
int run_story_frame();
