// The characters: the forest sprite (the player) and the two imp kinds, each drawn by
// one parametrised function, plus the little cartoon effects around them.
//
// Sprite pictures are 102 x 180 with the feet of a lone figure at (51, 175): the game
// draws them at the screen anchor minus (51, 175). A plain picture shows a figure seen
// from the front facing lower left (directions 0/1 sets) or from behind facing upper
// right (directions 2/3 sets); the game mirrors them for the other two directions.
#pragma once

#include <cairo.h>

#include "canvas.h"

constexpr int kSpriteWidth = 102;
constexpr int kSpriteHeight = 180;
constexpr double kAnchorX = 51;
constexpr double kAnchorY = 175;

enum class Eyes { open, blink, happy, dizzy, wide, closed };
enum class Mouth { smile, grin, laugh, small_o, wobbly };

struct Pose {
    double x = kAnchorX, y = kAnchorY;  // feet on the canvas
    bool back = false;                  // seen from behind (faces upper right)
    bool mirrored = false;              // flip left to right
    double scale = 1.35;
    double bob = 0;                        // body lift in pixels (negative = up)
    double squash = 0;                     // > 0 squashes, < 0 stretches
    double lean = 0;                       // radians, positive leans toward the facing side
    double arm_near = 0.3, arm_far = 0.3;  // 0 hanging, pi/2 forward, pi up
    double step = 0;                       // -1..1 stride
    bool sitting = false;
    Eyes eyes = Eyes::open;
    Mouth mouth = Mouth::smile;
    bool blush = false;  // rosy cheeks (laughing)
};

// Imp kinds: 1 = em01 (round purple imp with two horns), 2 = em02 (tall orange imp
// with one curly horn and a striped tail).
void draw_player_figure(cairo_t* cr, const Pose& pose);
void draw_imp_figure(cairo_t* cr, int kind, const Pose& pose);
// Canvas y of the centre of a figure's head (follows scale, bob and sitting).
double player_head_y(const Pose& pose);
double imp_head_y(int kind, const Pose& pose);
// Soft ground shadow under a figure.
void draw_shadow(cairo_t* cr, double x, double y, double rx);

// Effects, in canvas coordinates.
void draw_dizzy_stars(cairo_t* cr, double cx, double cy, double radius, double turn);
void draw_laugh_marks(cairo_t* cr, double cx, double cy, double radius, int frame);
void draw_note(cairo_t* cr, double x, double y, double size, Rgb colour);
void draw_exclamation(cairo_t* cr, double x, double y, double size);
void draw_question(cairo_t* cr, double x, double y, double size);
void draw_sparkle(cairo_t* cr, double x, double y, double size, Rgb colour);

// Colours used by several picture families.
Rgb imp_body_colour(int kind);
Rgb player_leaf_colour();
// The ten shrine orb colours, index 0..9 (tama01..tama10).
Rgb orb_colour(int index);

// Screen step of a field direction, for placing two figures of a pair:
// 0 (+x) lower right, 1 (+y) lower left, 2 (-x) upper left, 3 (-y) upper right.
void direction_step(int direction, double& dx, double& dy);
// Pose orientation for a field direction.
void face_direction(Pose& pose, int direction);
