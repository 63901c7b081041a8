// The tutorials: twenty-four levels teach something the first time they are
// played. The table below lists their steps; the dispatcher shows the next
// one whenever play reaches an idle point (the start of play, a settled board,
// a step tapped away, the circled tool button tapped, the end of the tool
// gift). A key per level records that its last step was shown. Levels 19, 24
// and 36 first give an in-level tool, three of it, and unlock its button.
// The overlays themselves are in GameKernelTutorialTemplates.cpp.
#include "board/GameKernel.h"
#include "board/MoveSearch.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/PropSystem.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include <array>

namespace {

using eng::format;

// How a row is shown.
enum class Show {
    Again,    // nothing: the dispatcher runs again at once
    Picture,  // gradeTemp5 (content: the picture)
    Hand,     // gradeTemp2 (content: the text)
    Bubble,   // gradeTemp3 (content: the text)
    Op,       // a step operation of its own (the spotlights)
};

struct Row {
    std::array<int, 3> levels;  // the levels the row belongs to (0: none)
    int atStep;                 // the gradeStep that selects the row
    int index;                  // the gradeStep it leaves, the mask index it uses
    Show show;
    int gesture;                // 0 swipe down, 1 swipe right, 2 tap
    int top;                    // the card in the upper half
    const char* content;        // picture or text, as the game shows it
    bool restricts;             // gradeShowing while it is on screen
    const char* event;          // ("bonus", event) sent with it
    bool eventAfter;            // sent once the overlay is up
    bool key;                   // writes "grade_<level>" when shown
    void (GameKernel::*op)();
};

// clang-format off
const Row kRows[] = {
    {{1}, 0, 1, Show::Picture, 0, 0, "grade/level1.png", true, nullptr, false, true, nullptr},
    {{2}, 0, 1, Show::Picture, 0, 0, "grade/level2.png", true, "showGrade2_1", true, true, nullptr},
    {{3}, 0, 1, Show::Picture, 0, 0, "grade/level3.png", true, nullptr, false, true, nullptr},
    {{4}, 0, 1, Show::Picture, 0, 0, "grade/level4.png", true, nullptr, false, true, nullptr},
    {{5}, 0, 1, Show::Picture, 0, 0, "grade/level5.png", true, "showGrade5_1", false, true, nullptr},
    {{8}, 0, 1, Show::Again, 0, 0, nullptr, false, nullptr, false, false, nullptr},
    {{8}, 1, 2, Show::Picture, 0, 0, "grade/level8.png", true, nullptr, false, true, nullptr},
    {{10}, 0, 1, Show::Picture, 1, 0, "grade/level10.png", true, "showGrade10_1", false, true, nullptr},
    {{12}, 0, 1, Show::Bubble, 0, 0, "These barrels are immovable!", false, "showGrade12_1", false, false, nullptr},
    {{12}, 1, 2, Show::Hand, 1, 0, "let's clear the gems around barrels to collect bubbles.", true, "showGrade12_2", false, true, nullptr},
    {{15}, 0, 1, Show::Bubble, 0, 0, "Those wooden case need to be cleaned up.", false, "showGrade15_1", false, false, nullptr},
    {{15}, 1, 2, Show::Hand, 0, 0, "Try to clear these wooden \ncase.", true, "showGrade15_2", false, true, nullptr},
    {{19}, 0, 1, Show::Op, 0, 0, "We've got a hook! Let's tap on \nit to use it!", true, "showGrade19_1", false, false, &GameKernel::showGrade19_1},
    {{19}, 1, 2, Show::Hand, 2, 1, "We can tap any elements on the board to remove it.", true, "showGrade19_2", false, true, nullptr},
    {{24}, 0, 1, Show::Op, 0, 0, "Another new booster! Let's   give it a whirl!", true, "showGrade24_1", false, false, &GameKernel::showGrade24_1},
    {{24}, 1, 2, Show::Hand, 2, 1, "This removes an entire row   and column of gems!", true, "showGrade24_2", false, true, nullptr},
    {{25}, 0, 1, Show::Bubble, 0, 0, "Those gems are trapped! But we can still match them with the same color.", false, "showGrade25_1", false, false, nullptr},
    {{25}, 1, 2, Show::Hand, 0, 0, "Try to make a match!", true, "showGrade25_1", false, true, nullptr},
    {{30}, 0, 1, Show::Bubble, 0, 0, "Some animals are hidden under the ice block! Clear the ice and free our animals.", false, nullptr, false, true, nullptr},
    {{36}, 0, 1, Show::Op, 0, 0, "A colorful cyclone. Another new Booster!", true, nullptr, false, false, &GameKernel::showGrade36_1},
    {{36}, 1, 2, Show::Hand, 2, 1, "This one lets us remove all gems of a certain color.", true, nullptr, false, true, nullptr},
    {{46}, 0, 1, Show::Bubble, 0, 0, "Gems are wrapped by bubbles.", true, nullptr, false, false, nullptr},
    {{46}, 1, 2, Show::Hand, 0, 0, "Matching the surrounding gems to break the bubbles.", true, nullptr, false, true, nullptr},
    {{47}, 0, 1, Show::Op, 0, 0, "Our goal is to collect the \nspecial gem", false, nullptr, false, false, &GameKernel::showGrade47_1},
    {{47}, 1, 2, Show::Hand, 0, 0, "Try to make a match!", true, nullptr, false, true, nullptr},
    {{53}, 0, 1, Show::Hand, 0, 0, "A new jewel. See what will happen.", true, nullptr, false, false, nullptr},
    {{53}, 1, 2, Show::Hand, 0, 0, "Surrounding gems will be edged. Try to collect!", true, nullptr, false, false, nullptr},
    {{53}, 2, 3, Show::Op, 0, 0, "There still are some goals left! Come on!", false, nullptr, false, true, &GameKernel::showGrade53_3},
    {{76}, 0, 1, Show::Bubble, 0, 0, "They are ink. ", true, nullptr, false, false, nullptr},
    {{76}, 1, 2, Show::Hand, 0, 1, "Try give a match.", true, nullptr, false, false, nullptr},
    {{76}, 2, 3, Show::Bubble, 0, 0, "They are spreading. Try to \nstop them!", true, nullptr, false, true, nullptr},
    {{121, 160, 301}, 0, 1, Show::Bubble, 0, 0, "These yellow bottles are \nempty now!", false, nullptr, false, false, nullptr},
    {{121, 160, 301}, 1, 2, Show::Hand, 1, 1, "Try to give a hit.", true, nullptr, false, false, nullptr},
    {{121, 160}, 2, 3, Show::Hand, 1, 1, "Try again!", true, nullptr, false, false, nullptr},
    {{121, 160}, 3, 4, Show::Hand, 1, 1, "Final hit! Then you can get 3 gems!", true, nullptr, false, true, nullptr},
    {{301}, 2, 3, Show::Hand, 0, 1, "Try again!", true, nullptr, false, false, nullptr},
    {{301}, 3, 4, Show::Hand, 0, 1, "Final hit! Then you can get 3 gems!", true, nullptr, false, true, nullptr},
    {{136, 215, 262}, 0, 1, Show::Bubble, 0, 0, "The dye holes will cange the color of gems.", false, nullptr, false, true, nullptr},
};
// clang-format on

// The tool gifts: the level, the tool it gives, the event it sends.
struct Gift {
    int level;
    int tool;
    const char* event;
};
const Gift kGifts[] = {{19, 0, "showGrade19_0"}, {24, 1, nullptr}, {36, 2, nullptr}};

bool rowOf(const Row& row, int level) {
    for (int l : row.levels)
        if (l == level) return true;
    return false;
}

const Row* findRow(int level, int atStep) {
    for (const Row& row : kRows)
        if (row.atStep == atStep && rowOf(row, level)) return &row;
    return nullptr;
}

bool hasTutorial(int level) {
    for (const Row& row : kRows)
        if (rowOf(row, level)) return true;
    return false;
}

const Gift* giftOf(int level) {
    for (const Gift& g : kGifts)
        if (g.level == level) return &g;
    return nullptr;
}

std::string levelKey(int level) { return format("grade_%d", level); }

// Why the board cannot play a restricting step, or null when it can. A hand
// step needs its pair: two pair cells side by side holding free pieces, or for
// a tap a pair cell with a piece or an obstacle; a tool step needs a tool to
// tap with. Shown anyway, such a step would take every touch for good.
const char* unplayable(const GameKernel& k, const Row& row) {
    if (!row.restricts) return nullptr;
    const Gift* gift = giftOf(k.level);
    if (gift && (row.show == Show::Op || row.show == Show::Hand) && k.toolCounts[gift->tool] <= 0)
        return "its tool has none left";
    if (row.show != Show::Picture && row.show != Show::Hand) return nullptr;
    const int i = row.index;
    auto pair = [&](int c, int r) { return k.onBoard(c, r) && k.gradeMasks[c][r][i] >= 2; };
    auto freePair = [&](int c, int r) { return pair(c, r) && MoveSearch::freeAt(k, c, r); };
    for (int c = 0; c < k.cols; ++c)
        for (int r = 0; r < k.rows; ++r) {
            if (!pair(c, r)) continue;
            if (row.gesture == 2) {
                if (k.boxes[c][r] || k.obstacles[c][r]) return nullptr;
            } else if (freePair(c, r) && (freePair(c + 1, r) || freePair(c, r + 1))) {
                return nullptr;
            }
        }
    return row.gesture == 2 ? "no pair cell holds a piece or an obstacle"
                            : "no two pair cells side by side hold free pieces";
}

void sendEvent(const char* event) {
    if (event) SDKUtil::getInstance()->addUserEvent("bonus", event);
}

// The overlay of a row shown by its kind (Picture, Hand or Bubble).
void showOverlay(GameKernel& k, const Row& row) {
    if (row.restricts) k.gradeShowing = true;
    if (row.show == Show::Picture) k.gradeTemp5(row.content, row.gesture);
    else if (row.show == Show::Hand) k.gradeTemp2(row.content, row.gesture, row.top);
    else k.gradeTemp3(row.content);
}

// The spotlight on tool button `tool` with the text of `level`'s first row.
void toolSpotlight(GameKernel& k, int tool, int level) {
    ++k.gradeStep;
    k.gradeShowing = true;
    eng::Vec2 at = k.toolButtons[tool] ? k.toolButtons[tool]->getPosition() : eng::Vec2();
    k.gradeTemp4(at, {k.visibleSize.width / 2, k.visibleSize.height / 2}, findRow(level, 0)->content, 1.6f, 1.6f);
}

// The spotlight on the goal panel with the text of `level`'s row at `atStep`.
void goalSpotlight(GameKernel& k, int level, int atStep) {
    ++k.gradeStep;
    const float w = k.visibleSize.width, h = k.visibleSize.height;
    k.gradeTemp1({w / 2, h - 250}, {w / 2, h / 2}, findRow(level, atStep)->content, 1.8f, 1.8f);
}

} // namespace

// ---- the dispatcher

void GameKernel::showGrade() {
    if (GameScene::g_sceneType != GameScene::kNormal || GameScene::g_automaticMode || automaticTest) return;
    if (!hasTutorial(level)) return;
    eng::Store& store = eng::Store::instance();
    const std::string key = levelKey(level);
    // Each pass shows one step, or counts on past a step there is nothing to show for.
    for (;;) {
        if (store.getBool(key, false)) return;
        if (const Gift* gift = giftOf(level)) {
            std::string toolKey = format("grade_tool_%d", gift->tool);
            if (!store.getBool(toolKey, false)) {
                sendEvent(gift->event);
                store.setBool(toolKey, true);
                // The gift runs the dispatcher again when it ends.
                openTools(gift->tool);
                return;
            }
        }
        const Row* row = findRow(level, gradeStep);
        if (!row) return;
        if (row->show == Show::Again) {
            gradeStep = row->index;
            continue;
        }
        if (const char* why = unplayable(*this, *row)) {
            eng::log("tutorial: level %d step %d is not shown: %s", level, row->index, why);
            gradeStep = row->index;
            if (row->key) store.setBool(key, true);
            continue;
        }
        if (!row->eventAfter) sendEvent(row->event);
        if (row->op) {
            (this->*row->op)();
        } else {
            gradeStep = row->index;
            showOverlay(*this, *row);
        }
        if (row->eventAfter) sendEvent(row->event);
        if (row->key) store.setBool(key, true);
        return;
    }
}

// ---- the tool gift

void GameKernel::openTools(int tool) {
    if (tool < 0 || tool > 2) return;
    const float w = visibleSize.width, h = visibleSize.height;
    const eng::Vec2 centre(w / 2, h / 2);

    eng::Button* button = toolButtons[tool];
    if (button) {
        button->setVisible(true);
        button->setTouchEnabled(true);
    }
    // The lock picture goes; the highlight behind the button waits for the tool mode.
    if (eng::Sprite* back = toolBacks[tool]) {
        back->setImage("game/tool_bg.png");
        back->setVisible(false);
    }
    canTouch = false;

    PropSystem* stock = PropSystem::getInstance();
    if (tool == 0) stock->addTool1(3);
    else if (tool == 1) stock->addTool2(3);
    else stock->addTool3(3);
    toolCounts[tool] = tool == 0 ? stock->tool1 : tool == 1 ? stock->tool2 : stock->tool3;
    stock->SaveData();
    AudioUtils::playSound("music/daoju_1.mp3");

    auto* shade = eng::ColorLayer::create({0, 0, 0, 150});
    shade->setScale(2);
    addChild(shade, 200);
    shade->runAction(eng::Sequence::create({eng::Delay::create(2.1f), eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));

    auto* shine = eng::Armature::create("jiangpingzhanshi02");
    shine->setPosition(centre);
    shine->playByIndex(0, eng::Armature::Loop::Forever);
    shine->setScale(0.4f);
    addChild(shine, 221);
    shine->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.3f, 1), eng::Delay::create(2), eng::FadeOut::create(0.3f), eng::RemoveSelf::create()}));

    auto* gift = eng::Sprite::create(format("game/tool_%d.png", tool + 1));
    gift->setName("grade_gift");
    gift->setPosition(centre);
    gift->setCascadeOpacityEnabled(true);
    addChild(gift, 221);
    eng::Label* three = eng::Label::createWithBMFont("daoju/font_shu.fnt", "x3");
    three->setPosition(gift->getContentSize().width / 2, 0);
    gift->addChild(three, 25);

    const eng::Vec2 to = button ? button->getPosition() : centre;
    // The gift's steps run on the gift, so they end with the board.
    gift->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.2f, 1.25f),
        eng::ScaleTo::create(0.1f, 1),
        eng::Delay::create(2),
        eng::Call::create([three] {
            three->removeFromParent();
            AudioUtils::playSound("music/daoju_2.mp3");
        }),
        eng::MoveTo::create(0.6f, to),
        eng::Call::create([this, tool] {
            if (toolBadges[tool]) toolBadges[tool]->setVisible(true);
            showToolCount(tool);
            canTouch = true;
            showGrade();
        }),
        eng::FadeOut::create(0.2f),
        eng::RemoveSelf::create(),
    }));
}

// ---- the step operations

void GameKernel::showTableStep(int forLevel, int atStep) {
    const Row* row = findRow(forLevel, atStep);
    if (!row) return;
    if (row->op) {
        (this->*row->op)();
        return;
    }
    ++gradeStep;
    if (row->show == Show::Again) {
        showGrade();
        return;
    }
    showOverlay(*this, *row);
}

void GameKernel::showGrade19_1() { toolSpotlight(*this, 0, 19); }
void GameKernel::showGrade24_1() { toolSpotlight(*this, 1, 24); }
void GameKernel::showGrade36_1() { toolSpotlight(*this, 2, 36); }
void GameKernel::showGrade47_1() { goalSpotlight(*this, 47, 0); }
void GameKernel::showGrade53_3() { goalSpotlight(*this, 53, 2); }

// Not reached: the rows of the table as operations of their own.
void GameKernel::showGrade1_1() { showTableStep(1, 0); }
void GameKernel::showGrade2_1() { showTableStep(2, 0); }
void GameKernel::showGrade3_1() { showTableStep(3, 0); }
void GameKernel::showGrade4_1() { showTableStep(4, 0); }
void GameKernel::showGrade5_1() { showTableStep(5, 0); }
void GameKernel::showGrade8_1() { showTableStep(8, 0); }
void GameKernel::showGrade8_2() { showTableStep(8, 1); }
void GameKernel::showGrade10_1() { showTableStep(10, 0); }
void GameKernel::showGrade12_1() { showTableStep(12, 0); }
void GameKernel::showGrade12_2() { showTableStep(12, 1); }
void GameKernel::showGrade15_1() { showTableStep(15, 0); }
void GameKernel::showGrade15_2() { showTableStep(15, 1); }
void GameKernel::showGrade19_2() { showTableStep(19, 1); }
void GameKernel::showGrade24_2() { showTableStep(24, 1); }
void GameKernel::showGrade25_1() { showTableStep(25, 0); }
void GameKernel::showGrade25_2() { showTableStep(25, 1); }
void GameKernel::showGrade30_1() { showTableStep(30, 0); }
void GameKernel::showGrade36_2() { showTableStep(36, 1); }
void GameKernel::showGrade46_1() { showTableStep(46, 0); }
void GameKernel::showGrade46_2() { showTableStep(46, 1); }
void GameKernel::showGrade47_2() { showTableStep(47, 1); }
void GameKernel::showGrade53_1() { showTableStep(53, 0); }
void GameKernel::showGrade53_2() { showTableStep(53, 1); }
void GameKernel::showGrade76_1() { showTableStep(76, 0); }
void GameKernel::showGrade76_2() { showTableStep(76, 1); }
void GameKernel::showGrade76_3() { showTableStep(76, 2); }
void GameKernel::showGrade121_1() { showTableStep(121, 0); }
void GameKernel::showGrade121_2() { showTableStep(121, 1); }
void GameKernel::showGrade121_3() { showTableStep(121, 2); }
void GameKernel::showGrade121_4() { showTableStep(121, 3); }
void GameKernel::showGrade136_1() { showTableStep(136, 0); }
void GameKernel::showGrade160_1() { showTableStep(160, 0); }
void GameKernel::showGrade160_2() { showTableStep(160, 1); }
void GameKernel::showGrade160_3() { showTableStep(160, 2); }
void GameKernel::showGrade160_4() { showTableStep(160, 3); }
void GameKernel::showGrade215_1() { showTableStep(215, 0); }
void GameKernel::showGrade262_1() { showTableStep(262, 0); }
void GameKernel::showGrade301_1() { showTableStep(301, 0); }
void GameKernel::showGrade301_2() { showTableStep(301, 1); }
void GameKernel::showGrade301_3() { showTableStep(301, 2); }
void GameKernel::showGrade301_4() { showTableStep(301, 3); }

// Not reached: goal spotlights that follow a little after their step is counted.
// The wait runs on the board, so it never ends once the board has gone.
void GameKernel::showGrade1_2() {
    ++gradeStep;
    gradeShowing = true;
    runLater(0.5f, [this] {
        const float w = visibleSize.width, h = visibleSize.height;
        gradeTemp1({w / 2, h - 250}, {w / 2, h / 2}, "The gems we need to collect!", 1.8f, 1.8f);
    });
}

void GameKernel::showGrade4_3() {
    ++gradeStep;
    gradeShowing = true;
    runLater(0.4f, [this] {
        const float w = visibleSize.width, h = visibleSize.height;
        gradeTemp1({w / 2, h - 360}, {w / 2, h / 2}, "We need to complete our goals within 18 steps.", 1.8f, 1.8f);
    });
}

void GameKernel::showGrade5_2() {
    ++gradeStep;
    gradeShowing = true;
    runLater(0.4f, [this] {
        const float w = visibleSize.width, h = visibleSize.height;
        gradeTemp1({w / 2, h - 270}, {w / 2, h / 2}, " Only complete the goal can \nwe win!", 5.8f, 2.5f);
    });
}
