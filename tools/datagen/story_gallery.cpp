// The gallery's 54 entries ("adv\set\gly\g_load1" to "g_load54"), three pages of 18:
//   page 1, entries 1..18: short animated pieces (flip-books, glides, effects);
//   page 2, entries 19..36: the story scenes 0..10 and 100 replayed from their own
//           scripts, then six side stories;
//   page 3, entries 37..54: the picture album, one picture with its caption each.
// A replay ends with "end" like any scene; started from the gallery it returns there.
#include <string>

#include "story_files.h"
#include "story_scripts.h"

namespace {

// ---- page 1: animated pieces -------------------------------------------------------

const char* const kMovies[18] = {
    // 1: the morning bell.
    R"s(// 動く絵１：朝の鐘
@@lb bg\shrine_day.jpg;
@@w3
@@sound_n se\bell.ogg;
@@lc_fl chr\quill_wave0.png;-300;100;
@@cw_fl 1;
@@move_fl 250;100;5;
@@char_anime_fl chr\quill_wave;12;
@@bar_off
@@tw 3000;
@@bar_on
朝の鐘がなると、クイルの一日がはじまります。@@cp
@@w2
@@end;
)s",
    // 2: falling leaves on the forest path.
    R"s(// 動く絵２：落ち葉の小道
@@lb bg\forest.jpg;
@@w3
@@sound_n se\rustle.ogg;
@@bg_anime anime\leaf;8;3;1;
@@bar_off
@@tw 3500;
@@bar_on
森の小道に、はらはらと葉っぱがまいおちます。@@cp
@@w2
@@end;
)s",
    // 3: tickling.
    R"s(// 動く絵３：こちょこちょ
@@lb bg\shrine_day.jpg;
@@w3
@@lc_fc chr\tickle0.png;200;100;
@@cw_fc 3;
@@char_anime_fc chr\tickle;8;
@@sound_n se\giggle.ogg;
@@bar_off
@@tw 3000;
@@bar_on
こちょこちょ、こちょこちょ。まめオニは、もう大わらい！@@cp
@@w2
@@end;
)s",
    // 4: thunder at the pond.
    R"s(// 動く絵４：雨の池
@@lb bg\pond.jpg;
@@w3
@@rain_on
@@sound_l se\rain.ogg;
@@bar_off
@@tw 2000;
@@w6
@@sound_n se\thunder.ogg;
@@w7
@@sound_l se\rain.ogg;
@@tw 2000;
@@bar_on
雨の池に、かみなりがひとつ。@@cp
@@rain_off
@@sound_n se\chime.ogg;
@@w2
@@end;
)s",
    // 5: falling stars.
    R"s(// 動く絵５：流れ星
@@lb bg\sky.jpg;
@@w9
@@w3
@@star_on
@@bar_off
@@tw 6000;
@@bar_on
夜空を、流れ星がつぎつぎにすべっていきます。@@cp
@@star_off
@@w2
@@end;
)s",
    // 6: fireflies over the meadow.
    R"s(// 動く絵６：ほたるの野原
@@lb bg\meadow_night.jpg;
@@w3
@@bg_anime anime\firefly;12;-1;0;
@@bar_off
@@tw 4000;
@@bar_on
月夜の野原に、ほたるがふわり、ふわり。@@cp
@@lb bg\meadow_night.jpg;
@@w2
@@end;
)s",
    // 7: the round imp laughs.
    R"s(// 動く絵７：まめオニの大わらい
@@lb bg\hollow.jpg;
@@w3
@@lc_bl chr\mame_giggle0.png;250;100;
@@cw_bl 3;
@@char_anime_bl chr\mame_giggle;8;
@@sound_n se\giggle.ogg;
@@bar_off
@@tw 3000;
@@bar_on
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「ケケケッ、くすぐったいポン！」@@cp
@@w2
@@end;
)s",
    // 8: the tall imp laughs.
    R"s(// 動く絵８：ひょろオニの大わらい
@@lb bg\camp.jpg;
@@w3
@@lc_br chr\hyoro_giggle0.png;250;80;
@@cw_br 3;
@@char_anime_br chr\hyoro_giggle;8;
@@sound_n se\giggle.ogg;
@@bar_off
@@tw 3000;
@@bar_on
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「ひゃっひゃっ、や、やめてくれぇ！」@@cp
@@w2
@@end;
)s",
    // 9: Tokiwa sweeping.
    R"s(// 動く絵９：おそうじトキワさま
@@lb bg\shrine_day.jpg;
@@w3
@@lc_bc chr\toki_sweep0.png;250;100;
@@cw_bc 3;
@@char_anime_bc chr\toki_sweep;14;
@@sound_n se\rustle.ogg;
@@bar_off
@@tw 3500;
@@bar_on
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「さっさ、さっさ。神社はいつもきれいにな」@@cp
@@w2
@@end;
)s",
    // 10: the boss stamps his feet.
    R"s(// 動く絵１０：おやぶんのじだんだ
@@lb bg\orb_hall.jpg;
@@w3
@@lc_fc chr\boss_stomp0.png;220;40;
@@cw_fc 3;
@@char_anime_fc chr\boss_stomp;10;
@@sound_n se\stomp.ogg;
@@w7
@@bar_off
@@tw 1000;
@@sound_n se\stomp.ogg;
@@w7
@@tw 1000;
@@bar_on
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「むきーっ！　くやしいーっ！」@@cp
@@w2
@@end;
)s",
    // 11: the feather dance: one feather turned a little at a time, in a loop.
    R"s(// 動く絵１１：羽根のダンス
@@lb bg\meadow.jpg;
@@w3
@@fgc 5;0;fg\feather.png;
@@fgc 4;0;fg\glow.png;
@@fdr 4;260;150;120;0;0;120;0;2;
@@ds data20=0;
@@ds data21=200;
@@bar_off
@@*m11turn;
@@fdr 5;data21;200;150;data20;0;255;0;1;
@@ds data20=data20+15;
@@ds data21=data21+6;
@@tw 60;
@@if data20<=360{
@@go m11turn;
@@}
@@bar_on
羽根がくるりとまわって、こちょこちょの準備はばっちり。@@cp
@@fgd 5;
@@fgd 4;
@@w2
@@end;
)s",
    // 12: the orbs shine.
    R"s(// 動く絵１２：宝玉のかがやき
@@lb bg\orb_hall.jpg;
@@w8
@@w3
@@fgc 0;0;fg\glow.png;
@@fdr 0;272;60;200;0;0;255;0;2;
@@fgc 7;0;fg\orb.png;
@@fdr 7;360;190;150;0;0;255;0;1;
@@sound_n se\chime.ogg;
@@w6
@@fgc 8;0;fg\sparkle.png;
@@fdr 8;300;160;100;30;0;255;1;2;
@@fgc 9;0;fg\sparkle.png;
@@fdr 9;440;230;140;0;0;255;0;2;
@@bar_off
@@tw 3000;
@@bar_on
十の宝玉は、森のいのちの光です。@@cp
@@fgd 0;
@@fgd 7;
@@fgd 8;
@@fgd 9;
@@w2
@@end;
)s",
    // 13: blinds from place to place.
    R"s(// 動く絵１３：森めぐり
@@lb bg\shrine_day.jpg;
@@w3
@@bar_off
@@tw 1200;
@@w4
@@lb bg\forest.jpg;
@@w5
@@tw 1200;
@@w4
@@lb bg\pond.jpg;
@@w5
@@tw 1200;
@@w4
@@lb bg\cedar.jpg;
@@w5
@@tw 1200;
@@bar_on
神社から、小道、池、大杉へ。森はとても広いのです。@@cp
@@w2
@@end;
)s",
    // 14: the moon and a passing cloud.
    R"s(// 動く絵１４：月とくも
@@lb bg\sky.jpg;
@@w3
@@fgc 1;0;fg\moon.png;
@@fdr 1;320;80;100;0;0;0;1;0;
@@fgc 2;0;fg\shadow.png;
@@ds data22=600;
@@bar_off
@@*m14drift;
@@fdr 2;data22;60;100;0;0;255;1;3;
@@ds data22=data22-10;
@@tw 40;
@@if data22> 0{
@@go m14drift;
@@}
@@bar_on
くもが月の前を、ゆっくりと通りすぎていきました。@@cp
@@fgd 1;
@@fgd 2;
@@w2
@@end;
)s",
    // 15: the imps' parade.
    R"s(// 動く絵１５：小鬼の行進
@@lb bg\meadow.jpg;
@@w3
@@bgm_start bgm\imps.mid;
@@lc_bl chr\mame_grin.png;-320;100;
@@lc_br chr\hyoro_grin.png;-520;80;
@@cw_bl 1;
@@cw_br 1;
@@move_bl 820;100;3;
@@move_br 820;80;3;
@@bar_off
@@tw 4500;
@@bar_on
小鬼たちが、ぞろぞろと野原を行進していきます。@@cp
@@bgm_stop
@@w2
@@end;
)s",
    // 16: a memory.
    R"s(// 動く絵１６：思い出
@@l_face bar\parts01.png;
@@lb bg\memory.jpg;
@@w9
@@w3
@@bgm_start bgm\night.mid;
@@fs_s
（むかしむかし、小さなトキワと、迷子の小鬼がいました）@@fs_s
（ふたりは星を見ながら、ずっと笑っていました）@@cp
@@bgm_stop
@@w2
@@l_face bar\parts00.png;
@@end;
)s",
    // 17: a night of lanterns.
    R"s(// 動く絵１７：ちょうちんの夜
@@lb bg\festival.jpg;
@@w3
@@bgm_start bgm\festival.mid;
@@fgc 5;0;fg\lantern.png;
@@fdr 5;60;40;100;0;0;255;1;1;
@@fgc 6;0;fg\lantern.png;
@@fdr 6;660;60;100;10;0;255;0;1;
@@fgc 3;0;fg\glow.png;
@@fdr 3;0;0;100;0;0;140;1;2;
@@star_on
@@bar_off
@@tw 4000;
@@bar_on
ちょうちんの明かりの下で、森のお祭りはつづきます。@@cp
@@star_off
@@fgd 5;
@@fgd 6;
@@fgd 3;
@@bgm_stop
@@w2
@@end;
)s",
    // 18: the end.
    R"s(// 動く絵１８：おしまい
@@lb bg\meadow.jpg;
@@w5
@@bgm_start bgm\forest.mid;
@@ts 4;
@@fc 255;240;160;
クイロンドラ　～森の宝玉と小鬼たち～@@cp
@@fc 255;255;255;
@@fs_s
お話・絵・音・プログラム：クイロンドラ制作室@@fs_s
あそんでくれて、ありがとう！@@cp
@@ts 0;
@@bgm_stop
@@w2
@@end;
)s",
};

// ---- page 2: side stories (entries 31..36) ------------------------------------------

const char* const kSideStories[6] = {
    // 31: Tokiwa's tea time.
    R"s(// おまけ１：トキワさまのお茶の時間
@@lb bg\shrine_day.jpg;
@@w3
@@bgm_start bgm\forest.mid;
@@lc_fr chr\toki_smile.png;470;100;
@@lc_fl chr\quill_happy.png;40;100;
@@cw_fr 3;
@@cw_fl 3;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「さあ、お茶がはいったぞ。どんぐりのおまんじゅうもある」@@cp
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「わーい！　いただきまーす！」@@cp
@@sound_n se\rustle.ogg;
@@lc_bl chr\mame_grin.png;260;100;
@@cw_bl 5;
しげみのかげから、小さな目がのぞいています。@@cp
@@or_fr chr\toki_normal.png;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「ふふ、そこの小鬼や。おまえさんも、おいで」@@cp
@@cw_bl 1;
@@or_bl chr\mame_laugh.png;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「……い、いいのかポン？　やったポン！」@@cp
@@bgm_stop
@@end;
)s",
    // 32: the round imp's diary.
    R"s(// おまけ２：まめオニの日記
@@lb bg\hollow.jpg;
@@w3
@@l_face bar\parts01.png;
@@fgc 6;0;fg\letter.png;
@@fdr 6;280;120;100;0;0;255;1;1;
@@fs_s
（きょうは、神社で宝玉を見た。きらきらで、とてもきれい）@@fs_s
（葉っぱのぼうしの子に、こちょこちょされた。くすぐったい）@@fs_s
（でも、ちょっとだけ、楽しかった。あしたも行こうかな）@@cp
@@fgd 6;
@@l_face bar\parts00.png;
@@lc_fc chr\mame_laugh.png;250;100;
@@cw_fc 3;
@@fc 210;170;255;【まめオニ】@@fc 255;255;255;
「ケケッ、日記を読んだらダメだポン！」@@cp
@@end;
)s",
    // 33: the tall imp finds shelter.
    R"s(// おまけ３：ひょろオニの雨やどり
@@lb bg\pond.jpg;
@@w3
@@rain_on
@@sound_l se\rain.ogg;
@@lc_br chr\hyoro_sad.png;470;80;
@@cw_br 3;
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「オイラ、しっぽがぬれるのが、いちばんきらいなんだぁ」@@cp
@@lc_fl chr\quill_normal.png;40;100;
@@cw_fl 3;
@@fc 150;255;150;【クイル】@@fc 255;255;255;
「こっちの大きな木の下なら、ぬれないよ」@@cp
@@move_br 300;80;4;
@@or_br chr\hyoro_grin.png;
@@fc 255;180;100;【ひょろオニ】@@fc 255;255;255;
「……へへっ。おまえ、ほんとにおかしなやつだなぁ」@@cp
@@rain_off
@@sound_n se\chime.ogg;
@@end;
)s",
    // 34: the boss's secret.
    R"s(// おまけ４：おやぶんのひみつ
@@lb bg\camp.jpg;
@@w3
@@lc_fc chr\boss_grin.png;220;40;
@@cw_fc 3;
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「いいか、こぶんども。これはオレさまのひみつだ」@@cp
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「オレさまは……@@pl　わきの下が、いちばんくすぐったい」@@cp
@@char_anime_fc chr\boss_stomp;10;
@@sound_n se\stomp.ogg;
@@w7
@@fc 255;120;120;【おやぶん】@@fc 255;255;255;
「だれにも言うなよ！　ぜったいだぞ！」@@cp
@@end;
)s",
    // 35: Quill's training, a little quiz counted in data 30.
    R"s(// おまけ５：クイルのとっくん
@@lb bg\cedar.jpg;
@@w3
@@ds data30=0;
@@lc_fr chr\toki_normal.png;470;100;
@@lc_fl chr\quill_determined.png;40;100;
@@cw_fr 3;
@@cw_fl 3;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「とっくんじゃ。小鬼には、どこから近づく？」
@@mn 前から,q1bad; うしろから,q1good;;
@@*q1good;
@@ds data30=data30+1;
@@*q1bad;
@@cp
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「では、小鬼につかまったら、どうする？」
@@mn Ｚキーでルーレットを止める,q2good; あきらめてねる,q2bad;;
@@*q2good;
@@ds data30=data30+1;
@@*q2bad;
@@cp
@@if data30==2{
@@or_fr chr\toki_smile.png;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「ぜんぶ正かい！　りっぱな森の守り手じゃ」@@cp
@@}
@@if data30<=1{
@@or_fl chr\quill_worried.png;
@@fc 255;200;140;【トキワ】@@fc 255;255;255;
「ふむ、もう少しとっくんが入用じゃな」@@cp
@@}
@@ds data31=data30;
@@end;
)s",
    // 36: the song of the forest.
    R"s(// おまけ６：森のうた
@@lb bg\meadow.jpg;
@@w3
@@bgm_start bgm\festival.mid;
@@lc_fl chr\quill_wave0.png;40;100;
@@lc_bl chr\mame_grin.png;300;100;
@@lc_br chr\hyoro_grin.png;520;80;
@@cw_fl 1;
@@cw_bl 1;
@@cw_br 1;
@@char_anime_fl chr\quill_wave;10;
@@fc 180;230;255;
♪　森のおくには　光る玉　♪@@cr
♪　小鬼もいっしょに　わらいましょ　♪@@cp
@@fc 255;255;255;
みんなの歌声が、森じゅうにひびきました。@@cp
@@bgm_stop
@@end;
)s",
};

// ---- page 3: the picture album (entries 37..54) -------------------------------------

struct AlbumPicture {
    const char* background;  // asset name below "adv\"
    // Raw script lines, each ending in "\n", which album_script pastes in unchanged. An empty
    // string adds nothing.
    const char* loads;       // slot pictures loaded before the fade-in (may be empty)
    const char* shows;       // and shown after it
    const char* caption;     // UTF-8, one line
};

// The first 14 entries show a background alone. The last 4 also load characters with lc_ lines and
// show them with cw_ lines. Index i becomes album number i + 1 and gallery entry 37 + i.
const AlbumPicture kAlbum[18] = {
    {"bg\\shrine_day.jpg", "", "", "森のおくの神社。十の宝玉がまつられています。"},
    {"bg\\shrine_night.jpg", "", "", "夜の神社。流れ星がよく見えます。"},
    {"bg\\forest.jpg", "", "", "森の小道。木のかげは、かくれんぼにぴったり。"},
    {"bg\\pond.jpg", "", "", "大きな池。水の中なら、小鬼につかまりません。"},
    {"bg\\pond_mist.jpg", "", "", "霧の池。水たまりの迷路です。"},
    {"bg\\hollow.jpg", "", "", "きのこの谷。小鬼たちのかくれがです。"},
    {"bg\\cedar.jpg", "", "", "森でいちばん古い大杉。"},
    {"bg\\meadow.jpg", "", "", "お日さまの野原。"},
    {"bg\\meadow_night.jpg", "", "", "月夜の野原。ほたるが飛んでいます。"},
    {"bg\\camp.jpg", "", "", "夕焼けの野営地。小鬼たちのうたげの場所。"},
    {"bg\\orb_hall.jpg", "", "", "宝玉の間。神社のいちばんおく。"},
    {"bg\\festival.jpg", "", "", "森のお祭り。ちょうちんがきれいです。"},
    {"bg\\memory.jpg", "", "", "トキワさまの思い出の夜。"},
    {"bg\\sky.jpg", "", "", "星いっぱいの夜空。"},
    {"bg\\shrine_day.jpg", "@@lc_fl chr\\quill_happy.png;40;100;\n@@lc_fr chr\\toki_smile.png;470;100;\n",
     "@@cw_fl 3;\n@@cw_fr 3;\n", "クイルとトキワさま。"},
    {"bg\\hollow.jpg", "@@lc_bl chr\\mame_grin.png;60;100;\n@@lc_br chr\\hyoro_grin.png;420;80;\n",
     "@@cw_bl 3;\n@@cw_br 3;\n", "まめオニと、ひょろオニ。"},
    {"bg\\orb_hall.jpg", "@@lc_fc chr\\boss_grin.png;220;40;\n", "@@cw_fc 3;\n", "小鬼のおやぶん。"},
    {"bg\\festival.jpg",
     "@@lc_fl chr\\quill_laugh.png;20;100;\n@@lc_fc chr\\boss_laugh.png;220;40;\n"
     "@@lc_bl chr\\mame_laugh.png;400;110;\n@@lc_br chr\\hyoro_grin.png;540;80;\n",
     "@@cw_fl 1;\n@@cw_fc 1;\n@@cw_bl 1;\n@@cw_br 1;\n", "みんなでお祭り！"},
};

// Builds a script in UTF-8 with "\n" line ends, the form save_script expects. For example, number
// 14 with "bg\\sky.jpg" and empty loads and shows gives: the header comment, @@bar_off, "@@lb
// bg\sky.jpg;", @@w3, "@@tw 2500;", @@bar_on, the caption followed by @@cp, then @@w2 and
// "@@end;".
std::string album_script(int number, const AlbumPicture& picture) {
    std::string text = "// アルバム" + std::to_string(number) + "\n";
    text += "@@bar_off\n@@lb ";
    text += picture.background;
    text += ";\n";
    // The loads go between the background and the @@w3 line, and the shows go after it. This split
    // puts characters on screen only after the background is in place.
    text += picture.loads;
    text += "@@w3\n";
    text += picture.shows;
    text += "@@tw 2500;\n@@bar_on\n";
    // The caption is written as a single text line. A newline inside it would split it, and a
    // character with no Shift-JIS code makes save_script fail.
    text += picture.caption;
    text += "@@cp\n@@w2\n@@end;\n";
    return text;
}

}  // namespace

// Four loops fill the name files g_load1 to g_load54 with no gaps: 18 animated pieces, 12 replays,
// 6 side stories and 18 album pictures. Script names are relative to "adv", because save_script
// adds the "adv\" prefix. The name file holds that same relative name: for i = 0, the script goes
// to adv\gly\mov01.txt and adv\set\gly\g_load1 contains "gly\mov01.txt".
void write_gallery_scripts(DataSet& data) {
    for (int i = 0; i < 18; ++i) {
        // asset_name fills in the number, and "%02d" gives mov01 to mov18.
        const std::string name = asset_name("gly\\mov%02d.txt", i + 1);
        save_script(data, name, kMovies[i]);
        save_name_file(data, asset_name("adv\\set\\gly\\g_load%d", i + 1), name);
    }
    // Entries 19..30 replay the story scenes 0..10 and 100 from their own scripts.
    static const char* const kReplays[12] = {"scn\\s00a.txt", "scn\\s01.txt", "scn\\s02.txt",  "scn\\s03.txt",
                                             "scn\\s04.txt",  "scn\\s05.txt", "scn\\s06.txt",  "scn\\s07.txt",
                                             "scn\\s08.txt",  "scn\\s09.txt", "scn\\s10a.txt", "scn\\s100.txt"};
    // Only name files are written here; the scene scripts they point to are written by the
    // write_scenes_ functions. Entry 19 + i gives, for example, entry 29 for s10a and entry 30 for
    // s100.
    for (int i = 0; i < 12; ++i) {
        save_name_file(data, asset_name("adv\\set\\gly\\g_load%d", 19 + i), kReplays[i]);
    }
    // The side stories become side01 to side06 and take entries 31 to 36.
    for (int i = 0; i < 6; ++i) {
        const std::string name = asset_name("gly\\side%02d.txt", i + 1);
        save_script(data, name, kSideStories[i]);
        save_name_file(data, asset_name("adv\\set\\gly\\g_load%d", 31 + i), name);
    }
    for (int i = 0; i < 18; ++i) {
        const std::string name = asset_name("gly\\pic%02d.txt", i + 1);
        // album_script returns a temporary string. Its c_str stays valid until the end of the full
        // expression, which covers the whole save_script call.
        save_script(data, name, album_script(i + 1, kAlbum[i]).c_str());
        // Entry 37 + i runs from 37 to 54, with i = 17 giving the last one.
        save_name_file(data, asset_name("adv\\set\\gly\\g_load%d", 37 + i), name);
    }
}

// Writes the scene scripts first and the gallery after them. The gallery's replay entries name the
// scene scripts written by the earlier calls.
void write_story_scripts(DataSet& data) {
    write_scenes_0_to_3(data);
    write_scenes_4_to_9(data);
    write_scenes_10_and_100(data);
    write_gallery_scripts(data);
}
