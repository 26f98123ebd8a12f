// What changes in the character slots from one tick to the next: glides and
// cross-fades.
#pragma once

// Every gliding slot moves move_speed pixels along the straight line to its
// target and snaps onto it once within move_speed + 1 pixels on both axes.
void step_slot_moves();

// Every cross-fading slot's alpha falls by 10; at 0 or below the picture
// faded in becomes the slot's picture at full opacity and the one it replaced
// is released.
void step_cross_fades();
