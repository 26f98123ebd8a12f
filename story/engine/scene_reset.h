// The set-up of a new scene's presentation and the star effect's state: the
// window pictures and fonts, the page, waits, input and effects back to their
// start values. The story presentation draws what these set.
#pragma once

// Sets up the story presentation and the engine state for a new scene:
// window pictures and fonts (re)loaded, the page, waits, input and effects back
// to their start values, the window shown, white text of size 16 at full speed.
void reset_story_presentation();

// Every star free and the ring at its start ("star_off").
void clear_stars();

// (Re)loads the four star pictures with the colour key in force.
void load_star_pictures();
