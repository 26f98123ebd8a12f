// Where the game's picture goes in a window or on a screen of any size: it
// keeps its 4:3 shape, centred, with black bars around it.
#pragma once

struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture of picture_width x picture_height placed in an output of
// output_width x output_height pixels.
// - sharp (smooth false): the largest whole multiple of the picture that fits,
//   so every game pixel becomes the same square of screen pixels; when not even
//   one times fits, the largest size that keeps the shape.
// - smooth: the largest size that keeps the shape (the picture is filtered).
// An empty output gives an empty rectangle.
PictureRect fit_picture(int output_width, int output_height, int picture_width, int picture_height, bool smooth);
