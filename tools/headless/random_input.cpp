#include "random_input.h"

#include <array>
#include <memory>

#include "platform/split_mix.h"
#include "shell/shared/game_state.h"
#include "screens/screen_states.h"

namespace {

// Keys the game reacts to somewhere, weighted by how often a player uses
// them: Z and the arrows most.
struct WeightedKey {
    int code;
    int weight;
};
constexpr WeightedKey game_keys[] = {
    {scan_z, 14},    {scan_space, 4}, {scan_x, 6},         {scan_up, 8},         {scan_down, 8}, {scan_left, 8},
    {scan_right, 8}, {scan_enter, 2}, {scan_p, 2},         {scan_r, 1},          {scan_t, 1},    {scan_c, 1},
    {scan_v, 1},     {scan_b, 1},     {scan_left_ctrl, 2}, {scan_right_ctrl, 2},
};

// The title's quit item: its mouse box and its number.
constexpr int quit_x1 = 54, quit_x2 = 107, strip_y1 = 351, strip_y2 = 509;
constexpr int quit_item = 3, ranking_item = 2, start_item = 0;

struct Random {
    SplitMix64 mix;
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(mix.below(static_cast<uint64_t>(n))); }
    bool chance(int percent) { return below(100) < percent; }
};

struct Player {
    Random random;
    std::array<int64_t, 256> key_release{};   // frame at which a held key goes up; 0 = not held
    std::array<int64_t, 3> button_release{};  // left, right, middle
    int64_t pad_release = 0;
    int mouse_x = 400, mouse_y = 300;

    void key(std::vector<InputEvent>& out, int64_t frame, int code, bool down) {
        InputEvent e;
        e.frame = frame;
        e.kind = InputEventKind::key;
        e.code = code;
        e.down = down;
        out.push_back(e);
        key_release[static_cast<size_t>(code)] = 0;
    }

    // A press of the title's Left moves toward the quit item.
    static bool left_reaches_quit() {
        const int32_t item = screens.title_menu_state.selected_item;
        return item == ranking_item || (item == start_item && !game.gallery_unlocked) || item >= quit_item;
    }

    static bool in_quit_box(int x, int y) { return x >= quit_x1 && x <= quit_x2 && y >= strip_y1 && y <= strip_y2; }

    void frame_input(int64_t frame, std::vector<InputEvent>& out) {
        const bool title = game.game_mode == mode_title;

        // Held keys, buttons and pad bits come up when their time is over.
        for (int code = 0; code < 256; ++code) {
            const int64_t t = key_release[static_cast<size_t>(code)];
            if (t != 0 && t <= frame) key(out, frame, code, false);
        }
        for (int b = 0; b < 3; ++b) {
            if (button_release[static_cast<size_t>(b)] != 0 && button_release[static_cast<size_t>(b)] <= frame) {
                InputEvent e;
                e.frame = frame;
                e.kind = InputEventKind::mouse_button;
                e.code = 1 << b;
                e.down = false;
                out.push_back(e);
                button_release[static_cast<size_t>(b)] = 0;
            }
        }
        if (pad_release != 0 && pad_release <= frame) {
            InputEvent e;
            e.frame = frame;
            e.kind = InputEventKind::pad;
            e.bits = 0;
            out.push_back(e);
            pad_release = 0;
        }

        // On the title, a selected quit item is moved off at once (Right).
        if (title && screens.title_menu_state.selected_item >= quit_item) {
            if (key_release[scan_right] == 0) {
                key(out, frame, scan_right, true);
                key_release[scan_right] = frame + 1;
            }
            return;
        }

        // The mouse: a short move or a jump, never onto the title's quit item.
        if (random.chance(30)) {
            if (random.chance(70)) {
                mouse_x += random.below(81) - 40;
                mouse_y += random.below(81) - 40;
            } else {
                mouse_x = random.below(800);
                mouse_y = random.below(600);
            }
            mouse_x = mouse_x < 0 ? 0 : mouse_x > 799 ? 799 : mouse_x;
            mouse_y = mouse_y < 0 ? 0 : mouse_y > 599 ? 599 : mouse_y;
        }
        // Now and then the player aims: on the title at the start or ranking
        // item, in the gallery at its back button (any other click there starts
        // a replay, so without aiming a player seldom leaves it).
        if (random.chance(4)) {
            if (title) {
                mouse_x = random.chance(70) ? 250 : 137;
                mouse_y = 360 + random.below(140);
            } else if (game.game_mode == mode_gallery) {
                mouse_x = 625 + random.below(40);
                mouse_y = 495 + random.below(90);
            }
        }
        if (title && in_quit_box(mouse_x, mouse_y)) mouse_x += quit_x2 - quit_x1 + 4;
        InputEvent move;
        move.frame = frame;
        move.kind = InputEventKind::mouse_move;
        move.x = mouse_x;
        move.y = mouse_y;
        out.push_back(move);

        // A key goes down: mostly the game's keys, now and then any key but Escape.
        if (random.chance(25)) {
            int code = 0;
            if (random.chance(5)) {
                code = 2 + random.below(254);
            } else {
                int total = 0;
                for (const WeightedKey& k : game_keys) total += k.weight;
                int pick = random.below(total);
                for (const WeightedKey& k : game_keys) {
                    if (pick < k.weight) {
                        code = k.code;
                        break;
                    }
                    pick -= k.weight;
                }
            }
            const bool arrow = code == scan_up || code == scan_down || code == scan_left || code == scan_right;
            // X on the stage select goes back to the title; a player who means
            // to play chooses a stage more often than not.
            const bool refused =
                (title && code == scan_left && (left_reaches_quit() || (mouse_y >= strip_y1 && mouse_y <= strip_y2))) ||
                (game.game_mode == mode_stage_select && code == scan_x && random.chance(80));
            if (code != scan_escape && !refused && key_release[static_cast<size_t>(code)] == 0) {
                key(out, frame, code, true);
                key_release[static_cast<size_t>(code)] = frame + 1 + random.below(arrow ? 40 : 8);
            }
        }

        // A mouse button goes down: mostly the left one, held briefly.
        if (random.chance(10)) {
            const int roll = random.below(10);
            const int b = roll < 7 ? 0 : roll < 9 ? 1 : 2;
            if (button_release[static_cast<size_t>(b)] == 0) {
                InputEvent e;
                e.frame = frame;
                e.kind = InputEventKind::mouse_button;
                e.code = 1 << b;
                e.down = true;
                out.push_back(e);
                button_release[static_cast<size_t>(b)] = frame + 1 + random.below(6);
            }
        }

        // The pad: a few bits for a while (left only where it cannot reach the quit item).
        if (pad_release == 0 && random.chance(3)) {
            int bits = random.below(64);
            if (title && (left_reaches_quit() || (mouse_y >= strip_y1 && mouse_y <= strip_y2))) bits &= ~0x2;
            if (game.game_mode == mode_stage_select && random.chance(80)) bits &= ~0x20;  // button 2 is X
            InputEvent e;
            e.frame = frame;
            e.kind = InputEventKind::pad;
            e.bits = bits;
            out.push_back(e);
            pad_release = frame + 1 + random.below(20);
        }
    }
};

}  // namespace

std::function<void(int64_t frame, std::vector<InputEvent>& events)> make_random_input(uint64_t seed) {
    auto player = std::make_shared<Player>();
    player->random.mix.state = seed;
    return [player](int64_t frame, std::vector<InputEvent>& events) { player->frame_input(frame, events); };
}
