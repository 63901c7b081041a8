// The stand-in pictures: the kind read from an image's name, the pieces a
// player must tell apart, and what a frame tells the pictures of the words on them.
#include "DesktopFixture.h"
#include "desktop/FontBook.h"
#include "desktop/FramePainter.h"
#include "desktop/ImageBook.h"
#include "desktop/ImageKinds.h"
#include "desktop/StandInPainter.h"
#include "engine/ImageSizes.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include <SDL.h>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

using desktop::Kind;

namespace {

// Pictures are painted through the real drawing code and copied into plain arrays, so a test can
// hold several of them side by side and measure outline, mean colour or pixel difference after the
// SDL surfaces are gone.
class StandIns : public test::DesktopTest {
protected:
    // The picture's pixels, RGBA.
    struct Picture {
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        // Pixels lie row after row, four bytes each and without padding: in a 90 wide picture (45,
        // 45) starts at byte (45 * 90 + 45) * 4 = 16380. There is no range check, so callers must
        // stay inside w and h.
        const uint8_t* at(int x, int y) const { return &px[size_t(y * w + x) * 4]; }
        // Covered means alpha above 128, so a faint edge pixel counts as clear and 128 itself does
        // too.
        bool solid(int x, int y) const { return at(x, y)[3] > 128; }
    };
    // The surface belongs to the caller and is freed here once its bytes are copied. When nothing
    // could be drawn the result is an empty Picture of 0 by 0, on which at() must not be called.
    Picture paint(const std::string& name, int w, int h, desktop::StandInHints hints = {}) {
        SDL_Surface* s = desktop::ImageBook::drawPlaceholder(name, w, h, fonts, hints);
        Picture p;
        if (!s) return p;
        p.w = s->w;
        p.h = s->h;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            // SDL may pad a row, so the step between rows is the pitch and not w * 4. Copying row
            // by row drops the padding, which at() relies on.
            auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            p.px.insert(p.px.end(), row, row + s->w * 4);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return p;
    }
    // How many pixels of the two pictures differ in being covered.
    static int silhouetteDifference(const Picture& a, const Picture& b) {
        int n = 0;
        // The loop runs over the size of a and reads b at the same places, so both pictures must
        // be painted at one size. Colour plays no part: a red and a blue square of the same
        // outline give 0.
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) n += a.solid(x, y) != b.solid(x, y);
        return n;
    }
    // The mean colour of the covered pixels.
    static std::array<int, 3> meanColour(const Picture& p) {
        long sum[3] = {0, 0, 0}, n = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.solid(x, y)) {
                    // Clear pixels are left out, otherwise a small shape would be averaged with
                    // the empty cell around it.
                    for (int c = 0; c < 3; ++c) sum[c] += p.at(x, y)[c];
                    ++n;
                }
        // A picture with nothing covered would divide by zero below, so it counts as black.
        if (n == 0) return {0, 0, 0};
        return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
    }
    // Counts a pixel when one of its four channels, alpha included, is more than 24 apart: 100
    // against 124 is the same, 100 against 125 is not. Both pictures must have the same size.
    static int differingPixels(const Picture& a, const Picture& b) {
        int n = 0;
        for (size_t i = 0; i < a.px.size(); i += 4)
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(a.px[i + size_t(c)]) - int(b.px[i + size_t(c)])) > 24) {
                    ++n;
                    // One channel is enough; going on would count the same pixel up to four times.
                    break;
                }
        return n;
    }
    desktop::FontBook fonts;
};

// The table pins how digits in a name are split. One digit after box is a gem's colour, while
// box103 is a crate of level 3; floor_52 gives colour 5 and level 2, but cage_12 only level 2 with
// colour 0. A level of -1 means the picture has none.
TEST_F(StandIns, AKindIsReadFromTheImagesName) {
    struct Case {
        const char* name;
        Kind kind;
        int colour, level;
    } cases[] = {
        {"box/box3.png", Kind::Gem, 3, -1},
        {"box/box9.png", Kind::Jam, 0, -1},
        {"box/box103.png", Kind::Crate, 0, 3},
        {"box/sugar_5.png", Kind::SugaredGem, 5, -1},
        {"ani/hengshuxiao/hengshuxiao.png", Kind::Beam, 0, -1},
        {"ani/boom_zhadan/boom.png", Kind::Bomb, 0, -1},
        {"ani/qiu/qiu.png", Kind::ColourBomb, 0, -1},
        {"box/floor_52.png", Kind::Floor, 5, 2},
        {"box/cage_12.png", Kind::Cage, 0, 2},
        {"box/paopao_23.png", Kind::Bubble, 2, 3},
        {"box/obstacle_23.png", Kind::Obstacle, 2, 3},
        {"box/obstacle_61_1.png", Kind::ObstacleJoin, 1, -1},
        {"box/bottle_93.png", Kind::Bottle, 9, 3},
        {"box/dan2.png", Kind::Egg, 0, 2},
        {"ani/pizza/pizza.png", Kind::BigObstacle, 0, -1},
        {"ani/guojiangcaolanse/guojiangcaolanse0.png", Kind::Dye, 4, -1},
        {"map/cell.png", Kind::Cell, 0, -1},
        {"game/gamebg2.png", Kind::Background, 0, -1},
        {"ui/play/btn_play.png", Kind::Button, 0, -1},
        {"ui/shop/btn_close.png", Kind::CloseButton, 0, -1},
        {"daoju/daoju9.png", Kind::Goods, 9, -1},
        {"level/bt00.png", Kind::LevelNode, 0, -1},
        {"bonus/yanhua_hui.png", Kind::Goods, 5, -1},
        {"ui/never/heard_of.png", Kind::Unknown, 0, -1},
    };
    // Names are classified here without a size, so each row has to be decided by the name alone.
    for (auto& c : cases) {
        desktop::ImageKind k = desktop::classifyImage(c.name);
        EXPECT_EQ(k.kind, c.kind) << c.name << " is " << desktop::kindName(k.kind);
        EXPECT_EQ(k.colour, c.colour) << c.name;
        EXPECT_EQ(k.level, c.level) << c.name;
    }
    // A beam's picture knows its direction; a greyed picture its look.
    EXPECT_EQ(desktop::classifyImage("box/box_col.png").variant, 1);
    EXPECT_EQ(desktop::classifyImage("bonus/yanhua_hui.png").variant, 1);
    // Buttons say what they do; a price is its number.
    EXPECT_EQ(desktop::classifyImage("ui/fuhuo/btn_45_15.png").text, "45");
    // The digit of btn_free5 becomes part of the words with a plus sign, whereas the 15 at the end
    // of btn_45_15 is left out.
    EXPECT_EQ(desktop::classifyImage("ui/fuhuo/btn_free5.png").text, "Free +5");
    EXPECT_EQ(desktop::classifyImage("ui/card/btn_open_all.png").text, "Open all");
    // A picture of the panel family is the screen's background when it fills the screen.
    EXPECT_EQ(desktop::classifyImage("ui/shop/bg.png", eng::Size(720, 1280)).kind, Kind::Background);
    // Both files are called bg.png, so the size decides: 720 by 1280 covers the whole design
    // space, 600 by 720 does not.
    EXPECT_EQ(desktop::classifyImage("ui/life/bg.png", eng::Size(600, 720)).kind, Kind::Panel);
}

TEST_F(StandIns, EveryPieceAndBlockerOfTheBoardHasAKind) {
    // The printf forms of the board over the values its levels use.
    std::vector<std::string> names;
    // Both ranges include their ends, and the second defaults to 0 to 0 so that its loop runs
    // once. The floor form with 0 to 9 twice yields 100 names, from floor_00 to floor_99.
    auto add = [&](const char* form, int a0, int a1, int b0 = 0, int b1 = 0) {
        char buf[64];
        for (int a = a0; a <= a1; ++a)
            for (int b = b0; b <= b1; ++b) {
                // A form with a single %d leaves b unread, which printf allows for surplus
                // arguments. The longest name here has 22 characters, well within the buffer.
                std::snprintf(buf, sizeof buf, form, a, b);
                names.push_back(buf);
            }
    };
    add("box/box%d.png", 1, 9);
    add("box/box10%d.png", 0, 9);
    add("box/sugar_%d.png", 1, 8);
    add("box/yingzi%d.png", 1, 8);
    add("box/floor_%d%d.png", 0, 9, 0, 9);
    add("box/cage_1%d.png", 0, 9);
    add("box/paopao_%d%d.png", 1, 2, 0, 9);
    add("box/obstacle_%d%d.png", 1, 9, 0, 9);
    add("box/obstacle_61_%d.png", 0, 2);
    add("box/bottle_%d%d.png", 1, 9, 1, 4);
    add("box/sugar_bottle_%d.png", 1, 4);
    add("box/gift_box%d.png", 1, 9);
    add("box/cookie%d.png", 0, 9);
    add("box/dan%d.png", 1, 4);
    add("box/task_%d.png", 10, 49);
    for (const char* n : {"box/box_row.png", "box/box_col.png", "box/box_cai.png", "box/box_coin.png",
                          "box/jelly_1.png", "box/sugar_box.png", "box/popcorn.png", "box/kala.png", "box/milk.png",
                          "box/milk_ball.png", "box/ball.png", "box/bigobs_0.png", "box/bgdi.png", "box/aocao.png",
                          "box/move_bg.png", "box/double_bg.png", "box/sugar_bg.png", "box/fangtang1.png",
                          "box/tiao.png", "box/sugar_target.png", "game/movebg.png", "game/lvbg.png",
                          "game/boxbg.png", "game/lbbg.png", "game/game_top_bg1.png", "game/game_tool_bg.png"})
        names.push_back(n);
    // The pictures of the board's skeletons and armatures (res/ani).
    for (const char* folder : {"hengshuxiao", "boom_zhadan", "qiu", "kala", "beike", "obstacle_51", "paopaodiban",
                               "shikong_exp", "pizza", "banbanji", "jelly", "guojiangcaohongse"})
        names.push_back(std::string("ani/") + folder + "/page.png");
    // This asks only that some kind is found, not which one. A new form of name on the board
    // should be added to the lists above, or a picture without a kind goes unnoticed.
    for (const std::string& n : names)
        EXPECT_NE(desktop::classifyImage(n).kind, Kind::Unknown) << n << " would be drawn as a named box";
}

// Colour alone would not do for a player who sees colours poorly, so outline and mean colour are
// measured apart and each pair of gems must pass both.
TEST_F(StandIns, GemsDifferInShapeAsWellAsInColour) {
    std::vector<Picture> gems;
    std::vector<std::array<int, 3>> colours;
    for (int c = 1; c <= 8; ++c) {
        // The gem of colour c lands at index c - 1, which is why the messages add 1 and gems[2]
        // further down is box3.
        gems.push_back(paint("box/box" + std::to_string(c) + ".png", 90, 90));
        colours.push_back(meanColour(gems.back()));
    }
    for (int a = 0; a < 8; ++a) {
        // Starting at a + 1 compares each of the 28 pairs once and no gem with itself. The outline
        // limit 90 * 90 / 20 is 405 pixels, five per cent of the cell.
        for (int b = a + 1; b < 8; ++b) {
            // Seen in grey, two gems still differ in outline by a good share of the cell...
            EXPECT_GT(silhouetteDifference(gems[size_t(a)], gems[size_t(b)]), 90 * 90 / 20)
                << "gems " << a + 1 << " and " << b + 1;
            // ...and in colour.
            int d = 0;
            // The distance is the sum over red, green and blue: mean colours (200, 40, 40) and
            // (40, 200, 40) would be 320 apart, far over the limit of 60.
            for (int k = 0; k < 3; ++k) d += std::abs(colours[size_t(a)][size_t(k)] - colours[size_t(b)][size_t(k)]);
            EXPECT_GT(d, 60) << "gems " << a + 1 << " and " << b + 1;
        }
    }
    // A gem sits in the cell: its corners stay clear for the floor under it.
    EXPECT_FALSE(gems[2].solid(4, 4));
    // The middle must be covered as well, since an empty picture would pass the corner check.
    EXPECT_TRUE(gems[2].solid(45, 45));
}

// Most rows keep the kind and step through levels 1 to 3. The last two do the reverse, holding the
// level at 2 while the first digit changes, so a painter that ignored either digit would fail.
TEST_F(StandIns, LevelsAndKindsOfBlockersShowInTheirPictures) {
    // Each level of a blocker is a picture of its own, and so is each kind.
    const char* sets[][3] = {
        {"box/floor_21.png", "box/floor_22.png", "box/floor_23.png"},
        {"box/cage_11.png", "box/cage_12.png", "box/cage_13.png"},
        {"box/paopao_11.png", "box/paopao_12.png", "box/paopao_13.png"},
        {"box/obstacle_11.png", "box/obstacle_12.png", "box/obstacle_13.png"},
        {"box/box101.png", "box/box102.png", "box/box103.png"},
        {"box/bottle_31.png", "box/bottle_32.png", "box/bottle_33.png"},
        {"box/dan1.png", "box/dan2.png", "box/dan3.png"},
        {"box/obstacle_12.png", "box/obstacle_22.png", "box/obstacle_32.png"},
        {"box/floor_12.png", "box/floor_22.png", "box/floor_52.png"},
    };
    // Pixels are compared in colour and alpha instead of outline, because a level may show only as
    // a mark inside the same shape. Over 40 of the 6400 pixels must differ.
    for (auto& set : sets)
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                EXPECT_GT(differingPixels(paint(set[a], 80, 80), paint(set[b], 80, 80)), 40)
                    << set[a] << " and " << set[b] << " look the same";
}

TEST_F(StandIns, AButtonWritesItsWordsUnlessItsNodeWritesItsOwn) {
    Picture words = paint("ui/play/btn_play.png", 250, 100);
    // The hints are given in the order ownText, textTone. Name and size match the picture above,
    // so the words are the only thing expected to change.
    Picture plain = paint("ui/play/btn_play.png", 250, 100, {true, 0});
    EXPECT_GT(differingPixels(words, plain), 300);
    // A picture of no known kind carries its short name instead.
    Picture named = paint("ui/never/heard_of.png", 200, 100);
    // The two names differ only at the end and share size and hints, so the difference has to come
    // from the name itself.
    Picture other = paint("ui/never/heard_of_too.png", 200, 100);
    EXPECT_GT(differingPixels(named, other), 100);
}

TEST_F(StandIns, APanelTakesTheToneTheWordsOnItNeed) {
    // Adds the three mean channels, giving 0 for black and 765 for white.
    auto lightness = [](const Picture& p) {
        auto c = meanColour(p);
        return c[0] + c[1] + c[2];
    };
    // A tone of 1 stands for light words, -1 for dark ones and 2 for both on the same panel. Light
    // words need a dark panel and the other way round, so the mixed case must fall in between.
    int forLight = lightness(paint("ui/life/bg.png", 300, 400, {false, 1}));
    int forDark = lightness(paint("ui/life/bg.png", 300, 400, {false, -1}));
    int forBoth = lightness(paint("ui/life/bg.png", 300, 400, {false, 2}));
    // The margin of 150 is on the sum of three channels, about 50 for each.
    EXPECT_LT(forLight + 150, forDark);
    EXPECT_LT(forLight, forBoth);
    EXPECT_LT(forBoth, forDark);
}

// The frame's walk: what it tells the pictures of the tree.
TEST_F(StandIns, TheFrameTellsPicturesOfTheWordsOnThem) {
    // Each line gives width, height and name. The walk needs these sizes to tell which words lie
    // within which picture.
    eng::ImageSizes::instance().setManifest("300 100 t/btn_titled.png\n300 100 t/btn_plain.png\n"
                                            "400 400 t/panel.png\n100 60 t/cell.png\n");
    auto* root = eng::Scene::create();
    auto* titled = eng::Button::create("t/btn_titled.png", "t/btn_titled_down.png");
    // The title is set on the button itself, so it marks the button's pictures as having their own
    // text, the pressed one included.
    titled->setTitleText("Go");
    titled->setPosition(100, 100);
    root->addChild(titled);
    auto* plain = eng::Button::create("t/btn_plain.png");
    plain->setPosition(100, 300);
    root->addChild(plain);
    // A panel with a light title and a cell on it; the cell holds dark words.
    auto* panel = eng::Sprite::create("t/panel.png");
    panel->setPosition(360, 640);
    root->addChild(panel);
    auto* title = eng::Label::createWithTTF("Title", "x.ttf", 30);
    title->setTextColor({255, 255, 255, 255});
    // The panel reaches from 440 to 840 in height and the cell from 570 to 630, so the title at
    // 780 is on the panel but clear of the cell.
    title->setPosition(360, 780);
    root->addChild(title);
    auto* cell = eng::Sprite::create("t/cell.png");
    cell->setPosition(360, 600);
    root->addChild(cell);
    // The cell was added after the panel and lies over it, so it is the picture right beneath
    // these words. If they also counted for the panel, its tone would be mixed and not 1.
    for (const char* day : {"Day 1", "Day 2"}) {
        auto* words = eng::Label::createWithTTF(day, "x.ttf", 16);
        words->setTextColor({90, 50, 20, 255});
        words->setPosition(360, 600);
        root->addChild(words);
    }
    // Words drawn before a picture are not on it.
    auto* under = eng::Label::createWithTTF("below", "x.ttf", 30);
    under->setPosition(100, 300);
    // The order of -1 puts this label behind the plain button although it is added last and shares
    // its position, so the button's tone must stay 0.
    root->addChild(under, -1);

    auto hints = desktop::FramePainter::hints(root);
    EXPECT_TRUE(hints["t/btn_titled.png"].ownText);
    EXPECT_TRUE(hints["t/btn_titled_down.png"].ownText);
    EXPECT_FALSE(hints["t/btn_plain.png"].ownText);
    EXPECT_EQ(hints["t/btn_plain.png"].textTone, 0);
    EXPECT_EQ(hints["t/panel.png"].textTone, 1);  // the days count for the cell, not for the panel
    EXPECT_EQ(hints["t/cell.png"].textTone, -1);
    // A hidden panel tells nothing.
    panel->setVisible(false);
    // The tree is walked afresh, and count looks the name up without adding an entry as operator[]
    // would.
    EXPECT_EQ(desktop::FramePainter::hints(root).count("t/panel.png"), 0u);
    // The sizes live in one shared instance, so they are dropped here to keep the t/ names out of
    // later tests.
    eng::ImageSizes::instance().forget();
}

} // namespace
