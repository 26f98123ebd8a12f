// Scenes 0 to 3: the prologue at the shrine and the stories before stages 1, 2 and 3.
//
// House style of the scripts: a page holds at most two lines of normal text and ends
// with "cp" (or with a size change); a speaker's name comes first in its own colour;
// characters stand at x 40 (left), 250 (middle) and 470 (right), y 100, the imp boss
// at (220, 40); every scene fades its music out before it ends, so that the stage
// music starts alone.
#include "story_files.h"
#include "story_scripts.h"

namespace {

// Scene 0, first half: morning at the shrine; Quill, Tokiwa and the ten orbs.
const char* const kScene0a = R"s(// 序章（前半）：朝の神社。クイルとトキワさま、森の宝玉のこと。
@@bgm_start bgm\forest.mid;
@@lb bg\shrine_day.jpg;
@@w3
@@sound_n se\bell.ogg;
@@ts 1;
森のおくの小さな神社に、朝の鐘がひびきました。@@cr
ここには、森を守る十の宝玉がまつられています。@@cp
@@ts 0;
// クイルが左からかけてくる
@@lc_fl chr\quill_normal.png;-300;100;
@@cw_fl 1;
@@move_fl 40;100;6;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「ふわぁ……おはようございます、トキワさま！」@@cp
@@lc_bc chr\toki_normal.png;470;100;
@@cw_bc 3;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「おはよう、クイル。今日もねぼすけさんじゃのう」@@cp
@@or_fl chr\quill_happy.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「えへへ。だって、お日さまがぽかぽかなんだもん」@@cp
@@or_bc chr\toki_worried.png;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「のんびりもしておれんぞ。ゆうべ、森のはずれで@@cr
いたずら小鬼たちを見かけたんじゃ」@@cp
@@or_fl chr\quill_surprised.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「ええっ！　小鬼って、あのいたずらっ子たち？」@@cp
@@ts 2;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「小鬼たちは、きらきら光る宝玉が大好きでな。@@cr
神社まで来て、持って行ってしまうかもしれん」@@cp
@@ts 0;
@@fgc 5;0;fg\orb.png;
@@fdr 5;360;170;100;0;0;255;1;1;
宝玉がひとつでもなくなると、@@cr
森の木々は、すっかり元気をなくしてしまうのです。@@cp
@@fgd 5;
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「そんなのダメだよ！　宝玉は、ぼくが守る！」@@cp
@@or_bc chr\toki_smile.png;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「ふふ、たのもしいのう。では、守り方を教えてしんぜよう」@@cp
@@ls scn\s00b.txt;
)s";

// Scene 0, second half: the tickling lesson, and the imps arrive.
const char* const kScene0b = R"s(// 序章（後半）：こちょこちょの教え。小鬼たちがやって来る。
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「小鬼たちはな、こちょこちょにとっても弱いんじゃ」@@cp
@@or_fl chr\quill_normal.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「こちょこちょ？」
@@fgc 6;0;fg\feather.png;
@@fdr 6;300;200;120;30;0;255;0;1;
@@sound_n se\chime.ogg;
@@fs_l
こちょこちょ、こちょこちょ！@@fs_m
@@fgd 6;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「小鬼のうしろから、そうっと近づいて……@@pl
Ｚキーで、こちょこちょするんじゃ」@@cp
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「笑いのゲージがいっぱいになれば、小鬼はもう@@cr
いたずらできん。じゃが、前から近づいてはいかんぞ」@@cp
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「小鬼に見つかってつかまると、ルーレットが回る。@@cr
Ｚキーで止めて、うまく逃げるんじゃ」@@cp
@@or_fl chr\quill_happy.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「うん、わかった！　うしろから、そうっと、だね」@@cp
// 小鬼たちの登場
@@cw_bc 2;
@@sound_b se\pop.ogg;
@@w7
@@lc_fr chr\mame_grin.png;800;100;
@@lc_br chr\hyoro_grin.png;800;80;
@@cw_fr 1;
@@move_fr 470;100;8;
@@or_fl chr\quill_surprised.png;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「ケケッ！　きらきらの宝玉、いただきだポン！」@@cp
@@char_anime_fr chr\mame_giggle;12;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「で、出たなっ！」@@cp
@@cw_br 3;
@@move_br 250;80;6;
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「オイラたちと、かくれんぼしようぜぇ！」@@cp
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「クイル、たのんだぞ！　水の中なら、小鬼にはつかまらん。@@cr
うまく使うんじゃ」@@cp
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「まかせて！　いくぞーっ！」@@cp
@@bgm_stop
@@end;
)s";

// Scene 1: the forest path, the imps run, and the first choice (flag 10: 1 chase,
// 2 tell Tokiwa; data 0 counts kind deeds, data 1 brave ones).
const char* const kScene1 = R"s(// 第一話：森の小道。にげた小鬼たちと、はじめての選択。
@@lb bg\forest.jpg;
@@w5
@@bgm_start bgm\imps.mid;
@@bg_anime anime\leaf;10;-1;1;
神社の小鬼たちは、笑いころげて森の小道へにげていきました。@@cp
@@lc_fl chr\quill_happy.png;40;100;
@@cw_fl 3;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「やったぁ！　宝玉はぶじだよ！」@@cp
@@sound_n se\rustle.ogg;
@@lc_bl chr\mame_grin.png;330;100;
@@lc_br chr\hyoro_grin.png;500;80;
@@cw_bl 5;
@@cw_br 5;
しげみの向こうで、小鬼たちがひそひそ話をしています。@@cp
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「くすぐったかったポン……でも、ちょっと楽しかったポン」@@cp
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「つぎは森の小道で勝負だぜぇ！　追いつけるもんならな！」@@cp
@@cw_bl 2;
@@cw_br 2;
@@or_fl chr\quill_surprised.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「あっ、まって！　……どうしよう？」
@@mn 小鬼たちを追いかける,s1chase; 神社にもどってトキワさまに話す,s1tell;;
@@*s1chase;
@@ds flag10=1;
@@ds data1=data1+1;
@@or_fl chr\quill_determined.png;
@@cr「よーし、森のおくまで追いかけるぞ！」@@cp
小鬼たちの笑い声をたよりに、クイルは小道をかけだしました。@@cp
@@go s1join;
@@*s1tell;
@@ds flag10=2;
@@ds data0=data0+1;
@@cr「神社にもどって、トキワさまに知らせよう」@@cp
@@w4
@@lb bg\shrine_day.jpg;
@@lc_bc chr\toki_normal.png;470;100;
@@w5
@@cw_bc 3;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「あわてるでない。小鬼たちは森の小道を通って、@@cr
また神社をねらうはずじゃ。木のかげを使うんじゃぞ」@@cp
@@cw_bc 0;
@@lb bg\forest.jpg;
@@bg_anime anime\leaf;10;-1;1;
@@*s1join;
@@or_fl chr\quill_normal.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「森の小道は、木がいっぱい。かくれる場所がたくさんあるね」@@cp
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「木のかげから、そうっと近づいて……こちょこちょだ！」@@cp
@@bgm_stop
@@end;
)s";

// Scene 2: rain at the pond; a shivering imp and the second choice (data 0).
const char* const kScene2 = R"s(// 第二話：雨の池。ふるえる小鬼と、葉っぱの傘。
@@lb bg\pond.jpg;
@@w3
@@bgm_start bgm\storm.mid;
@@rain_on
@@sound_l se\rain.ogg;
森をぬけると、大きな池に出ました。@@cr
ぽつぽつと、雨がふりだします。@@cp
@@lc_fl chr\quill_normal.png;40;100;
@@cw_fl 3;
// 第一話の選択によって、ひとことが変わる
@@if flag10==1{
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「小鬼たちの足あと、この池のところで消えてる……」@@cp
@@}
@@if flag10==2{
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「トキワさまの言ったとおり、小鬼たちは池に来たんだ」@@cp
@@}
@@if flag10==0{
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「小鬼たち、この池のあたりにいるはずなんだけど……」@@cp
@@}
@@w6
@@sound_n se\thunder.ogg;
@@w7
@@or_fl chr\quill_surprised.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「わわっ、かみなり！」@@cp
@@sound_l se\rain.ogg;
@@lc_br chr\hyoro_sad.png;470;80;
@@cw_br 3;
池のほとりで、ひょろオニがひとり、ぶるぶるふるえています。@@cp
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「さ、さむいよぉ……オイラ、雨は苦手なんだぁ」@@cp
@@or_fl chr\quill_worried.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「だいじょうぶ？　……どうしようかな」
@@mn 大きな葉っぱをかしてあげる,s2leaf; そっとしておく,s2leave;;
@@*s2leaf;
@@ds data0=data0+1;
@@cr「ほら、この葉っぱを傘にしなよ」@@cp
@@fgc 7;0;fg\leaf.png;
@@fdr 7;565;75;200;350;1;255;0;1;
@@or_br chr\hyoro_grin.png;
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「あ、ありがとう……。おまえ、いいやつだなぁ」@@cp
@@fgd 7;
@@go s2join;
@@*s2leave;
@@cr「……ううん、やっぱりそっとしておこう」@@cp
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「ふ、ふんっ。べつに、さむくなんかないやい！」@@cp
@@*s2join;
@@rain_off
@@sound_n se\chime.ogg;
雨がやんで、池の水面に光がさしこみました。@@cp
@@lc_bl chr\mame_grin.png;280;100;
@@cw_bl 3;
@@char_anime_bl chr\mame_giggle;10;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「ケケッ！　でも宝玉はあきらめないポン！@@cr
池の向こうで待ってるポン！」@@cp
@@cw_bl 2;
@@cw_br 2;
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「水の中なら、小鬼はついてこられない。@@cr
池をうまく使って、回りこもう！」@@cp
@@bgm_stop
@@end;
)s";

// Scene 3: night at the shrine; falling stars, Tokiwa's memory, the imp boss.
const char* const kScene3 = R"s(// 第三話：夜の神社。流れ星、トキワさまの思い出、おやぶんの登場。
@@lb bg\shrine_night.jpg;
@@w9
@@w3
@@bgm_start bgm\night.mid;
@@star_on
夜になりました。神社の空を、流れ星がすべっていきます。@@cp
@@lc_fl chr\quill_happy.png;40;100;
@@lc_fr chr\toki_smile.png;470;100;
@@cw_fl 3;
@@cw_fr 3;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「わぁ、流れ星！　きれいだね、トキワさま」@@cp
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「ふふ……なつかしいのう。わしが小さかったころにも、@@cr
こんな夜があったんじゃ」@@fs_s
// 思い出：窓の絵を変えて、小さな文字で
@@cw_fl 2;
@@cw_fr 2;
@@l_face bar\parts01.png;
@@w2
@@star_off
@@lb bg\memory.jpg;
@@w3
（それは、ずっとむかし。トキワさまが、まだ小さかったころ）@@fs_s
（森で迷子の小鬼を見つけて、いっしょに星をながめました）@@fs_s
（小鬼はとてもうれしそうに、ずっと笑っていました）@@fs_m
@@w2
@@l_face bar\parts00.png;
@@lb bg\shrine_night.jpg;
@@star_on
@@w3
@@cw_fl 3;
@@cw_fr 3;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「小鬼たちはな、ほんとうはさびしがりやなんじゃよ」@@cp
@@or_fl chr\quill_normal.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「さびしがりや……？」@@cp
// おやぶんの登場
@@bgm_stop
@@star_off
@@w6
@@sound_n se\stomp.ogg;
@@w7
@@fgc 0;0;fg\shadow.png;
@@fdr 0;100;10;150;15;0;255;0;3;
@@lc_fc chr\boss_grin.png;220;40;
@@cw_fc 3;
@@or_fl chr\quill_surprised.png;
@@or_fr chr\toki_worried.png;
@@bgm_start bgm\imps.mid;
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「ガッハッハ！　その宝玉、オレさまがいただく！」@@cp
@@char_anime_fc chr\boss_stomp;14;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「だ、だれ！？」@@cp
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「オレさまは小鬼のおやぶん！　夜の神社は、@@cr
オレさまたちの遊び場だ！　こぶんども、かかれぇ！」@@cp
// 宝玉がクイルをはげます
@@fgc 6;0;fg\glow.png;
@@ds data10=162;
@@fdr 6;data10;32;150;0;0;200;0;2;
@@fgc 7;0;fg\orb.png;
@@fdr 7;250;120;100;0;0;255;1;1;
宝玉が、クイルをはげますように光りました。@@cp
@@bar_off
@@tw 1500;
@@bar_on
@@or_fl chr\quill_determined.png;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「みんなの宝玉は、ぜったいにわたさない！」@@cp
@@fgd 0;
@@fgd 6;
@@fgd 7;
@@bgm_stop
@@end;
)s";

}  // namespace

// Saves the scripts of the prologue and of the stories before stages 1 to 3, then writes the
// numbered first-load name files, each naming the script its scene starts from. The doubled
// backslashes are C++ escapes, so the saved names read "scn\s00a.txt" and so on. That is the same
// form the scripts use inside their own commands, such as "@@ls scn\s00b.txt;".
void write_scenes_0_to_3(DataSet& data) {
    // Scene 0 is split into two scripts. The first half ends with "@@ls scn\s00b.txt;", so the
    // name saved on the next line must match that command exactly, character for character.
    save_script(data, "scn\\s00a.txt", kScene0a);
    // The second half of scene 0 ends with "@@end;" and gets no first-load entry below. It is
    // reached only through the load command at the end of s00a.
    save_script(data, "scn\\s00b.txt", kScene0b);
    // Scene 1 stores its choice in flag 10 (1 chase, 2 tell Tokiwa) and adds one to data 1 or to
    // data 0. Scene 2 branches on flag 10 being 1, 2 or 0, and the ending reads both flag 10 and
    // data 0, so these numbers must stay the same across the scripts.
    save_script(data, "scn\\s01.txt", kScene1);
    // Scene 2 adds one more to data 0 when the leaf is lent. The ending's "data0>=2" test is met
    // only when both kind choices were made, e.g. telling Tokiwa (data 0 = 1) and lending the leaf
    // (data 0 = 2).
    save_script(data, "scn\\s02.txt", kScene2);
    // Scene 3 swaps the window picture to bar\parts01.png for the memory and back to
    // bar\parts00.png afterwards. It also sets data 10 to 162 before passing data 10 as the x of
    // free picture 6, so the script relies on "@@fdr" taking a data name in place of a number.
    save_script(data, "scn\\s03.txt", kScene3);
    // Scene 0 registers only its first half, s00a, because the second half is chained from it. The
    // numbers 0 to 3 follow the scene numbers, in the same way the ending and scene 100 use
    // firstload10 and firstload100.
    save_name_file(data, "adv\\firstload0", "scn\\s00a.txt");
    // Scenes 1 to 3 each fit in a single script, so each entry here names that script directly.
    save_name_file(data, "adv\\firstload1", "scn\\s01.txt");
    save_name_file(data, "adv\\firstload2", "scn\\s02.txt");
    save_name_file(data, "adv\\firstload3", "scn\\s03.txt");
}
