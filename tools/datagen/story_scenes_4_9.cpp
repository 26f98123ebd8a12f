// Scenes 4 to 9: the stories before stages 4 to 9, played when a returning player
// picks one of these stages on the stage select (or retries it). Each introduces its
// field and gives a hint for it.
#include "story_files.h"
#include "story_scripts.h"

namespace {

// Scene 4: the mushroom hollow; Tokiwa sweeping, an imp close to the orb.
const char* const kScene4 = R"s(// 第四話：きのこの谷。ほうきをかけるトキワさま。
@@lb bg\hollow.jpg;
@@w3
@@bgm_start bgm\imps.mid;
光るきのこがならぶ谷。ここは、小鬼たちのかくれがです。@@cp
@@lc_fl chr\quill_normal.png;40;100;
@@lc_bc chr\toki_sweep0.png;470;100;
@@cw_bc 1;
@@char_anime_bc chr\toki_sweep;16;
@@move_bc 330;100;0.5;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「やれやれ。小鬼たちの散らかした葉っぱで、谷はいっぱいじゃ」@@cp
@@cw_fl 3;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「トキワさま、おそうじ？　ぼくも手伝うよ！」@@cp
@@lc_br chr\hyoro_grin.png;560;80;
@@cw_br 1;
@@or_bc chr\toki_normal.png;
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「ケケッ、きのこの谷はオイラたちのなわばりだぜぇ」@@cp
@@cw_br 4;
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「木のかたまりのかげは、かくれんぼにぴったりなのさ」@@cp
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「クイル、気をつけるんじゃ。一ぴき、もう宝玉の@@cr
すぐそばまで来ておるぞ」@@cp
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「まずは、その一ぴきからだね！」@@cp
@@bgm_stop
@@end;
)s";

// Scene 5: the misty pond; Quill calls out, an imp splashes.
const char* const kScene5 = R"s(// 第五話：霧の池。水たまりの迷路。
@@lb bg\pond_mist.jpg;
@@w5
@@bgm_start bgm\night.mid;
霧の池には、大小の水たまりが迷路のように広がっています。@@cp
@@lc_fl chr\quill_wave0.png;40;100;
@@cw_fl 1;
@@char_anime_fl chr\quill_wave;14;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「おーい、小鬼たちー！　どこにいるのー？」@@cp
@@sound_b se\splash.ogg;
@@lc_fr chr\mame_surprised.png;470;100;
@@cw_fr 3;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「ひゃっ！　見つかったポン！」@@cp
@@or_fl chr\quill_happy.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「水に入ると、小鬼たちの動きはゆっくりになるんだ。@@cr
でも、水の中からは、こちょこちょできないんだよね」@@cp
@@or_fr chr\mame_grin.png;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「ふたりも宝玉の近くにいるポン。いそがないと、@@cr
いただいちゃうポン！」@@cp
@@bgm_stop
@@end;
)s";

// Scene 6: the old cedar; the tree rustles, an imp tells about the single gate.
const char* const kScene6 = R"s(// 第六話：大杉の広場。木のかこいと、ひとつだけの入り口。
@@lb bg\cedar.jpg;
@@w9
@@w3
@@bgm_start bgm\forest.mid;
森でいちばん古い大杉。その根もとにも、宝玉がひとつ。@@cp
@@lc_fl chr\quill_normal.png;40;100;
@@cw_fl 3;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「大杉さん、こんにちは！」@@cp
@@sound_n se\rustle.ogg;
@@w7
大杉のえだが、ざわざわとゆれました。@@cp
@@lc_bl chr\mame_grin.png;800;100;
@@cw_bl 1;
@@move_bl 330;100;7;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「ここの木のかこいは、入り口がひとつだけだポン」@@cp
@@or_bl chr\mame_laugh.png;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「ケケッ！　十ぴきで、いっせいに入っちゃうポン！」@@cp
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「それなら、入り口の前でしっかり見張らなきゃ！」@@cp
@@bgm_stop
@@end;
)s";

// Scene 7: the moonlit meadow; fireflies, the moon, stars and quick imps.
const char* const kScene7 = R"s(// 第七話：月夜の野原。ほたると、足の速い小鬼たち。
@@lb bg\meadow_night.jpg;
@@w3
@@bgm_start bgm\night.mid;
@@bg_anime anime\firefly;16;3;0;
@@fgc 1;0;fg\moon.png;
@@fdr 1;600;20;100;0;0;0;1;0;
月の光の下、ほたるがふわふわと飛んでいます。@@cp
@@star_on
@@lc_fl chr\quill_happy.png;40;100;
@@cw_fl 3;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「わぁ……ほたるに、流れ星。きれいな夜だなあ」@@cp
@@lc_bl chr\mame_grin.png;-300;100;
@@lc_br chr\hyoro_grin.png;800;80;
@@cw_bl 1;
@@cw_br 1;
@@move_bl 300;100;3;
@@move_br 500;80;3;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「広い野原は、走りまわるのにぴったりだポン！」@@cp
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「オイラたちの足の速さ、見せてやるぜぇ！」@@cp
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「広いから、回りこみやすい。あわてずに、うしろを取ろう」@@cp
@@star_off
@@fgd 1;
@@bgm_stop
@@end;
)s";

// Scene 8: the imp camp at dusk; the imps are having a party around the orb.
const char* const kScene8 = R"s(// 第八話：小鬼の野営地。夕焼けのうたげ。
@@lb bg\camp.jpg;
@@w3
@@bgm_start bgm\imps.mid;
夕焼けの森のまんなかに、小鬼たちの野営地がありました。@@cp
@@lc_br chr\hyoro_giggle0.png;470;80;
@@cw_br 1;
@@char_anime_br chr\hyoro_giggle;10;
@@sound_n se\giggle.ogg;
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「ケケケッ！　宝玉をかこんで、今夜はうたげだぜぇ！」@@cp
@@lc_fl chr\quill_surprised.png;40;100;
@@cw_fl 1;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「宝玉がまんなかに……！　まわりじゅう、小鬼だらけだ」@@cp
@@w6
@@sound_n se\chime.ogg;
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「まわりの水ほりをたてにして、ひとりずつ、こちょこちょだ！」@@cp
@@bgm_stop
@@end;
)s";

// Scene 9: the orb hall; the boss stands between Quill and the last orb.
const char* const kScene9 = R"s(// 第九話：宝玉の間。さいごの勝負。
@@lb bg\orb_hall.jpg;
@@w5
@@bgm_start bgm\storm.mid;
神社のいちばんおくにある、宝玉の間。@@cr
十の宝玉が、しずかに光っています。@@cp
@@fgc 2;0;fg\glow.png;
@@fdr 2;40;60;120;0;0;160;0;2;
@@fgc 3;0;fg\glow.png;
@@fdr 3;500;60;120;45;0;160;0;2;
@@lc_fc chr\boss_angry.png;220;40;
@@cw_fc 3;
@@char_anime_fc chr\boss_stomp;12;
@@w7
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「来たな、クイル！　ここまでよく来たもんだ！」@@cp
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「だがな、こぶんは十六ぴき！　ぜんぶこちょこちょ@@cr
できるもんなら、やってみろ！」@@cp
@@lc_fl chr\quill_determined.png;40;100;
@@cw_fl 3;
@@fs_l
さいごの勝負だ！@@fs_m
@@fgd 2;
@@fgd 3;
@@bgm_stop
@@end;
)s";

}  // namespace

void write_scenes_4_to_9(DataSet& data) {
    save_script(data, "scn\\s04.txt", kScene4);
    save_script(data, "scn\\s05.txt", kScene5);
    save_script(data, "scn\\s06.txt", kScene6);
    save_script(data, "scn\\s07.txt", kScene7);
    save_script(data, "scn\\s08.txt", kScene8);
    save_script(data, "scn\\s09.txt", kScene9);
    for (int scene = 4; scene <= 9; ++scene) {
        save_name_file(data, asset_name("adv\\firstload%d", scene), asset_name("scn\\s%02d.txt", scene));
    }
}
