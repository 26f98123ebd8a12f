// The player alone. Every picture is 102 x 180 with the feet at (51, 175), as the game
// draws the player at its screen anchor minus (51, 175). Set 01 shows the front view
// (facing lower left), set 02 the back view (facing upper right).
#include <cmath>

#include "figures.h"
#include "pictures.h"

namespace {

// Set 2 gives the back view; every other field is left as the Pose defaults, which each writer
// then overrides per frame.
Pose base_pose(int set) {
    Pose pose;
    pose.back = set == 2;
    return pose;
}

// The shadow goes first so the figure paints over it, centred 3 pixels above the pose's feet point
// like the other writers.
void save_player(DataSet& data, const std::string& name, const Pose& pose) {
    Canvas canvas(kSpriteWidth, kSpriteHeight);
    draw_shadow(canvas.cr, pose.x, pose.y - 3, 15);
    draw_player_figure(canvas.cr, pose);
    save_picture(data, name, canvas);
}

// Standing (frames 1, 2) and walking (frames 3, 4 between frame 1).
void write_walk(DataSet& data) {
    // Files run er_w01_01 to er_w02_04, set in the first number and frame in the second: eight
    // pictures.
    for (int set = 1; set <= 2; ++set) {
        for (int frame = 1; frame <= 4; ++frame) {
            Pose pose = base_pose(set);
            switch (frame) {
                case 2:
                    pose.bob = 1;
                    pose.squash = 0.06;
                    pose.arm_near = pose.arm_far = 0.45;
                    break;
                // Frames 3 and 4 mirror each other: step flips sign and the two arm angles swap,
                // so playing 3, 1, 4, 1 alternates the legs.
                case 3:
                    pose.step = 1;
                    pose.bob = -1.5;
                    pose.arm_near = 0.9;
                    pose.arm_far = -0.3;
                    pose.lean = 0.06;
                    break;
                case 4:
                    pose.step = -1;
                    pose.bob = -1.5;
                    pose.arm_near = -0.3;
                    pose.arm_far = 0.9;
                    pose.lean = 0.06;
                    break;
                // Frame 1 is the plain base pose.
                default:
                    break;
            }
            save_player(data, asset_name("gra\\er_w%02d_%02d.png", set, frame), pose);
        }
    }
}

// A grab that caught nothing: lunge, clap, puzzled.
void write_missed(DataSet& data) {
    for (int set = 1; set <= 2; ++set) {
        for (int frame = 1; frame <= 3; ++frame) {
            Pose pose = base_pose(set);
            Canvas canvas(kSpriteWidth, kSpriteHeight);
            cairo_t* cr = canvas.cr;
            // f puts the swoosh lines on the facing side: -1 left of the centre x 51 for the front
            // view, +1 right for the back view.
            const double f = (set == 2) ? 1 : -1;
            if (frame == 1) {
                pose.lean = 0.28;
                pose.step = 0.8;
                pose.arm_near = pose.arm_far = 1.5;
                pose.eyes = Eyes::wide;
                pose.mouth = Mouth::small_o;
            } else if (frame == 2) {
                pose.lean = 0.32;
                pose.step = 0.8;
                pose.arm_near = pose.arm_far = 1.95;
                pose.eyes = Eyes::closed;
                pose.mouth = Mouth::grin;
            } else {
                pose.arm_near = pose.arm_far = 0.15;
                pose.mouth = Mouth::wobbly;
            }
            draw_shadow(cr, pose.x, pose.y - 3, 15);
            draw_player_figure(cr, pose);
            // Three lines at y 140, 146 and 152, each from 14 to 28 pixels out and rising 2. For
            // the front view the first runs from (37, 140) to (23, 138).
            if (frame == 2) {  // swoosh lines where the hands closed on air
                cairo_set_line_width(cr, 1.5);
                set_colour(cr, rgb(255, 255, 255), 0.9);
                for (int i = 0; i < 3; ++i) {
                    cairo_new_path(cr);
                    const double y = 140 + i * 6;
                    cairo_move_to(cr, 51 + f * 14, y);
                    cairo_line_to(cr, 51 + f * 28, y - 2);
                    cairo_stroke(cr);
                }
            } else if (frame == 3) {
                draw_question(cr, 51 + 16, 112, 18);
            }
            save_picture(data, asset_name("gra\\er_nat%02d_%02d.png", set, frame), canvas);
        }
    }
}

// Wading: the lower half under water, ripples around.
void write_wading(DataSet& data) {
    for (int set = 1; set <= 2; ++set) {
        Canvas canvas(kSpriteWidth, kSpriteHeight);
        cairo_t* cr = canvas.cr;
        // The clip stops at water_y - 3, which is also the ripples' centre line, so the figure is
        // cut off exactly where the water surface is drawn.
        const double water_y = kAnchorY - 2;
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, kSpriteWidth, water_y - 3);
        cairo_clip(cr);
        Pose pose = base_pose(set);
        // The figure is lowered 12 pixels below the anchor so more of it sinks under the clip
        // line; no shadow is drawn because the feet are under water.
        pose.y = kAnchorY + 12;
        pose.arm_near = pose.arm_far = 1.9;  // arms up, keeping dry
        pose.mouth = Mouth::small_o;
        draw_player_figure(cr, pose);
        // Restoring removes the clip so the ripples and sparkles can reach below the surface line.
        cairo_restore(cr);
        for (int ring = 0; ring < 3; ++ring) {
            // Rings widen by 6 per ring, with a height of 0.3 times the width, and fade: radii 14,
            // 20 and 26 at alphas 0.9, 0.65 and 0.4.
            path_ellipse(cr, kAnchorX, water_y - 3, 14 + ring * 6, (14 + ring * 6) * 0.3);
            set_colour(cr, rgb(225, 245, 255), 0.9 - ring * 0.25);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        draw_sparkle(cr, kAnchorX + 20, water_y - 12, 3, rgb(255, 255, 255));
        draw_sparkle(cr, kAnchorX - 22, water_y - 8, 2.5, rgb(255, 255, 255));
        save_picture(data, asset_name("gra\\er_s%02d.png", set), canvas);
    }
}

// Defeat: giggling helplessly, spinning dizzy, plopping down, sitting with stars.
void write_defeat(DataSet& data) {
    for (int set = 1; set <= 2; ++set) {
        // Fourteen frames per set, saved as er_d01_01 to er_d02_14.
        for (int frame = 1; frame <= 14; ++frame) {
            Pose pose = base_pose(set);
            Canvas canvas(kSpriteWidth, kSpriteHeight);
            cairo_t* cr = canvas.cr;
            bool stars = false, laugh = false;
            if (frame <= 4) {
                // Odd frames lean forward and rise, even frames lean back, so frames 1 to 4 rock
                // twice.
                pose.lean = (frame % 2) ? 0.16 : -0.12;
                pose.bob = (frame % 2) ? -2 : 0;
                pose.arm_near = (frame % 2) ? 2.5 : 2.0;
                pose.arm_far = (frame % 2) ? 2.0 : 2.6;
                pose.eyes = Eyes::happy;
                pose.mouth = Mouth::laugh;
                pose.blush = true;
                laugh = true;
            } else if (frame <= 8) {  // a spin: front, side, back, side
                // turn runs 0 to 3 for frames 5 to 8: plain, mirrored, back flipped, then mirrored
                // and flipped. Because the flip toggles the set's own view, set 2 shows its front
                // on turns 2 and 3.
                const int turn = frame - 5;
                if (turn == 1 || turn == 3) pose.mirrored = true;
                if (turn == 2 || turn == 3) pose.back = !pose.back;
                pose.arm_near = pose.arm_far = 1.4;
                pose.eyes = Eyes::dizzy;
                pose.mouth = Mouth::wobbly;
                stars = true;
            } else if (frame <= 10) {
                // Frame 9 tips forward by 0.3 and frame 10 back by 0.35 before the plop.
                pose.lean = frame == 9 ? 0.3 : -0.35;
                pose.eyes = Eyes::dizzy;
                pose.mouth = Mouth::wobbly;
                pose.arm_near = 1.2;
                pose.arm_far = 0.4;
                stars = true;
            } else if (frame <= 12) {  // plop
                pose.sitting = true;
                // Frame 11 squashes harder (0.18) than frame 12 (0.08): the impact, then settling.
                pose.squash = frame == 11 ? 0.18 : 0.08;
                pose.arm_near = pose.arm_far = 0.9;
                pose.eyes = Eyes::closed;
                pose.mouth = Mouth::small_o;
            } else {
                pose.sitting = true;
                pose.arm_near = pose.arm_far = 0.7;
                pose.eyes = Eyes::dizzy;
                pose.mouth = Mouth::wobbly;
                stars = true;
            }
            draw_shadow(cr, pose.x, pose.y - 3, 15);
            draw_player_figure(cr, pose);
            // Stars and laugh marks are placed from the head position computed for this frame's
            // pose, with the stars 28 pixels above it.
            const double head_y = player_head_y(pose);
            const double star_y = head_y - 28;
            if (stars) draw_dizzy_stars(cr, kAnchorX, star_y, 16, frame * 0.9);
            if (laugh) draw_laugh_marks(cr, kAnchorX, head_y, 24, frame);
            save_picture(data, asset_name("gra\\er_d%02d_%02d.png", set, frame), canvas);
        }
    }
}

// The smoke puff of the escape: frames 0..11 open, 11 holds, 12..17 close.
void write_smoke(DataSet& data) {
    // Eighteen frames saved as tk01 to tk18 (frame + 1), with no set: one series serves both
    // views.
    for (int frame = 0; frame < 18; ++frame) {
        Canvas canvas(kSpriteWidth, kSpriteHeight);
        cairo_t* cr = canvas.cr;
        double size, alpha = 1.0;
        if (frame < 12) {
            // Opening eases out with a cube. t runs from 1/12 to 1, so size grows from about 0.23
            // at frame 0 to exactly 1 at frame 11.
            const double t = (frame + 1) / 12.0;
            size = 1 - (1 - t) * (1 - t) * (1 - t);
        } else {
            // Closing frames grow slowly while fading. Frame 12 gives size 1.035 and alpha 6/7;
            // frame 17 gives size 1.21 and alpha 1/7.
            size = 1 + (frame - 11) * 0.035;
            alpha = 1 - (frame - 11) / 7.0;
        }
        const double cx = kAnchorX, cy = kAnchorY - 40;
        const double spin = frame * 0.16;
        // The puffs are drawn as one group so that the closing frames fade evenly.
        cairo_push_group(cr);
        // All outlines go down before any fill, so the 1.6-pixel darker rims show only around the
        // outside of the cluster, not between overlapping puffs.
        for (int pass = 0; pass < 2; ++pass) {  // outline pass, then fill pass
            // i from 0 to 7 places eight puffs around an ellipse 22 by 17 times size, 45 degrees
            // apart and turning 0.16 rad per frame. i equal to 8 is the centre puff of radius 17
            // times size, filled last on top.
            for (int i = 0; i <= 8; ++i) {
                double px = cx, py = cy, r = 17 * size;
                if (i < 8) {
                    const double a = spin + i * M_PI / 4;
                    px = cx + std::cos(a) * 22 * size;
                    py = cy + std::sin(a) * 17 * size;
                    // (i * 5) % 3 cycles 0, 2, 1, so the ring's radii repeat as 11, 17, 14 times
                    // size.
                    r = (11 + 3 * ((i * 5) % 3)) * size;
                }
                if (pass == 0) {
                    path_ellipse(cr, px, py, r + 1.6, r + 1.6);
                    set_colour(cr, rgb(150, 140, 170));
                    cairo_fill(cr);
                    continue;
                }
                // The gradient runs from a white 1-pixel circle up and left of the centre, at (px
                // - 0.35r, py - 0.4r), to pale lavender at the rim, lighting the puff from the
                // upper left.
                cairo_pattern_t* p = cairo_pattern_create_radial(px - r * 0.35, py - r * 0.4, 1, px, py, r);
                cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
                cairo_pattern_add_color_stop_rgb(p, 1, 0.86, 0.84, 0.93);
                path_ellipse(cr, px, py, r, r);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        // Sparkles appear only on frames 3 to 13. They are placed by size so they move outward
        // with the cloud, and they are drawn after the group so its alpha does not fade them.
        if (frame >= 3 && frame <= 13) {
            draw_sparkle(cr, cx - 30 * size, cy - 22 * size, 4, rgb(255, 236, 120));
            draw_sparkle(cr, cx + 28 * size, cy - 16 * size, 3.5, rgb(255, 236, 120));
            draw_sparkle(cr, cx + 6 * size, cy + 22 * size, 3, rgb(255, 236, 120));
        }
        save_picture(data, asset_name("gra\\tk%02d.png", frame + 1), canvas);
    }
}

}  // namespace

void write_player_pictures(DataSet& data) {
    // Together these write 8 + 6 + 2 + 28 + 18 = 62 pictures.
    write_walk(data);
    write_missed(data);
    write_wading(data);
    write_defeat(data);
    write_smoke(data);
}
