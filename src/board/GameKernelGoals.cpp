// Goals and the heads-up display: the background art, the moves counter, the
// goal panel with its boxes and role characters, the rule that decides which
// goals an item counts toward, the flights of collected items to their goal
// boxes, double-count tiles, and the level-start sequence.
#include "board/GameKernel.h"
#include "engine/Format.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "core/Screens.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include <algorithm>

namespace {
using eng::format;
const char* const kFont = "fonts/PoetsenOne-Regular.ttf";

// The goal boxes' x offsets from the centre, by the number of goals.
float goalBoxOffset(int count, int i) {
    // Two goals sit at -130 and 130, three at -220, 0 and 220, four at -280, -100, 80 and 260. A
    // single goal takes the default of 0.
    switch (count) {
    case 2: return -130.f + 260.f * float(i);
    case 3: return -220.f + 220.f * float(i);
    case 4: return -280.f + 180.f * float(i);
    default: return 0;
    }
}

// Goal icons are 50 points wide and at most 60 points tall.
eng::Vec2 iconScale(eng::Node* icon) {
    eng::Size s = icon->getContentSize();
    // A picture without a size keeps its scale, which avoids dividing by zero.
    if (s.width <= 0 || s.height <= 0) return {1, 1};
    // The height factor is limited separately, so a tall icon is squashed: 100 by 200 gives 0.5
    // and 0.3, which is 50 by 60 points.
    return {50.f / s.width, std::min(50.f / s.width, 60.f / s.height)};
}

// The parent owns the sprite; the returned pointer is only for further setup or for keeping a
// reference while the parent lives.
eng::Sprite* sprite(eng::Node* parent, const std::string& image, const eng::Vec2& at, int z) {
    auto* s = eng::Sprite::create(image);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}
} // namespace

// ---- the heads-up display

void GameKernel::initUi() {
    float w = visibleSize.width, h = visibleSize.height;
    // The art changes every 12 levels and repeats after 48.
    int n = ((level - 1) / 12) % 4 + 1;
    if (n < 1) n = 1;

    topBackground = sprite(this, format("game/game_top_bg%d.png", n), {w / 2, h}, 8);
    topBackground->setAnchorPoint({0.5f, 1});
    // The layout is drawn for a width of 720. Here a wider screen stretches only the width, while
    // the field background below grows in both directions.
    if (w > 720) topBackground->setScale(w / 720, 1);

    eng::Sprite* topBar = sprite(this, "game/game_top.png", {w / 2, h - 360}, 10);
    if (w < 720) topBar->setScaleX(w / 720);

    eng::Sprite* toolBar = sprite(this, "game/game_tool_bg.png", {w / 2, 0}, 1);
    toolBar->setAnchorPoint({0.5f, 0});
    if (w > 720) toolBar->setScaleX(w / 720);
    if (w < 720) toolBar->setScale(w / 720);

    fieldBackground = sprite(this, format("game/gamebg%d.png", n), {w / 2, h - 406}, -5);
    fieldBackground->setAnchorPoint({0.5f, 1});
    if (w > 720) fieldBackground->setScale(w / 720);

    // Comes 0.5 s after initTarget has built the goal boxes, which the goal intro needs.
    scheduleOnce([this](float dt) { showTarget(dt); }, 1.0f, "showTarget");
    // Other modes get no moves label and no goal boxes, so the functions that use them test for
    // null.
    if (mode != 1) return;

    eng::Sprite* plate = sprite(this, "game/movebg.png", {w / 2, h - 376}, 13);
    movesLabel = eng::Label::createWithTTF(format("%d", moves), kFont, 44);
    movesLabel->setName("movesLabel");
    eng::Size ps = plate->getContentSize();
    movesLabel->setPosition(ps.width / 2, ps.height / 2);
    plate->addChild(movesLabel);

    eng::Sprite* levelPlate = sprite(this, "game/lvbg.png", {w - 43, h - 400}, 20);
    eng::Label* levelLabel = eng::Label::createWithTTF(format("lv:%d", level), kFont, 20);
    levelLabel->setPosition(45, 20);
    levelPlate->addChild(levelLabel, 20);

    runAction(eng::Sequence::create({eng::Delay::create(0.5f), eng::Call::create([this] { initTarget(); })}));
}

// Builds the panel for at most four goals, the size of the arrays, and then schedules the start of
// play. Boxes, roles and bursts are kept by goal index, which is the index the flights use later.
void GameKernel::initTarget() {
    float w = visibleSize.width;
    int count = std::clamp(targetCount, 0, 4);
    for (int i = 0; i < count; ++i) {
        // Two counters start equal: targetLeft falls when an item takes off and decides whether
        // more are accepted, while targetShown falls when it lands and feeds the label.
        targetLeft[i] = targetShown[i] = targets[i].num;
        eng::Vec2 at(w / 2 + goalBoxOffset(count, i), 1010);

        eng::Sprite* box = sprite(this, "game/boxbg.png", at, 15);
        box->setScale(0);  // the goal intro pops it in
        goalBoxes[i] = box;

        eng::Sprite* icon = sprite(box, MyUtils::getNameByTarget(targets[i].code), {55, 55}, 0);
        icon->setVisible(false);
        eng::Vec2 s = iconScale(icon);
        icon->setScale(s.x, s.y);
        goalIcons[i] = icon;

        if (eng::SkeletonNode* role = skeletonFromCache(format("role%d_exp", i + 1))) {
            role->setScale(0.7f * boardScale);
            // Starts 790 points right of its box and walks 800 to the left, ending 10 points left
            // of the box centre. The goals' roles start 0.2 s apart, and the fourth arrives after
            // 2.7 s, well before play starts.
            role->setPosition(at + eng::Vec2(790, 0));
            addChild(role, 9);
            role->setAnimation(0, "jinchang1", true);
            role->runAction(eng::Sequence::create(
                {eng::Delay::create(0.3f + 0.2f * float(i)), eng::MoveBy::create(1.8f, {-800, 0}),
                 eng::Call::create([role] {
                     role->setAnimation(0, "jinchang2", false);
                     role->addAnimation(0, "pingchang", true);
                 })}));
            goalRoles[i] = role;
        }

        sprite(box, "game/lbbg.png", {100, 90}, 2);
        eng::Label* label = eng::Label::createWithTTF(format("%d", targets[i].num), kFont, 24);
        label->enableOutline({125, 78, 36, 255}, 1);
        label->setPosition(100, 95);
        box->addChild(label, 4);
        goalLabels[i] = label;

        if (eng::SkeletonNode* burst = skeletonFromCache("exp_baoxiang")) {
            burst->setPosition(55, 30);
            burst->setVisible(false);
            box->addChild(burst, 2);
            goalBursts[i] = burst;
        }
    }
    // The cheer comes after 4.8 s and play starts at 5.2 s; until startPlay runs, this sequence
    // has not enabled touch.
    runAction(eng::Sequence::create(
        {eng::Delay::create(4.8f),
         eng::Call::create([this] { AudioUtils::playSound(targetCount < 2 ? "music/wuhu2.mp3" : "music/wuhu.mp3"); }),
         eng::Delay::create(0.4f), eng::Call::create([this] { startPlay(); })}));
}

void GameKernel::startPlay() {
    canTouch = true;
    scheduleTip();
    showGrade();
    // The automatic test brings no boosters: its runs would spend the player's stock.
    if (Screens::levelKind == Screens::kNormalLevel && !automaticTest) {
        initFreeBoots();
        initBringTools();
    }
    // The ranse step takes precedence over the automatic test: when it applies, auto_start is not
    // called from here.
    if (hasRanse) {
        ranseDone = true;
        doRanSe();
    } else if (automaticTest) {
        auto_start();
    }
}

// The label shows the member moves while the banner and the offer are decided by n, so moves has
// to be up to date before the call.
void GameKernel::setMove(int n) {
    if (movesLabel) {
        // Only at exactly 5, and not while harvesting. The banner slides in from beyond the right
        // edge in 0.5 s, waits 2 s and slides out again.
        if (n == 5 && !harvesting) {
            float w = visibleSize.width;
            auto* banner = eng::Sprite::create("game/5moves.png");
            banner->setScale(boardScale);
            banner->setPosition(w + 100, 900);
            addChild(banner, 200);
            banner->runAction(eng::Sequence::create({eng::easeIn(eng::MoveTo::create(0.5f, {w - 100, 900}), 2),
                                                     eng::Delay::create(2),
                                                     eng::easeOut(eng::MoveTo::create(0.5f, {w + 100, 900}), 2),
                                                     eng::RemoveSelf::create()}));
            AudioUtils::playSound("music/5left.mp3");
        }
        movesLabel->setString(format("%d", moves));
    }
    // The +1-move video offer at the thresholds 16, 6 and 2.
    static constexpr int thresholds[4] = {16, 6, 2, -1};
    // Keeps the index inside the table. Stage 3 holds -1, which no real move count equals, so
    // nothing is offered any more; the stage itself is not advanced here.
    if (videoGiftStage < 0 || videoGiftStage > 3) return;
    bool offered = Screens::levelKind == Screens::kEventLevel || level >= 13;
    if (offered && n == thresholds[videoGiftStage] && !harvesting) hasVideo(SDKUtil::getInstance()->hasVideo());
}

// ---- which goal takes an item

bool GameKernel::goalTakes(int goalCode, int item) {
    // A colour goal compares only its last digit, so one ending in 3 takes item 3. Items above 9,
    // such as sugared pieces of the same colour, do not count toward it.
    if (GoalCode::inCategory(goalCode, GoalCode::Colour)) return item >= 0 && item <= 9 && item == goalCode % 10;
    // The general sugared goal takes all eight sugared items; a goal for one particular sugared
    // item falls through to the exact comparison.
    if (goalCode == GoalCode::Sugared) return item >= GoalCode::Sugared + 1 && item <= GoalCode::Sugared + 8;
    return item == goalCode;
}

// Asks whether the level has this goal at all: it ignores targetLeft, so a completed colour still
// answers true.
bool GameKernel::isTarget(int colour) {
    for (int i = 0; i < targetCount && i < 4; ++i)
        if (targets[i].code == GoalCode::Colour + colour) return true;
    return false;
}

// Offers an item to every goal and returns whether one took it; callers show their own break
// effect when the answer is false. The node is optional and is used only for task pictures and
// beams, otherwise new sprites fly.
bool GameKernel::setTarget(int col, int row, int code, eng::Node* node) {
    bool took = false;
    bool nodeUsed = false;
    int count = std::clamp(targetCount, 0, 4);
    for (int i = 0; i < count; ++i) {
        int goal = targets[i].code;
        // Items still in the air are already subtracted, so a goal needing one more does not
        // accept a second while the first is flying.
        if (targetLeft[i] < 1 || !goalTakes(goal, code)) continue;
        // A return at once is right here because doDouble goes through all matching goals itself;
        // continuing the loop would count the piece again. If doDouble declines, the normal single
        // flight follows.
        if (GoalCode::inCategory(goal, GoalCode::Colour) && onBoard(col, row) && doubleBgs[col][row] == 1 &&
            doDouble(col, row, code))
            return true;
        // Every goal that takes the item gets its own flying copy, so two goals
        // of one code both count it.
        eng::Node* flying = flyingCopy(col, row, code, nodeUsed ? nullptr : node, node);
        // The caller's node can fly only once. After that flyingCopy gets null as the given node
        // and makes a copy from the original.
        nodeUsed = nodeUsed || flying == node;
        if (!flying) continue;
        // A task picture waits 1 s so that its reveal, 0.9 s long, is over before it takes off.
        boxCollect(i, col, row, code, flying, GoalCode::inCategory(code, GoalCode::Task) ? 1.0f : 0);
        took = true;
    }
    if (!took && node && GoalCode::inCategory(code, GoalCode::Task)) {
        // A task group whose goal is already complete: its picture goes, and the item still counts as taken.
        for (int i = 0; i < count; ++i) {
            if (targets[i].code != code) continue;
            // Returning true tells checkOrange not to start its fade on a picture that has just
            // been removed.
            node->removeFromParent();
            return true;
        }
    }
    return took;
}

// Supplies the node for one flight: the given one if it can still be used, otherwise a new sprite
// chosen by the code. Null means that nothing flies, and setTarget then does not count the item
// for that goal.
eng::Node* GameKernel::flyingCopy(int col, int row, int code, eng::Node* given, eng::Node* original) {
    // An item without a cell on the board starts from cell (0,0).
    eng::Vec2 cell = onBoard(col, row) ? getPoint(col, row) : getPoint(0, 0);
    eng::Vec2 at = getActualPoint(cell);
    if (GoalCode::inCategory(code, GoalCode::Task)) {
        // The task group's picture flies from where the caller put it; a second goal flies a copy of it.
        if (given) return given;
        if (!original) return nullptr;
        auto* image = dynamic_cast<eng::Sprite*>(original);
        // Copies the picture actually shown, which may differ from the goal's own image because
        // checkOrange rounds the picture number up.
        auto* copy = eng::Sprite::create(image ? image->getImageName() : MyUtils::getNameByTarget(code));
        copy->setPosition(original->getPosition());
        copy->setScale(original->getScaleX(), original->getScaleY());
        eng::Node* parent = original->getParent() ? original->getParent() : this;
        parent->addChild(copy, original->getLocalZOrder());
        return copy;
    }
    eng::Node* flying = nullptr;
    int z = 20;
    if (code == GoalCode::Beam) {
        // Unlike a task picture, a given beam is placed at the cell and added to the kernel below,
        // so it should come without a parent.
        if (given) {
            flying = given;
        } else {
            auto* image = dynamic_cast<eng::Sprite*>(original);
            flying = eng::Sprite::create(image ? image->getImageName() : "box/box_row.png");
        }
    } else if (code >= 0 && code <= 9) {
        // A fresh piece made for the flight. It is not entered in boxes, so the board slot of this
        // cell is unaffected.
        flying = BaseBox::create(code, col, row);
    } else if (code >= GoalCode::Sugared + 1 && code <= GoalCode::Sugared + 8) {
        // Subtracting the base leaves the colour, 1 to 8; the piece is then sugared so that it
        // looks like the one collected.
        BaseBox* b = BaseBox::create(code - GoalCode::Sugared, col, row);
        if (b) b->setSugar();
        flying = b;
    } else if (GoalCode::inCategory(code, GoalCode::Levelled)) {
        flying = eng::Sprite::create("box/box101.png");
    } else if (GoalCode::inCategory(code, GoalCode::Floor)) {
        if (code == GoalCode::Floor + 1) {
            flying = eng::Sprite::create("box/ball.png");
            // Named after its cell, for example fly_ball_3_4, so that this particular ball can be
            // found while it flies.
            flying->setName(format("fly_ball_%d", col) + format("_%d", row));
        } else {
            // The name joins the kind and a 1: kind 3 uses floor_31.png. The depth of 19 keeps it
            // under the other flying items at 20.
            flying = eng::Sprite::create(format("box/floor_%d1.png", code - GoalCode::Floor));
            z = 19;
        }
    } else if (GoalCode::inCategory(code, GoalCode::Obstacle)) {
        flying = eng::Sprite::create(format("box/obstacle_%d1.png", code - GoalCode::Obstacle));
    } else if (code == GoalCode::Carrot) {
        flying = eng::Sprite::create("box/kala.png");
        // The offset is applied in board coordinates before the conversion, so it scales along
        // with the board.
        at = getActualPoint(cell + eng::Vec2(-5, 45));
    } else if (code == GoalCode::Milk) {
        flying = eng::Sprite::create("box/milk_ball.png");
    } else if (code == GoalCode::Popcorn) {
        flying = eng::Sprite::create("box/popcorn.png");
    } else if (code == GoalCode::BigObstacle) {
        flying = eng::Sprite::create("box/bigobs_0.png");
        // Any cell of the group may report the hit, so the flight starts from the middle of the
        // whole obstacle instead of from that cell.
        if (onBoard(col, row)) at = getActualPoint(getBigObsPoint(bigObsGroups[col][row]));
    } else if (code == GoalCode::Jelly) {
        flying = eng::Sprite::create("box/jelly_1.png");
    } else if (code == GoalCode::Coin) {
        flying = eng::Sprite::create("box/box_coin.png");
    } else if (GoalCode::inCategory(code, GoalCode::GiftBox)) {
        flying = eng::Sprite::create(format("box/cookie%d.png", code - GoalCode::GiftBox));
    } else {
        flying = eng::Sprite::create(MyUtils::getNameByTarget(code));
    }
    // Creating a piece can fail, so this test has to stand before the placing.
    if (!flying) return nullptr;
    flying->setPosition(at);
    addChild(flying, z);
    return flying;
}

// ---- flights

void GameKernel::boxCollect(int goal, int col, int row, int, eng::Node* node, float delay) {
    // The goal index addresses arrays of four, and a missing node must not lower the count.
    if (!node || goal < 0 || goal > 3) return;
    eng::Vec2 end = goalBoxes[goal] ? goalBoxes[goal]->getPosition() : node->getPosition();
    // Items from the left half swing out to the right and the others to the left. With 9 columns,
    // columns 0 to 4 count as left.
    eng::Vec2 bend = col <= cols / 2 ? eng::Vec2(150, -100) : eng::Vec2(-150, -100);
    eng::BezierPath path{getPoint(col, row) + bend, end + eng::Vec2(-100, -100), end};
    // Lowered at take-off to reserve the place in the goal; the visible number follows in
    // flightLanded.
    --targetLeft[goal];
    float s = boardScale;
    float flight = 0.7f + 0.04f * float(eng::randomInt(0, 5));
    // The move lasts longest, 0.4 s of waiting plus 0.7 to 0.9 s of flight, and so sets the length
    // of the group; the scaling ends after 1 s. The landing is reported before the node removes
    // itself.
    node->runAction(eng::Sequence::create(
        {eng::Delay::create(delay),
         eng::easeIn(eng::Spawn::create({eng::Sequence::create({eng::Delay::create(0.4f), eng::BezierTo::create(flight, path)}),
                                         eng::JumpBy::create(0.3f, {0, 5}, 30, 1),
                                         eng::Sequence::create({eng::RotateTo::create(0.1f, 10), eng::RotateTo::create(0.1f, -8),
                                                                eng::RotateTo::create(0.1f, 0)}),
                                         eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.4f * s),
                                                                eng::ScaleTo::create(0.1f, 1.3f * s), eng::Delay::create(0.1f),
                                                                eng::ScaleTo::create(0.6f, s)})}),
                     1.1f),
         eng::Call::create([this, goal] { flightLanded(goal); }), eng::RemoveSelf::create()}));
}

void GameKernel::pulseIcon(int goal) {
    eng::Sprite* icon = goalIcons[goal];
    if (!icon) return;
    // Works out the resting scale from the picture size, not from the current scale. A pulse that
    // starts during another one therefore still ends at the right size.
    eng::Vec2 s = iconScale(icon);
    icon->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.12f, 1.25f * s.x, 1.25f * s.y), eng::ScaleTo::create(0.1f, s.x, s.y)}));
}

void GameKernel::addCheckMark(int goal, const eng::Vec2& offset, float scale) {
    eng::Sprite* box = goalBoxes[goal];
    if (!box) return;
    // A hidden label keeps its position, so the mark lands where the number was; without a label
    // the same place is given directly.
    eng::Vec2 at = goalLabels[goal] ? goalLabels[goal]->getPosition() : eng::Vec2(100, 95);
    eng::Sprite* mark = sprite(box, "game/gou.png", at + offset, 10);
    mark->setScale(scale);
}

// Runs once per landed item. The number, the icon and the role react to each landing, the
// completion only to the one that brings the count to 0.
void GameKernel::flightLanded(int goal) {
    --targetShown[goal];
    if (goalLabels[goal]) goalLabels[goal]->setString(format("%d", targetShown[goal]));
    pulseIcon(goal);
    if (eng::SkeletonNode* role = goalRoles[goal]) {
        // Setting the animation replaces what is queued on the track, so each landing restarts the
        // cheer: four rounds of it, then the idle loop.
        role->setAnimation(0, "xiaokaixin", false);
        for (int k = 0; k < 3; ++k) role->addAnimation(0, "xiaokaixin", false);
        role->addAnimation(0, "pingchang", true);
    }
    if (eng::SkeletonNode* burst = goalBursts[goal]) {
        burst->setVisible(true);
        burst->setAnimation(0, "animation", false);
    }
    if (targetShown[goal] != 0) return;
    if (goalLabels[goal]) goalLabels[goal]->setVisible(false);
    addCheckMark(goal, {0, 0}, 0.8f);
    // Comes after the cheer above and replaces it, leaving the role in its looping victory
    // animation.
    if (goalRoles[goal]) goalRoles[goal]->setAnimation(0, "shengli", true);
    AudioUtils::playSound("music/shell_collect.mp3");
}

// ---- double-count tiles

bool GameKernel::doDouble(int col, int row, int colour) {
    // False sends setTarget back to the normal single flight. This happens off the board, on
    // ordinary cells and when the tile has no sprite.
    if (!onBoard(col, row) || doubleBgs[col][row] == 0 || !doubleBgSprites[col][row]) return false;
    doubleBgSprites[col][row]->runAction(eng::RotateBy::create(1.0f, 180));
    eng::Vec2 cell = getPoint(col, row);
    eng::Vec2 at = getActualPoint(cell);
    for (int i = 0; i < std::clamp(targetCount, 0, 4); ++i) {
        int goal = targets[i].code;
        if (goal < 10 || goal > 19 || goal % 10 != colour || targetLeft[i] < 1) continue;
        auto* badge = sprite(this, "box/double_x2.png", at + eng::Vec2(0, -15), 22);
        badge->setOpacity(230);
        badge->setScale(0);
        badge->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.2f, 0.85f), eng::Delay::create(0.2f),
             eng::Spawn::create({eng::FadeOut::create(0.5f), eng::MoveBy::create(0.5f, {0, 40})}),
             eng::RemoveSelf::create()}));
        // Drawn once for both pieces, so they stay together and land at the same moment.
        float t = 0.05f * float(eng::randomInt(0, 9));
        eng::Vec2 end = goalBoxes[i] ? goalBoxes[i]->getPosition() : at;
        eng::BezierPath path{cell + eng::Vec2(-50, -180), end + eng::Vec2(-100, -100), end};
        for (int k = 0; k < 2; ++k) {
            // The piece is created and checked before the count is lowered, so one that could not
            // be made does not count.
            BaseBox* piece = BaseBox::create(colour, col, row);
            if (!piece) continue;
            piece->setPosition(at);
            addChild(piece, 20);
            // Each of the two pieces counts. With one item left, targetLeft goes from 1 to -1,
            // which is why the other tests ask for less than 1 and not for 0.
            --targetLeft[i];
            // The pieces first part by 35 points to either side, then fly the same path to the
            // goal box with one full turn. The second one passes true, which tells doubleLanded
            // which reaction to show.
            piece->runAction(eng::Sequence::create(
                {eng::easeIn(eng::Sequence::create(
                                 {eng::Spawn::create({eng::MoveBy::create(0.2f, {k == 0 ? -35.f : 35.f, -35}),
                                                      eng::ScaleTo::create(0.2f, 0.75f)}),
                                  eng::Delay::create(0.05f),
                                  eng::Spawn::create({eng::BezierTo::create(0.8f + t, path),
                                                      eng::RotateBy::create(0.8f + t, -360),
                                                      eng::ScaleTo::create(0.8f, 1)})}),
                             1.5f),
                 eng::Call::create([this, i, k] { doubleLanded(i, k == 1); }), eng::RemoveSelf::create()}));
        }
    }
    return true;
}

void GameKernel::doubleLanded(int goal, bool second) {
    // Held at 0 for the case where two pieces land on a goal that needed only one: the label goes
    // from 1 to 0 and stays there.
    targetShown[goal] = std::max(0, targetShown[goal] - 1);
    if (goalLabels[goal]) goalLabels[goal]->setString(format("%d", targetShown[goal]));
    AudioUtils::playSound("music/CollectTarget.mp3");
    // The two landings share the reactions: the first pulses the icon, the second bounces the box,
    // which comes to rest at scale 0.8.
    if (!second) {
        pulseIcon(goal);
    } else if (eng::Sprite* box = goalBoxes[goal]) {
        box->runAction(eng::elasticInOut(
            eng::Sequence::create({eng::ScaleTo::create(0.08f, 1), eng::ScaleTo::create(0.08f, 0.8f)}), 0.3f));
    }
    if (targetLeft[goal] > 0) return;
    if (goalLabels[goal]) goalLabels[goal]->setVisible(false);
    addCheckMark(goal, {-20, 20}, 1);
}

// ---- small operations of the goals

eng::Vec2 GameKernel::getBigObsPoint(int group) {
    // Adds up the cell centres and takes a quarter, so the group must have exactly four cells.
    // Cells (2,3), (3,3), (2,4) and (3,4) give the corner point they share.
    eng::Vec2 sum;
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r)
            if (bigObsGroups[c][r] == group) sum += getPoint(c, r);
    return sum * 0.25f;
}

void GameKernel::initStar(eng::Node* node) {
    if (!node) return;
    // Three fixed places in the node's own coordinates. The sprites are created without an image,
    // so they show nothing until one is set.
    for (eng::Vec2 at : {eng::Vec2(151, 57), eng::Vec2(370, 40), eng::Vec2(546, 53)}) {
        auto* star = eng::Sprite::create();
        star->setPosition(at);
        node->addChild(star, 0, 0);
    }
}

void GameKernel::initGift() { hasVideo(SDKUtil::getInstance()->hasVideo() ? 1 : 0); }
