/*
 * Runs one enemy's frame. Held enemies are left alone, and stunned ones count down to their
 * release. Free ones may wind up a capture of the player, start a walk from idle, or step one
 * pixel along their direction. The update reads and writes the shared player record, the fill rate
 * and the other enemies in their slots. A walk that ends on the goal cell switches to the story
 * mode. A capture goes from idle or walking to wind_up, then to capturing once the wind-up timer
 * drops below 0 and the roulette starts.
 */
#include "stage/enemy_update.h"

#include <limits>

#include "platform/platform.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "stage/enemy.h"
#include "stage/enemy_operations.h"
#include "stage/enemy_route.h"
#include "stage/field_boxes.h"
#include "stage/player.h"
#include "stage/roulette.h"
#include "stage/stage_sounds.h"
#include "stage/stage_state.h"
#include "story/engine/story_start.h"

namespace {

constexpr int32_t think_frames = 50;
constexpr int32_t wind_up_frames = 60;
constexpr int32_t lost_stage_scene = 100;

// Stops at the lowest int32_t, so a counter left running never wraps to a large positive value.
void count_down(int32_t& counter) {
    if (counter > std::numeric_limits<int32_t>::min()) counter -= 1;
}

// The 50 x 50 square centred half a cell (25 pixels) ahead of the enemy in its direction.
FieldBox square_ahead(const Enemy& enemy) {
    return square_around(enemy.x + 25 * direction_step_x(enemy.direction),
                         enemy.y + 25 * direction_step_y(enemy.direction));
}

bool overlaps_player(const FieldBox& box) {
    return boxes_overlap(box, player_box_around(stage_state.player.x, stage_state.player.y));
}

// The first other enemy, in slot order, whose square overlaps `box`.
Enemy* other_enemy_in(int32_t slot, const FieldBox& box) {
    for (int32_t other = 0; other < enemy_slot_count; ++other) {
        Enemy* e = other == slot ? nullptr : enemy_in_slot(other);
        if (e && boxes_overlap(box, square_around(e->x, e->y))) return e;
    }
    return nullptr;
}

// Two enemies face each other when they walk opposite ways and each stands
// ahead of the other.
bool face_each_other(const Enemy& a, const Enemy& b) {
    if (b.direction != opposite_direction(a.direction)) return false;
    // The offset is projected on a's direction: e.g. a walking +x at x = 100 and b walking -x at x
    // = 140 give 40, so they face each other.
    const int32_t ahead = (b.x - a.x) * direction_step_x(a.direction) + (b.y - a.y) * direction_step_y(a.direction);
    return ahead > 0;
}

void lose_stage() {
    start_story(lost_stage_scene);
    change_mode(mode_story);
    stop_stage_loops();
    play_effect(sound_goal);
}

// The wind-up is over: the roulette starts and this enemy holds the player.
void begin_capture(Enemy& enemy, int32_t slot) {
    // When the roulette does not start, nothing changes: the enemy stays in wind_up with its timer
    // below 0 and tries again on a later frame while the player stays captured.
    if (!start_roulette(slot)) return;
    // Home is saved before the enemy moves onto the player, so a later return home brings it back
    // to this spot.
    enemy.home_x = enemy.x;
    enemy.home_y = enemy.y;
    enemy.x = stage_state.player.x;
    enemy.y = stage_state.player.y;
    enemy.state = EnemyState::capturing;
    restart_enemy_animation(enemy);
    enemy.timer = 0;
    enemy.capture_set = capture_set_number(stage_state.player.facing, enemy.direction);
}

void try_capture(Enemy& enemy) {
    if (stage_state.player.invulnerable != 0) return;
    if (!overlaps_player(square_ahead(enemy))) return;
    if (RandomUpTo(setting_integer(setting_capture_chance)) != 0) return;
    // While any enemy winds up or captures, the player is captured, so this gate stops a second
    // wind-up.
    if (stage_state.player.state != PlayerState::idle && stage_state.player.state != PlayerState::walked) return;
    enemy.state = EnemyState::wind_up;
    play_effect(sound_player_seized);
    enemy.timer = wind_up_frames;
    stage_state.fill_rate = setting_value(setting_fill_on_capture);
    stage_state.player.state = PlayerState::captured;
    enemy.think_delay = think_frames;
}

// A walk from a cell centre toward a cell outside the grid (the turn at a dead
// end on a map without its ring of blocking cells) does not start.
bool leads_off_the_grid(const Enemy& enemy) {
    return at_cell_centre(enemy.x, enemy.y) && !in_grid(cell_of(enemy.x) + direction_step_x(enemy.direction),
                                                        cell_of(enemy.y) + direction_step_y(enemy.direction));
}

// Returns false when the enemy stays idle.
bool try_start_walking(Enemy& enemy, int32_t slot) {
    // From a think delay of 50, the first walk chance comes on the 51st call, when the delay
    // reaches -1; after that a new chance is drawn each frame.
    count_down(enemy.think_delay);
    if (enemy.think_delay >= 0) return false;
    if (RandomUpTo(setting_integer(setting_walk_chance)) != 0) return false;
    // A new direction is chosen only at a cell centre and never the reverse; an enemy stopped
    // between centres keeps its direction.
    if (at_cell_centre(enemy.x, enemy.y)) enemy.direction = choose_direction(enemy, false);
    enemy.state = EnemyState::walking;
    play_effect(sound_enemy_walk);
    // Another enemy in the square ahead cancels the walk and restarts the think delay.
    if (other_enemy_in(slot, square_ahead(enemy)) || leads_off_the_grid(enemy)) {
        enemy.state = EnemyState::idle;
        enemy.think_delay = think_frames;
        return false;
    }
    return true;
}

void walk(Enemy& enemy, int32_t slot) {
    // One pixel per frame, so a walk from one centre to the next takes 50 frames.
    enemy.x += direction_step_x(enemy.direction);
    enemy.y += direction_step_y(enemy.direction);
    if (at_cell_centre(enemy.x, enemy.y)) {
        enemy.state = EnemyState::idle;
        enemy.anim_frame = 0;
        enemy.think_delay = think_frames;
        if (cell_has_code(cell_of(enemy.x), cell_of(enemy.y), cell_goal)) lose_stage();
        return;
    }
    const FieldBox own = square_around(enemy.x, enemy.y);
    if (Enemy* other = other_enemy_in(slot, own)) {
        // The enemy always turns back. The other turns too only when the two meet head on, so of
        // two enemies walking the same way the rear one turns and the front one walks on.
        if (face_each_other(enemy, *other)) other->direction = opposite_direction(other->direction);
        enemy.direction = opposite_direction(enemy.direction);
    }
    // Touching the player stops the enemy between centres; it waits out a new think delay before
    // moving on.
    if (overlaps_player(own)) {
        enemy.state = EnemyState::idle;
        enemy.think_delay = think_frames;
    }
}

}  // namespace

int32_t capture_set_number(int32_t player_facing, int32_t enemy_direction) {
    static constexpr int32_t sets[4][4] = {
        {2, 4, 1, 3},
        {4, 2, 3, 1},
        {5, 8, 6, 7},
        {8, 5, 7, 6},
    };
    // Indexed [facing][direction]: e.g. facing 1 (+y) and direction 0 (+x) give set 4.
    return sets[player_facing & 3][enemy_direction & 3];
}

void update_enemy(int32_t slot) {
    Enemy* found = enemy_in_slot(slot);
    if (!found) return;
    Enemy& enemy = *found;

    switch (enemy.state) {
        // Held enemies skip the whole update, including the anchor refresh at the end.
        case EnemyState::held:
        case EnemyState::held_stunned:
            return;
        case EnemyState::stunned:
            // The timer is checked before it is counted down, so knock_back_enemy's 180 gives 181
            // stunned frames.
            if (enemy.timer <= 0) {
                release_enemy(enemy);
                restart_enemy_animation(enemy);
            }
            count_down(enemy.timer);
            return;
        case EnemyState::gone:
        case EnemyState::idle:
        case EnemyState::walking:
        case EnemyState::capturing:
        case EnemyState::wind_up:
        case EnemyState::finished:
            break;
    }
    // During the roulette every free enemy stands still.
    if (stage_state.player.state == PlayerState::roulette) return;
    if (enemy.state == EnemyState::capturing || enemy.state == EnemyState::finished) return;
    if (enemy.state == EnemyState::wind_up) {
        count_down(enemy.timer);
        // If the player is no longer captured when the timer runs out, no capture begins.
        if (enemy.timer < 0 && stage_state.player.state == PlayerState::captured) {
            begin_capture(enemy, slot);
            return;
        }
    }

    try_capture(enemy);

    bool walking = enemy.state == EnemyState::walking;
    if (enemy.state == EnemyState::idle) walking = try_start_walking(enemy, slot);
    if (walking) walk(enemy, slot);

    // The screen anchor follows the position after any step taken this frame.
    update_enemy_anchor(enemy);
}
