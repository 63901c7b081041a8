/*
 * Works out from a picture's name what it shows, as a kind with a colour, level, variant and text.
 * classifyImage() first looks for the exact name in kNamed, then tries the patterns of rules() in
 * order, and last adjusts the result by kind, with buttonWords() supplying a button's label and
 * colour. An exact entry returns at once and skips the later steps. Nothing is kept between calls
 * except the constant tables, and a name that fits neither table stays Kind::Unknown.
 */
#include "ImageKinds.h"
#include "ImageBook.h"
#include <cctype>
#include <regex>
#include <vector>

namespace desktop {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

// std::stoi throws on text that does not start with a number and on a number too large for int;
// both end in the fallback. Digits followed by other text still count, so "12ab" gives 12.
int toInt(const std::string& s, int fallback = 0) {
    if (s.empty()) return fallback;
    try {
        return std::stoi(s);
    } catch (...) {
        return fallback;
    }
}

// The dye armatures are named after their colour's word.
int dyeColour(const std::string& word) {
    // The place in this list is the colour, counted from 1: "hongse" stands third and gives 3.
    // Reordering the words would recolour the dyes, and a longer list needs the loop bound of 8
    // raised with it.
    static const char* const words[] = {"huangse", "chengse", "hongse", "lanse", "lvse", "zise", "qianlanse", "fense"};
    for (int i = 0; i < 8; ++i)
        if (word == words[i]) return i + 1;
    if (word == "daocao") return 10;  // straw: turns the gem into a levelled box
    if (word == "niunai") return 11;  // milk: turns the gem into a line beam
    return 0;
}

// Pictures whose name says nothing a rule could read.
struct Named {
    // The full path with its extension, compared exactly and with case, after a "_hui" ending has
    // been taken off.
    const char* name;
    Kind kind;
    const char* text;
    // What the number selects depends on the kind. There is no field for the variant or level, so
    // classifyImage() derives the variant and leaves the level at -1.
    int colour;
};
// This table is searched before the rules, so an entry here overrides a pattern that would also
// fit: "game/game_tool_bg.png" is a Bar, though the last rule would make it a Panel because of the
// "bg" in its name.
const Named kNamed[] = {
    {"ani/index logo_exp/logo_exp.png", Kind::Word, "Zaffrimoke", 1},
    {"ani/index_chuan_exp/index_chuan_exp.png", Kind::Ship, "", 0},
    {"loading_txt.png", Kind::Word, "Loading...", 0},
    {"loading_top.png", Kind::Bar, "", 1},    // the loading bar's fill
    {"loading_under.png", Kind::Plate, "", 0},
    {"loading.png", Kind::Spark, "", 0},      // the video's spinner
    {"jumpscene/kulou.png", Kind::Disc, "", 0},
    {"grade/bai.png", Kind::White, "", 0},
    {"grade/fang.png", Kind::White, "", 0},
    {"grade/circle3.png", Kind::Disc, "", 1},
    {"game/heibg.png", Kind::Shade, "", 0},
    {"game/bluebg.png", Kind::Shade, "", 1},
    {"game/game_top.png", Kind::Bar, "", 0},
    {"game/game_tool_bg.png", Kind::Bar, "", 0},
    {"game/movebg.png", Kind::Plate, "MOVES", 0},
    {"game/lvbg.png", Kind::Plate, "", 0},
    {"game/lbbg.png", Kind::Plate, "", 0},
    {"game/boxbg.png", Kind::Panel, "", 0},
    {"game/5moves.png", Kind::Word, "5 moves left!", 0},
    {"game/add5fly.png", Kind::Word, "+5 moves", 0},
    {"game/step_1.png", Kind::Goods, "+1", 11},
    {"game/pk1_turn.png", Kind::Word, "Your turn", 0},
    {"game/pk2_turn.png", Kind::Word, "Rival's turn", 0},
    {"level/top_tiao_1.png", Kind::Plate, "", 0},  // the lives bar
    {"level/top_tiao_2.png", Kind::Plate, "", 0},
    {"level/new_tip.png", Kind::Word, "New!", 0},
    {"level/btn_setting.png", Kind::IconButton, "\u2699", 0},
    {"level/add.png", Kind::IconButton, "+", 1},
    {"ui/play/add.png", Kind::IconButton, "+", 1},
    {"ui/play/blue.png", Kind::Plate, "", 0},
    {"ui/play/gouqi.png", Kind::Check, "", 0},
    {"ui/setting/btn_music.png", Kind::IconButton, "\u266b", 0},
    {"ui/setting/btn_music_x.png", Kind::IconButton, "\u266b", 2},
    {"ui/setting/btn_sound.png", Kind::IconButton, "speaker", 0},
    {"ui/setting/btn_sound_x.png", Kind::IconButton, "speaker", 2},
    {"ui/setting/btn_quit.png", Kind::IconButton, "\u2716", 3},
    {"facebook/facebook.png", Kind::Button, "Log in", 1},
    {"facebook/logout.png", Kind::Button, "Log out", 1},
    {"facebook/icon1.png", Kind::IconButton, "f", 4},
    {"facebook/fb_invate_frame.png", Kind::Plate, "", 0},
    {"ui/spin/title.png", Kind::Word, "Lucky Wheel", 0},
    {"ui/spin/zhuanpan.png", Kind::Wheel, "", 0},
    {"ui/spin/zhizhen.png", Kind::Pointer, "", 0},
    {"ui/spin/liangub.png", Kind::Glow, "", 3},
    {"ui/spin/coin_bg.png", Kind::Plate, "", 0},
    {"ui/spin/star_piao.png", Kind::Button, "Spin", 0},  // a spin for a ticket
    {"ui/spin/start_piao_1.png", Kind::Button, "Spin", 0},
    {"ui/spin/start_piao_2.png", Kind::Button, "Spin", 0},
    {"ui/life/title.png", Kind::Word, "Lives", 0},
    {"ui/life/hearts.png", Kind::Word, "\u2665\u2665\u2665\u2665\u2665", 2},
    {"ui/life/refullfree.png", Kind::Button, "Free refill", 0},
    {"ui/daily/day_claim.png", Kind::Button, "Claim", 0},
    {"ui/card/hand.png", Kind::Hand, "", 0},
    {"ui/freegold/coins.png", Kind::Goods, "", 7},
    {"ui/sale/pack.png", Kind::GiftOpen, "", 1},
    {"ui/remove_ad/offer.png", Kind::Word, "No more ads", 0},
    {"ui/fuhuo/chuangzhang.png", Kind::Avatar, "", 1},
    {"ui/fuhuo/WinaDiscountzi.png", Kind::Word, "Discount!", 0},
    {"ui/fuhuo/jia5.png", Kind::Word, "+5", 0},
    {"ui/fuhuo/jia22.png", Kind::Word, "+5", 0},
    {"free gif/zuanshi22.png", Kind::Goods, "", 7},
    {"bonus/zuanshi50.png", Kind::Goods, "", 7},
    {"bonus/zuanshi2.png", Kind::Goods, "", 7},
    {"bonus/jiandao1.png", Kind::Goods, "", 4},
    {"bonus/yanhua.png", Kind::Goods, "", 5},
    {"bonus/btnget.png", Kind::Button, "Get", 0},
    {"bonus/btngo.png", Kind::Button, "Go", 0},
    {"daoju/jintiao.png", Kind::Coin, "", 0},
    {"daoju/daojubg.png", Kind::Glow, "", 0},
    {"daoju/font_gold.png", Kind::White, "", 0},
    {"daoju/font_shu.png", Kind::White, "", 0},
    {"tree/greensward.png", Kind::Bar, "", 2},
    {"tree/tree_body.png", Kind::Panel, "", 2},
    {"tree/leaf.png", Kind::Glow, "", 2},
    {"tree/huanye.png", Kind::Spark, "", 5},
    {"streak.png", Kind::Glow, "", 0},
    {"box/box_zha.png", Kind::Crack, "", 0},
    {"box/box_cai.png", Kind::ColourBomb, "", 0},
    {"box/tiao.png", Kind::Beam, "", 0},
    {"box/ball.png", Kind::Ball, "", 0},
    {"box/kala.png", Kind::Carrot, "", 0},
    {"box/milk.png", Kind::Milk, "", 0},
    {"box/milk_ball.png", Kind::MilkBall, "", 0},
    {"box/popcorn.png", Kind::Popcorn, "", 0},
    {"box/bigobs_0.png", Kind::BigObstacle, "", 0},
    {"box/jelly_1.png", Kind::Jelly, "", 0},
    {"box/box_coin.png", Kind::Coin, "", 0},
    {"box/sugar_box.png", Kind::SugarBox, "", 0},
    {"box/sugar_bg.png", Kind::SugarFloor, "", 0},
    {"box/sugar_target.png", Kind::SugaredGem, "", 0},
    {"box/fangtang1.png", Kind::SugarCube, "", 0},
    {"box/bgdi.png", Kind::Cell, "", 0},
    {"box/bgfen.png", Kind::Cell, "", 1},
    {"box/aocao.png", Kind::Hollow, "", 0},
    {"box/move_bg.png", Kind::Conveyor, "", 0},
    {"box/double_bg.png", Kind::DoubleTile, "", 0},
    {"box/double_zhuan.png", Kind::Glow, "", 3},
    {"box/double_x2.png", Kind::Word, "x2", 0},
    {"box/obstacle_21.png", Kind::Glow, "", 0},  // the donut's glint
    {"csb/ad/ad_6.png", Kind::Card, "", 0},
    {"ui/shop/ding.png", Kind::Bar, "", 0},
    {"ui/shop/xiabuding.png", Kind::Bar, "", 0},
    {"ui/lose/loseretrywith.png", Kind::Button, "", 2},  // its title comes from the layout
    // the test console: plain buttons, fields and a close button under the layout's own texts
    {"automatic/button.png", Kind::Button, "", 0},
    {"automatic/field.png", Kind::Plate, "", 0},
    {"automatic/close.png", Kind::CloseButton, "", 0},
    // the pages of the stand-in skeletons in res/
    {"ani/daily_exp/skeleton.png", Kind::GiftOpen, "", 4},
    {"ani/live_exp/skeleton.png", Kind::Goods, "", 9},
    {"ani/exp_sale/skeleton.png", Kind::GiftOpen, "", 1},
    {"ani/exp_prop/skeleton.png", Kind::Goods, "", 2},
    {"ani/exp_prop_out/skeleton.png", Kind::Goods, "", 2},
    {"ani/exp_guanqiabiao/skeleton.png", Kind::Pointer, "", 1},
    {"ani/exp_pai_top/exp_pai_top.png", Kind::Glow, "", 3},
    {"ani/role4_exp/houzi.png", Kind::Avatar, "", 2},
    {"ui/vip/exp_vip_game/skeleton.png", Kind::Card, "VIP", 0},
};

// Rules on the whole name, tried in order; the first that matches decides.
struct Rule {
    // Has to cover the whole name, path and extension included, and ignores case.
    std::regex pattern;
    Kind kind;
    // Which groups give the colour and the level (0: none).
    int colourGroup, levelGroup;
};

// The patterns are compiled once, on the first call, because building a std::regex costs far more
// than looking one up. Later calls return the same table.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = [] {
        // The last two arguments are capture group numbers, not values. The crate rule passes 0
        // and 1, so "box/box102.png" gets no colour and takes level 2 from its first group.
        auto r = [](const char* p, Kind k, int colour = 0, int level = 0) {
            return Rule{std::regex(p, std::regex::icase), k, colour, level};
        };
        // Narrow patterns must stand before broad ones. "btn_close.png" fits both the CloseButton
        // and the Button rule, and "gamebg.png" both Background and Panel; in each pair the
        // earlier rule wins, so a new rule belongs above any wider one that would catch its names.
        return std::vector<Rule>{
            // pieces
            r(R"(box/box([1-8])\.png)", Kind::Gem, 1),
            r(R"(box/box9\.png)", Kind::Jam),
            r(R"(box/box10([0-9])\.png)", Kind::Crate, 0, 1),
            r(R"(box/sugar_([0-9])\.png)", Kind::SugaredGem, 1),
            r(R"(box/yingzi([0-9])\.png)", Kind::SwapShadow, 1),
            r(R"(box/box_row\.png|ani/hengshuxiao/.*)", Kind::Beam),
            r(R"(box/box_col\.png)", Kind::Beam, 0, 0),
            r(R"(ani/boom_zhadan/.*)", Kind::Bomb),
            r(R"(ani/qiu/.*)", Kind::ColourBomb),
            r(R"(box/dan([0-9])\.png)", Kind::Egg, 0, 1),
            r(R"(ani/jelly/.*)", Kind::Jelly),
            // blockers
            r(R"(box/floor_([0-9])([0-9])\.png)", Kind::Floor, 1, 2),
            r(R"(box/cage_[0-9]([0-9])\.png)", Kind::Cage, 0, 1),
            r(R"(box/paopao_([0-9])([0-9])\.png)", Kind::Bubble, 1, 2),
            r(R"(ani/paopaodiban/.*)", Kind::BubbleMaker),
            r(R"(box/obstacle_61_([0-9])\.png)", Kind::ObstacleJoin, 1),
            r(R"(box/obstacle_([0-9])([0-9])\.png)", Kind::Obstacle, 1, 2),
            r(R"(ani/obstacle_51/.*)", Kind::Obstacle, 0, 0),
            r(R"(box/(gift_box|cookie)([0-9]+)\.png)", Kind::GiftOpen, 2),
            r(R"(box/bottle_([0-9])([0-9])\.png)", Kind::Bottle, 1, 2),
            r(R"(box/sugar_bottle_([0-9])\.png)", Kind::SugarBottle, 0, 1),
            r(R"(ani/beike/.*)", Kind::PopcornMachine),
            r(R"(ani/kala/.*)", Kind::Carrot),
            r(R"(ani/pizza/.*)", Kind::BigObstacle),
            r(R"(ani/banbanji/.*)", Kind::Car),
            r(R"(ani/shikong_exp/.*)", Kind::Portal),
            r(R"(box/task_([0-9]+)\.png)", Kind::Task, 1),
            r(R"((.*/)?cell\.png)", Kind::Cell),  // the level map's cells
            r(R"(ani/guojiangcao([a-z]+)/.*)", Kind::Dye),
            // effects
            r(R"(lizi/([0-9]+)\.png)", Kind::Spark, 1),
            r(R"(lizi/.*|.*/lizi[0-9]*/.*)", Kind::Spark),
            r(R"(.*guang[^/]*\.png)", Kind::Glow),
            r(R"(wenzi/.*)", Kind::Word),
            r(R"(ani/hand/.*)", Kind::Hand),
            // the screens
            r(R"(daoju/daoju([0-9]+)\.png)", Kind::Goods, 1),
            r(R"(game/out_tool_([0-9])\.png|ui/play/out_tool([0-9])\.png)", Kind::Goods, 1),
            r(R"(ui/play/tool_select([0-9])\.png)", Kind::Goods, 1),
            r(R"(level/bt0([0-9])\.png)", Kind::LevelNode, 0, 1),
            r(R"(level/([0-9]+)\.png)", Kind::Scenery, 1),
            r(R"((.*/)?star(_[lr])?\.png)", Kind::Star),
            r(R"((.*/)?gou\.png)", Kind::Check),
            r(R"(facebook/tx_[0-9]+\.png)", Kind::Avatar),
            r(R"(facebook/share[0-9]+\.png|ani/exp_pai/.*)", Kind::Card),
            r(R"(ui/shop/(shop|zhuan)_([0-9]+)\.png)", Kind::ShopRow, 2),
            r(R"((.*/)?btn_?close[^/]*\.png)", Kind::CloseButton),
            r(R"((.*/)?btn[^/]*\.png)", Kind::Button),
            r(R"((.*/)?(home[0-9]*|gamebg[0-9]*|game_top_bg[0-9]*)\.png)", Kind::Background),
            r(R"((.*/)?([^/]*bg[^/]*|[^/]*bang|diban|[^/]*frame|[^/]*area)\.png)", Kind::Panel),
        };
    }();
    return table;
}

// "btn_open_all" -> "Open all"; a price keeps its number.
void buttonWords(const std::string& name, ImageKind& k) {
    // The label is read from the bare name in lower case, without folder or extension, so the
    // folder a button lies in has no influence on it.
    std::string s = lower(ImageBook::shortName(name));
    // The longer head comes first. With "btn" first, "btn_ok" would leave "_ok", which starts with
    // none of the words below.
    for (const char* head : {"btn_", "btn"})
        if (s.rfind(head, 0) == 0) {
            s = s.substr(std::string(head).size());
            break;
        }
    // Matches digits with an optional "ze_" before and an optional "_" and number after. Only the
    // middle group becomes the label: "btn_ze_499_2" shows "499". This comes before the word list,
    // which has no entry starting with a digit.
    static const std::regex price(R"((ze_)?([0-9]+)(_[0-9]+)?)");
    std::smatch m;
    if (std::regex_match(s, m, price)) {
        k.text = m[2];
        k.colour = 2;  // a price: the coin look
        return;
    }
    struct Word {
        const char* head;
        const char* text;
        int colour;  // 0 green, 1 blue, 2 orange (coins), 3 purple (a video), 4 red
    };
    // Entries are compared as prefixes and the first hit wins, so "flip_free" has to stay above
    // "flip"; the other way round a free flip would be labelled "Flip" in the coin colour.
    static const Word words[] = {
        {"play", "Play", 0},     {"video", "Watch", 3},  {"watch", "Watch", 3},    {"ok", "OK", 0},
        {"claim", "Claim", 0},   {"share", "Share", 1},  {"refill", "Refill", 2},  {"more", "More", 1},
        {"go", "Go", 0},         {"get", "Get", 0},      {"quit", "Quit", 4},      {"start", "Spin", 2},
        {"free", "Free", 0},     {"open_all", "Open all", 2}, {"flip_free", "Free flip", 0},
        {"flip", "Flip", 2},
    };
    for (const Word& w : words) {
        if (s.rfind(w.head, 0) != 0) continue;
        k.text = w.text;
        k.colour = w.colour;
        // The wheel's price and the free moves are part of what the button says.
        std::string head = w.head, rest = s.substr(head.size());
        // Needs the digits directly after the word and ignores what follows them: "start100_2"
        // leaves "100_2" and gives "Spin 100", "free5" gives "Free +5". With an underscore in
        // between, as in "start_100", the label stays "Spin".
        static const std::regex number(R"(([0-9]+).*)");
        std::smatch n;
        if ((head == "start" || head == "free") && std::regex_match(rest, n, number))
            k.text = head == "free" ? "Free +" + n[1].str() : k.text + " " + n[1].str();
        return;
    }
    // No known word fits, so the name itself becomes the label: underscores turn into spaces and
    // the first letter into a capital, "buy_now" giving "Buy now". A bare "btn.png" ends up with
    // an empty label.
    std::string words2;
    bool start = true;
    for (char c : s) {
        if (c == '_') {
            words2 += ' ';
            continue;
        }
        words2 += start ? char(std::toupper((unsigned char)c)) : c;
        start = false;
    }
    k.text = words2;
    k.colour = 1;
}

} // namespace

ImageKind classifyImage(const std::string& name, std::optional<eng::Size> size) {
    ImageKind k;
    // "x_hui.png" is the greyed look of "x.png".
    static const std::string grey = "_hui.png";
    // The length test comes first because the subtraction after it is unsigned and would wrap
    // around for a shorter name.
    bool greyed = name.size() > grey.size() && name.compare(name.size() - grey.size(), grey.size(), grey) == 0;
    // Only the exact table is searched with the plain name; the rules further down see the name as
    // it came. "facebook/facebook_hui.png" is looked up as "facebook/facebook.png" and becomes the
    // greyed "Log in" button.
    const std::string plain = greyed ? name.substr(0, name.size() - grey.size()) + ".png" : name;
    for (const Named& n : kNamed) {
        if (plain != n.name) continue;
        k.kind = n.kind;
        k.text = n.text;
        k.colour = n.colour;
        if (k.kind == Kind::IconButton && k.colour == 2) k.variant = 1;  // crossed out
        // The six characters compared are "_2.png", the mark of a button's second state:
        // "ui/spin/start_piao_2.png" is the "Spin" button with variant 1.
        if (greyed || (k.kind == Kind::Button && plain.size() > 6 && plain.compare(plain.size() - 6, 6, "_2.png") == 0))
            k.variant = 1;
        return k;
    }
    for (const Rule& r : rules()) {
        std::smatch m;
        if (!std::regex_match(name, m, r.pattern)) continue;
        k.kind = r.kind;
        // Alternatives put the number in whichever group matched.
        auto group = [&](int g) {
            // Searches from group g onwards for the first one that took part in the match and
            // starts with a digit. For "ui/play/out_tool3.png" group 1 belongs to the other
            // alternative and is unmatched, so the 3 comes from group 2. A rule whose number can
            // sit in several places therefore names only the first of them.
            for (size_t i = size_t(g); g > 0 && i < m.size(); ++i)
                if (m[i].matched && !m[i].str().empty() && std::isdigit((unsigned char)m[i].str()[0]))
                    return toInt(m[i]);
            return 0;
        };
        if (r.colourGroup) k.colour = group(r.colourGroup);
        // The level is read from exactly its own group, without the search used for the colour,
        // and falls back to -1, the value for no level. "box/floor_12.png" gets colour 1 and level
        // 2.
        if (r.levelGroup) k.level = toInt(m[size_t(r.levelGroup)], -1);
        // The dye rule captures a word instead of a number and so names no colour group;
        // "ani/guojiangcaolanse/" followed by a file name yields "lanse" and colour 4.
        if (k.kind == Kind::Dye) k.colour = dyeColour(m[1]);
        break;
    }
    std::string s = lower(ImageBook::shortName(name));
    switch (k.kind) {
    case Kind::Beam:
        // Row and column beams share one kind, and only this short name tells them apart.
        if (s == "box_col") k.variant = 1;  // the column beam's picture
        break;
    case Kind::Obstacle:
        // The rule for this armature captures nothing, so its colour is set here to the 5 that
        // "box/obstacle_51.png" gets from its first digit. The level stays -1.
        if (name.find("obstacle_51") != std::string::npos && name.find("ani/") == 0) k.colour = 5;
        break;
    case Kind::Jelly:
        // The armature's picture is a nominal square below the piece's centre.
        if (name.rfind("ani/", 0) == 0) k.variant = 1;
        break;
    case Kind::Goods:
        if (s.rfind("tool_select", 0) == 0) k.variant = 2;  // chosen: a tick on it
        break;
    case Kind::ShopRow:
        if (s.rfind("zhuan", 0) == 0) k.variant = 1;  // the gem packs
        break;
    case Kind::Word:
        // The banner says its own file name, with dashes and underscores as spaces and a capital
        // first. An exclamation mark is added unless the name ends in "s": "wenzi/sweet.png" reads
        // "Sweet!", "wenzi/delicious.png" reads "Delicious".
        if (k.text.empty()) {
            std::string t = ImageBook::shortName(name);
            for (char& c : t)
                if (c == '-' || c == '_') c = ' ';
            if (!t.empty()) t[0] = char(std::toupper((unsigned char)t[0]));
            k.text = t + (t.back() == 's' ? "" : "!");
        }
        break;
    case Kind::LevelNode:
        // The digit in these names is a state, not a level, so it moves to the variant and the
        // level goes back to none: "level/bt03.png" ends with variant 3 and level -1.
        k.variant = k.level;  // 0 locked, 1 open, 2 hard, 3 the current level
        k.level = -1;
        break;
    case Kind::Button:
        buttonWords(name, k);
        if (s.size() > 2 && s.substr(s.size() - 2) == "_2") k.variant = 1;  // a second state: greyed
        break;
    case Kind::Panel:
    case Kind::Background:
        // A picture that fills the screen is the screen's background; a smaller one a panel.
        if (size && size->width >= 640 && size->height >= 1100) k.kind = Kind::Background;
        break;
    default: break;
    }
    // Runs after the switch, so the greyed look replaces a variant set there. It serves names
    // matched by a rule: "btn_play_hui.png" is a "Play" button with variant 1.
    if (s.size() > 4 && s.substr(s.size() - 4) == "_hui") k.variant = 1;  // the greyed look
    return k;
}

const char* kindName(Kind kind) {
    // Indexed by the enum's value, so the order must follow Kind exactly; a kind added in the
    // middle of the enum needs its name at the same place here, or the later names shift.
    static const char* const names[] = {
        "Unknown", "Gem", "SugaredGem", "SwapShadow", "Jam", "Crate", "Beam", "Bomb", "ColourBomb", "Floor",
        "SugarFloor", "Cage", "Bubble", "BubbleMaker", "Obstacle", "ObstacleJoin", "GiftOpen", "Bottle",
        "SugarBottle", "SugarBox", "SugarCube", "Popcorn", "PopcornMachine", "Egg", "Crack", "Jelly", "Coin",
        "Carrot", "Milk", "MilkBall", "Ball", "BigObstacle", "Car", "Portal", "Cell", "Hollow", "Conveyor", "Task",
        "DoubleTile", "Dye", "Background", "Scenery", "Panel", "Plate", "Bar", "Button", "CloseButton",
        "IconButton", "LevelNode", "Goods", "Star", "Check", "Glow", "White", "Spark", "Word", "Hand", "Avatar",
        "Disc", "Shade", "Wheel", "Pointer", "Ship", "Card", "ShopRow",
    };
    // A value past the end of the table gives "?" instead of reading beyond it.
    size_t i = size_t(kind);
    return i < sizeof names / sizeof names[0] ? names[i] : "?";
}

} // namespace desktop
