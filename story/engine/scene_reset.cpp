#include "story/engine/scene_reset.h"

#include "platform/platform.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_state.h"
#include "story/engine/story_pictures.h"
#include "story/engine/story_state.h"

namespace {

void reload_picture(ImageHandle& handle, const char* path) {
    release_story_picture(handle);
    handle = load_story_picture(path);
}

void recreate_font(FontHandle& font, int size) {
    if (handle_number(font) > 0) DeleteFontHandle(font);
    font = CreateFontToHandle(nullptr, size, 5, FontType::anti_aliased);
}

}  // namespace

void reset_story_presentation() {
    StoryPresentation& view = story_state.story_presentation;
    TextPage& page = story_state.text_page;

    // 1. The window's pictures, with the colour key still as it was.
    reload_picture(story_state.story_background.window_picture, "adv\\bar\\parts00.png");
    reload_picture(view.choice_plate, "adv\\bar\\defaut01.bmp");
    reload_picture(view.wait_icon_a, "adv\\bar\\skip01.png");
    reload_picture(view.wait_icon_b, "adv\\bar\\skip02.png");

    // 2. Slots and background emptied, music at full volume, white size-16 text.
    // The previous scene's slot and background pictures are shown no more and
    // are released; the free pictures stay, as they are still drawn.
    for (CharacterSlot& slot : story_state.character_slots) {
        slot.picture_path[0] = 0;
        slot.alpha = 0;
        release_story_picture(slot.picture);
        release_story_picture(slot.next_picture);
    }
    story_state.story_background.bg_path[0] = 0;
    story_state.story_background.bg_picture_path[0] = 0;
    release_story_picture(story_state.story_background.bg_picture);
    story_state.story_sound.bgm_volume = 255;
    page.text_red = 255;
    page.text_green = 255;
    page.text_blue = 255;
    page.font_size = 16;

    // 3. Fonts: size 16 text uses the size-18 font; sizes 12 and 28 have
    // fonts two pixels larger than their size.
    recreate_font(view.text_font, text_font_height(16));
    recreate_font(view.small_text_font, text_font_height(12));
    recreate_font(view.large_text_font, text_font_height(28));

    // 4. Waits, positions, offsets and slot movement back to zero.
    story_state.click_wait = false;
    page.text_speed = 0;
    page.text_delay = 0;
    story_state.timed_wait_start = 0;
    story_state.timed_wait_active = false;
    story_state.script_state.script_pos = 0;
    page.text_cursor = 0;
    story_state.story_background.bg_offset_x = 0;
    story_state.story_background.bg_offset_y = 0;
    view.story_tick = 0;
    for (CharacterSlot& slot : story_state.character_slots) {
        slot.x = 0;
        slot.y = 0;
        slot.target_x = 0;
        slot.target_y = 0;
        slot.move_speed = 0;
        slot.moving = false;
        slot.cross_fading = false;
    }

    // 5. Input.
    story_state.story_input.last_click_ms = 0;
    story_state.story_input.double_click_ms = 500;
    story_state.story_input.left_down = 0;
    story_state.story_input.left_was_down = 0;

    // 6. Window shown, scene running.
    story_state.bar_mode = 0;
    story_state.script_state.story_result = 0;
    story_state.menu_open = false;
    // The reader's conveniences start the scene closed; auto-advance and the
    // history carry on from the scene before.
    story_state.reader.history_open = false;
    story_state.reader.history_back = 0;
    story_state.reader.skip = false;
    story_state.reader.choice = -1;
    story_state.reader.menu_lines = 0;
    story_state.reader.take_choice = false;

    // 7. Black until the shell sets the brightness from its fade next frame.
    SetDrawBrightness(0, 0, 0);
    story_state.screen_effects.screen_brightness = 0;
    story_state.screen_effects.effect_kind = 0;
    story_state.screen_effects.effect_value = 0;
    story_state.screen_effects.effect_step = 0;

    // 8. Effects and flip-books off.
    story_state.screen_effects.rain_active = false;
    story_state.screen_effects.star_active = false;
    story_state.story_background.bg_anime_active = false;
    story_state.story_background.bg_anime_cycles_done = 0;
    story_state.story_background.bg_anime_file = 0;
    story_state.character_anime = CharacterAnime{};
    story_state.story_background.bg_anime_name[0] = 0;
    story_state.story_background.bg_anime_interval = 1;
    story_state.story_background.bg_anime_cycles = 0;
    story_state.story_background.bg_anime_png = true;
    story_state.star_effect.star_next = 0;
    story_state.star_effect.star_spawn_countdown = 0;

    // 9. Black is the colour key of every story picture loaded from now on,
    // the star pictures first; it stays black after the story.
    SetTransparentColour(0, 0, 0);
    load_star_pictures();
    SetTransparentColour(0, 0, 0);
}

void clear_stars() {
    for (Star& star : story_state.star_effect.stars) star = Star{};
    story_state.star_effect.star_next = 0;
    story_state.star_effect.star_spawn_countdown = 0;
}

void load_star_pictures() {
    StarEffect& fx = story_state.star_effect;
    release_story_picture(fx.star_small);
    release_story_picture(fx.star_medium);
    release_story_picture(fx.star_large);
    release_story_picture(fx.star_trail);
    fx.star_small = load_story_picture("adv\\bar\\star_s.bmp");
    fx.star_medium = load_story_picture("adv\\bar\\star_m.bmp");
    fx.star_large = load_story_picture("adv\\bar\\star_l.bmp");
    fx.star_trail = load_story_picture("adv\\bar\\star_o.bmp");
}
