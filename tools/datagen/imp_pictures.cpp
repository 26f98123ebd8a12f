// The imps, alone and together with the player. Pictures are 102 x 180 with the
// anchor at (51, 175); the wind-up picture is 204 x 180 with the anchor at (102, 175)
// (the game draws it at the anchor minus (102, 175), never mirrored).
//
// Each em01 picture in "gra" has an em02 twin in "gra\em02"; the player-and-imp pairs
// er_at01/02 and er_cat01/02 have their em02 twins er_at03/04 and er_cat03/04 there.
#include <cmath>
#include <string>

#include "figures.h"
#include "pictures.h"

namespace {

// Distance between the two figures of a pair, across and up the screen (wider than
// the true isometric step so that the figure behind stays visible).
constexpr double kPairDistanceX = 28;
constexpr double kPairDistanceY = 12;
constexpr double kPairGroundY = kAnchorY - 5;
constexpr double kImpShare = 0.38;  // the wider imp stays nearer the middle

std::string imp_name(int kind, const char* pattern, int a, int b) {
    const std::string prefix = kind == 2 ? "gra\\em02\\em02_" : "gra\\em01_";
    return asset_name((prefix + pattern).c_str(), a, b);
}

// er_at / er_cat pictures: set 1 or 2 for em01, 3 or 4 for em02.
std::string pair_name(int kind, const char* stem, int set, int frame) {
    const std::string folder = kind == 2 ? "gra\\em02\\" : "gra\\";
    return asset_name((folder + stem + "%02d_%02d.png").c_str(), kind == 2 ? set + 2 : set, frame);
}

Pose imp_pose(int direction) {
    Pose pose;
    face_direction(pose, direction);
    pose.mouth = Mouth::grin;
    return pose;
}

// Places the two figures of a pair: the second stands one step of `direction` away
// from the first.
void place_pair(Pose& first, Pose& second, int direction, bool imp_first) {
    double dx, dy;
    direction_step(direction, dx, dy);
    const double first_share = imp_first ? kImpShare : 1 - kImpShare;
    first.x = kAnchorX - dx * kPairDistanceX * first_share;
    first.y = kPairGroundY - dy * kPairDistanceY * first_share;
    second.x = kAnchorX + dx * kPairDistanceX * (1 - first_share);
    second.y = kPairGroundY + dy * kPairDistanceY * (1 - first_share);
}

// Draws both figures with their shadows, the farther (higher) one first.
void draw_pair(cairo_t* cr, int kind, const Pose& imp, const Pose& player) {
    draw_shadow(cr, imp.x, imp.y - 3, 17);
    draw_shadow(cr, player.x, player.y - 3, 14);
    if (imp.y < player.y) {
        draw_imp_figure(cr, kind, imp);
        draw_player_figure(cr, player);
    } else {
        draw_player_figure(cr, player);
        draw_imp_figure(cr, kind, imp);
    }
}

void write_idle_and_walk(DataSet& data, int kind) {
    for (int set = 1; set <= 2; ++set) {
        const int direction = set == 1 ? 1 : 3;
        for (int frame = 1; frame <= 6; ++frame) {
            const double phase = 2 * M_PI * (frame - 1) / 6;
            Pose pose = imp_pose(direction);
            pose.bob = -std::sin(phase) * 1.3;
            pose.arm_near = 0.3 + 0.2 * std::sin(phase);
            pose.arm_far = 0.3 - 0.2 * std::sin(phase);
            if (frame == 4) pose.eyes = Eyes::blink;
            Canvas canvas(kSpriteWidth, kSpriteHeight);
            draw_shadow(canvas.cr, pose.x, pose.y - 3, 17);
            draw_imp_figure(canvas.cr, kind, pose);
            save_picture(data, imp_name(kind, "n%02d_%02d.png", set, frame), canvas);
        }
        for (int frame = 1; frame <= 8; ++frame) {
            const double phase = 2 * M_PI * (frame - 1) / 8;
            Pose pose = imp_pose(direction);
            pose.step = std::sin(phase);
            pose.bob = -std::fabs(std::sin(phase)) * 2;
            pose.arm_near = 0.3 + 0.7 * std::sin(phase);
            pose.arm_far = 0.3 - 0.7 * std::sin(phase);
            pose.lean = 0.08;
            Canvas canvas(kSpriteWidth, kSpriteHeight);
            draw_shadow(canvas.cr, pose.x, pose.y - 3, 17);
            draw_imp_figure(canvas.cr, kind, pose);
            save_picture(data, imp_name(kind, "w%02d_%02d.png", set, frame), canvas);
        }
    }
}

// Finished: the imp has giggled itself out and sits rocking with laughter.
void write_finished(DataSet& data, int kind) {
    for (int set = 1; set <= 2; ++set) {
        for (int frame = 1; frame <= 6; ++frame) {
            Pose pose = imp_pose(set == 1 ? 1 : 3);
            pose.sitting = true;
            pose.squash = 0.12;
            pose.lean = (frame % 2) ? 0.14 : -0.1;
            pose.bob = (frame % 3 == 0) ? -1.5 : 0;
            pose.eyes = Eyes::happy;
            pose.mouth = Mouth::laugh;
            pose.blush = true;
            pose.arm_near = pose.arm_far = (frame % 2) ? 0.8 : 0.5;
            Canvas canvas(kSpriteWidth, kSpriteHeight);
            cairo_t* cr = canvas.cr;
            draw_shadow(cr, pose.x, pose.y - 3, 18);
            draw_imp_figure(cr, kind, pose);
            const double head = imp_head_y(kind, pose);
            draw_laugh_marks(cr, kAnchorX, head, 26, frame);
            const double rise = (frame - 1) * 3.0;
            draw_note(cr, kAnchorX + 24, head - 8 - rise, 9, rgb(255, 110, 160));
            draw_sparkle(cr, kAnchorX - 26, head - 4 - ((frame + 3) % 6) * 3.0, 3.5, rgb(255, 236, 120));
            save_picture(data, imp_name(kind, "f%02d_%02d.png", set, frame), canvas);
        }
    }
}

// The capture: the imp tickles the player it caught. Sets 1..4 show the player from
// the front, 5..8 from behind; the imp faces the player from its own direction.
void write_capture(DataSet& data, int kind) {
    static const int player_dir[8] = {1, 1, 1, 1, 3, 3, 3, 3};
    static const int imp_dir[8] = {3, 1, 2, 0, 1, 3, 2, 0};
    for (int set = 1; set <= 8; ++set) {
        for (int frame = 1; frame <= 4; ++frame) {
            const bool odd = frame % 2 == 1;
            Pose imp = imp_pose(imp_dir[set - 1]);
            Pose player;
            face_direction(player, player_dir[set - 1]);
            place_pair(imp, player, imp_dir[set - 1], true);
            imp.arm_near = odd ? 1.3 : 1.7;
            imp.arm_far = odd ? 1.7 : 1.3;
            imp.lean = 0.12;
            imp.eyes = Eyes::happy;
            player.eyes = Eyes::happy;
            player.mouth = Mouth::laugh;
            player.blush = true;
            player.lean = odd ? 0.1 : -0.1;
            player.bob = odd ? -1.5 : 0;
            player.arm_near = odd ? 2.6 : 1.8;
            player.arm_far = odd ? 1.8 : 2.6;
            Canvas canvas(kSpriteWidth, kSpriteHeight);
            cairo_t* cr = canvas.cr;
            draw_pair(cr, kind, imp, player);
            draw_laugh_marks(cr, player.x, player_head_y(player), 24, frame);
            save_picture(data, imp_name(kind, "at%02d_%02d.png", set, frame), canvas);
        }
    }
}

// The wind-up: the imp pounces on the surprised player in a cloud of dust.
void write_wind_up(DataSet& data, int kind) {
    Canvas canvas(2 * kSpriteWidth, kSpriteHeight);
    cairo_t* cr = canvas.cr;
    const double cx = kSpriteWidth;  // anchor x of this wider picture
    Pose imp = imp_pose(0);          // facing right, toward the player
    imp.x = cx - 16;
    imp.y = kAnchorY - 8;
    imp.bob = -6;
    imp.lean = 0.3;
    imp.arm_near = 2.4;
    imp.arm_far = 2.7;
    imp.eyes = Eyes::open;
    Pose player;
    face_direction(player, 1);  // facing left, toward the imp
    player.x = cx + 20;
    player.y = kAnchorY - 2;
    player.eyes = Eyes::wide;
    player.mouth = Mouth::small_o;
    player.arm_near = player.arm_far = 2.3;
    player.lean = -0.2;
    draw_shadow(cr, cx, kAnchorY - 8, 34);
    draw_imp_figure(cr, kind, imp);
    draw_player_figure(cr, player);
    // Dust kicked up around their feet.
    const double puffs[][3] = {{-38, -8, 10}, {-22, -4, 12}, {-4, -2, 11}, {14, -3, 12},
                               {32, -6, 11},  {46, -9, 8},   {-48, -12, 7}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& p : puffs) {
            path_ellipse(cr, cx + p[0], kAnchorY - 6 + p[1], p[2] + (pass == 0 ? 1.5 : 0),
                         p[2] * 0.75 + (pass == 0 ? 1.5 : 0));
            set_colour(cr, pass == 0 ? rgb(170, 150, 120) : rgb(246, 236, 214));
            cairo_fill(cr);
        }
    }
    // Motion lines behind the imp and a big "!" over the player.
    cairo_set_line_width(cr, 2);
    set_colour(cr, rgb(255, 255, 255), 0.95);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 52 - i * 4, kAnchorY - 60 + i * 12);
        cairo_line_to(cr, cx - 74 - i * 4, kAnchorY - 64 + i * 12);
        cairo_stroke(cr);
    }
    draw_exclamation(cr, cx + 34, kAnchorY - 78, 26);
    save_picture(data, kind == 2 ? "gra\\em02\\em02_at.png" : "gra\\em01_at.png", canvas);
}

// Held from behind (er_at): both face the same way, the player behind the imp.
// Frame 0 is the moment of the grab; frames 1..6 the tickling.
void write_held(DataSet& data, int kind) {
    for (int set = 1; set <= 2; ++set) {
        const int direction = set == 1 ? 1 : 3;
        for (int frame = 0; frame <= 6; ++frame) {
            const bool odd = frame % 2 == 1;
            Pose imp = imp_pose(direction);
            Pose player;
            face_direction(player, direction);
            place_pair(player, imp, direction, false);
            player.arm_near = odd ? 1.35 : 1.75;
            player.arm_far = odd ? 1.75 : 1.35;
            player.lean = 0.15;
            player.eyes = Eyes::happy;
            player.mouth = Mouth::grin;
            if (frame == 0) {
                imp.eyes = Eyes::wide;
                imp.mouth = Mouth::small_o;
                imp.arm_near = imp.arm_far = 2.2;
                player.arm_near = player.arm_far = 1.5;
            } else {
                imp.eyes = Eyes::happy;
                imp.mouth = Mouth::laugh;
                imp.blush = true;
                imp.lean = odd ? 0.08 : -0.08;
                imp.bob = odd ? -2 : 0;
                imp.arm_near = odd ? 2.7 : 2.0;
                imp.arm_far = odd ? 2.0 : 2.7;
            }
            Canvas canvas(kSpriteWidth, kSpriteHeight);
            cairo_t* cr = canvas.cr;
            draw_pair(cr, kind, imp, player);
            const double head = imp_head_y(kind, imp);
            if (frame == 0) {
                draw_exclamation(cr, imp.x - 14, head - 26, 20);
            } else {
                draw_laugh_marks(cr, imp.x, head, 26, frame);
                if (frame == 2 || frame == 5) draw_note(cr, imp.x + 22, head - 14, 9, rgb(255, 110, 160));
            }
            save_picture(data, pair_name(kind, "er_at", set, frame), canvas);
        }
    }
}

// Stunned (er_cat ..._00: the imp alone, dazed) and held stunned (frames 1..6: the
// player tickles it from the front). Set 2 shows the imp from the front with the player
// seen from behind; set 1 the imp from behind with the player from the front.
void write_stunned(DataSet& data, int kind) {
    for (int set = 1; set <= 2; ++set) {
        const int imp_direction = set == 2 ? 1 : 3;
        const int player_direction = imp_direction ^ 2;
        for (int frame = 0; frame <= 6; ++frame) {
            const bool odd = frame % 2 == 1;
            Pose imp = imp_pose(imp_direction);
            imp.eyes = Eyes::dizzy;
            imp.mouth = Mouth::wobbly;
            imp.arm_near = 0.6;
            imp.arm_far = 0.2;
            Canvas canvas(kSpriteWidth, kSpriteHeight);
            cairo_t* cr = canvas.cr;
            if (frame == 0) {
                imp.lean = -0.12;
                draw_shadow(cr, imp.x, imp.y - 3, 17);
                draw_imp_figure(cr, kind, imp);
            } else {
                Pose player;
                face_direction(player, player_direction);
                place_pair(player, imp, player_direction, false);
                player.arm_near = odd ? 1.35 : 1.75;
                player.arm_far = odd ? 1.75 : 1.35;
                player.lean = 0.12;
                player.eyes = Eyes::happy;
                player.mouth = Mouth::grin;
                imp.eyes = odd ? Eyes::dizzy : Eyes::happy;
                imp.mouth = Mouth::laugh;
                imp.blush = true;
                imp.lean = odd ? 0.12 : -0.12;
                imp.arm_near = odd ? 2.4 : 1.8;
                imp.arm_far = odd ? 1.8 : 2.4;
                draw_pair(cr, kind, imp, player);
                draw_laugh_marks(cr, imp.x, imp_head_y(kind, imp), 26, frame);
            }
            draw_dizzy_stars(cr, imp.x, imp_head_y(kind, imp) - 30, 17, frame * 1.1);
            save_picture(data, pair_name(kind, "er_cat", set, frame), canvas);
        }
    }
}

// "gra\e01_01.bmp": the first imp on its own, as a colour-keyed bitmap.
void write_imp_bitmap(DataSet& data) {
    Canvas canvas(kSpriteWidth, kSpriteHeight);
    Pose pose = imp_pose(1);
    draw_imp_figure(canvas.cr, 1, pose);
    save_picture(data, "gra\\e01_01.bmp", canvas);
}

}  // namespace

void write_imp_pictures(DataSet& data) {
    for (int kind = 1; kind <= 2; ++kind) {
        write_idle_and_walk(data, kind);
        write_finished(data, kind);
        write_capture(data, kind);
        write_wind_up(data, kind);
        write_held(data, kind);
        write_stunned(data, kind);
    }
    write_imp_bitmap(data);
}
