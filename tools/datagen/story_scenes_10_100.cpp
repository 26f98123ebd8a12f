// Scene 10, the ending after the last stage of a game, and scene 100, played when an
// imp has carried an orb away (the game-over screen follows it).
//
// The ending reads what the earlier scenes stored: flag 10 (scene 1's choice: 1 chase,
// 2 tell Tokiwa) and data 0 (kind deeds: telling Tokiwa, lending the leaf umbrella).
#include "story_files.h"
#include "story_scripts.h"

namespace {

// Scene 10, first half: the boss gives up; the imps only wanted friends.
const char* const kScene10a = R"s(// 終章：森のお祭り。小鬼たちと友だちに。
@@lb bg\festival.jpg;
@@w0
@@w3
@@bgm_start bgm\festival.mid;
さいごのこちょこちょで、おやぶんは大わらい。@@cr
とうとう、まいったと手をあげました。@@cp
@@lc_fc chr\boss_laugh.png;220;40;
@@cw_fc 1;
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「ま、まいった……くすぐったくて、もうたまらん！」@@cp
@@lc_fl chr\quill_normal.png;40;100;
@@cw_fl 3;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「もう、宝玉を持っていったりしない？」@@cp
@@or_fc chr\boss_grin.png;
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「……オレさまたち、宝玉がほしかったんじゃない。@@cr
ただ、だれかに遊んでほしかったんだ」@@cp
@@w8
@@w3
@@lc_fr chr\toki_smile.png;470;100;
@@cw_fr 3;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「やはりのう。ずっと、さびしかったんじゃな」@@cp
@@cw_fr 2;
@@sound_n se\pop.ogg;
@@lc_bl chr\mame_laugh.png;380;110;
@@lc_br chr\hyoro_grin.png;560;80;
@@cw_bl 1;
@@cw_br 1;
// これまでの選択で、ことばが変わる
@@if data0>=2{
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「雨の日の葉っぱの傘、うれしかったぜぇ。これ、お礼だ！」@@cp
@@fgc 8;0;fg\crown.png;
@@fdr 8;137;130;100;0;0;255;1;1;
@@or_fl chr\quill_laugh.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「わぁ、花のかんむり！　ありがとう！」@@cp
@@}
@@if data0< 2{
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「クイル！　こんどは、鬼ごっこで勝負だポン！」@@cp
@@or_fl chr\quill_laugh.png;
@@}
@@if flag10==1{
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「森じゅう追いかけっこして、なんだか楽しかったな」@@cp
@@}
@@if flag10!=1{
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「クイルが、よく考えて動いてくれたおかげじゃよ」@@cp
@@}
@@move_fc 220;20;2;
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「よーし！　今夜は、森のみんなでお祭りだ！」@@cp
@@char_anime_br chr\hyoro_giggle;10;
@@fs_l
みんな、ありがとう！@@fs_m
@@re_scr scn\s10b.txt;
)s";

// Scene 10, second half: the closing words, then back to the title.
const char* const kScene10b = R"s(// 終章（むすび）：森のその後。
@@bgm_stop
@@cw_bl 2;
@@cw_br 2;
@@cw_fc 2;
@@cw_fl 2;
@@fgd 8;
@@w4
@@lb bg\meadow.jpg;
@@w5
@@bgm_start bgm\forest.mid;
@@ts 3;
こうして、森の宝玉は、今日もきらきらと光っています。@@cp
小鬼たちは、ときどき神社に遊びに来るようになりました。@@cp
@@fc 255;240;160;
もちろん、いたずらは、ほどほどに。@@cp
@@fc 255;255;255;
@@ts 0;
@@lc_fl chr\quill_wave0.png;40;100;
@@cw_fl 3;
@@char_anime_fl chr\quill_wave;14;
@@fs_l
おしまい@@cp
@@bgm_stop
@@w2
@@end;
)s";

// Scene 100: an imp reached the orb.
const char* const kScene100 = R"s(// 負け：小鬼が宝玉を持っていってしまった。
@@lb bg\orb_hall.jpg;
@@w1
@@sound_n se\giggle.ogg;
@@lc_fr chr\mame_laugh.png;470;100;
@@cw_fr 1;
@@char_anime_fr chr\mame_giggle;8;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「ケケケッ！　宝玉、いただきだポン！」@@cp
@@move_fr 900;100;10;
小鬼は宝玉をかかえて、森のおくへ走り去ってしまいました。@@cp
@@w8
@@w3
@@bgm_start bgm\sad.mid;
@@lc_fl chr\quill_worried.png;40;100;
@@cw_fl 3;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「そんな……宝玉が……」@@cp
@@lc_br chr\toki_worried.png;470;100;
@@cw_br 3;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「クイル、下を向くでない。小鬼たちは遊びたいだけじゃ。@@cr
宝玉は、きっと取りもどせる」@@cp
@@or_br chr\toki_smile.png;
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「……うん。もう一回、がんばってみる！」@@cp
@@bgm_stop
@@end;
)s";

}  // namespace

void write_scenes_10_and_100(DataSet& data) {
    save_script(data, "scn\\s10a.txt", kScene10a);
    save_script(data, "scn\\s10b.txt", kScene10b);
    save_script(data, "scn\\s100.txt", kScene100);
    save_name_file(data, "adv\\firstload10", "scn\\s10a.txt");
    save_name_file(data, "adv\\firstload100", "scn\\s100.txt");
}
