#pragma once

// One frame of stage play (mode 2).
void stage_frame();
