// The story's pictures: backgrounds and background flip-books ("adv\bg", "adv\anime"),
// character pictures and their flip-books ("adv\chr"), free pictures ("adv\fg"), the
// text window, its wait icon, the choice plate and the star pictures ("adv\bar"), and
// the gallery's pages and highlights.
//
// The story loads its pictures after the colour key has become black (the window
// pictures of the very first scene are loaded while it is still green): pictures drawn
// with transparency use real alpha and hold no opaque pure black or pure green.
#pragma once

#include <cairo.h>

#include <string>

#include "canvas.h"
#include "data_set.h"

void write_story_backgrounds(DataSet& data);
void write_story_characters(DataSet& data);
void write_story_props(DataSet& data);
void write_story_window_pictures(DataSet& data);
void write_gallery_pictures(DataSet& data);

// The places of the story, drawn over the whole 800 x 600 user space of cr.
enum class Scenery {
    shrine_day,
    shrine_night,
    forest,
    pond,
    pond_mist,
    hollow,
    cedar,
    meadow,
    meadow_night,
    camp,
    orb_hall,
    festival,
    memory,
    sky
};
void draw_scenery(cairo_t* cr, Scenery scenery);

// The cast and their looks, for character pictures and gallery thumbnails.
enum class Cast { quill, tokiwa, mame, hyoro, boss };
enum class Mood { normal, happy, surprised, worried, determined, laugh, sad, angry };
// Draws one cast member with the feet at (x, y); size 1 is the height of a character
// picture (about 400 pixels). facing_right turns the figure toward +x.
void draw_cast(cairo_t* cr, Cast cast, Mood mood, double x, double y, double size, bool facing_right);

// Makes pure black pixels very dark grey instead, so that the black colour key does
// not punch holes into a picture drawn with transparency.
void keep_black_visible(Canvas& canvas);
// keep_black_visible, then save_picture.
void save_story_picture(DataSet& data, const std::string& asset_name, Canvas& canvas);
