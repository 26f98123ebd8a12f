// Rain: 30 dark streaks at new random places every tick.
#pragma once

void draw_rain();
