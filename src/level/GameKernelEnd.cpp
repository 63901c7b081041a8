// The end of a turn and of a level: the decision taken on every settled board
// (play on, out of moves, or every goal met), the bonus time that turns the
// moves left into beams and fires the specials, and the win decision that
// picks the rate screen, the first-clear reward or the win screen.
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/TargetUtils.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "level/MasterReward.h"
#include "level/RateLayer.h"
#include "level/WinLayer.h"
#include "meta/LevelScene.h"
#include "modes/test/AutomaticGame.h"
#include <algorithm>
#include <vector>

// ---- the end-of-turn decision

bool GameKernel::checkGame() {
    if (gameOver) return true;
    if (mode != 1) return false;
    for (int i = 0; i < std::clamp(targetCount, 0, 4); ++i) {
        if (targetLeft[i] <= 0) continue;
        if (moves > 0) return false;
        eng::log("----- you are Lose ! -------");
        canTouch = false;
        runLater(0.5f, [this] {
            // The automatic test offers no continues: the loss is counted and the test goes on.
            if (automaticTest && AutomaticGame::testing()) {
                hasVideo(1);
                return;
            }
            AudioUtils::playLoseMusic();
            showVideoOutofMove();
        });
        return true;
    }
    // Every goal is met (or the level has none).
    if (moves >= 0) {
        canTouch = false;
        levelComplete();
        return true;
    }
    // The bonus time has spent its last move.
    if (hasSpecial()) {
        doHarvest();
        return true;
    }
    gameOver = true;
    winSequence();
    return true;
}

void GameKernel::winSequence() {
    runAction(eng::Sequence::create({eng::Delay::create(0.5f), eng::Call::create([this] { yanhuaAction(); }),
                                     eng::Delay::create(0.5f), eng::Call::create([this] { showWin(); })}));
}

// ---- the bonus time

void GameKernel::levelComplete() {
    AudioUtils::playBonusMusic();
    float w = visibleSize.width, h = visibleSize.height;
    eng::RefPtr<eng::Node> dim = eng::ColorLayer::create({0, 0, 0, 0});
    addChild(dim.get(), 100);
    dim->runAction(eng::FadeTo::create(0.1f, 50));
    effectSkeleton("bonustime", "animation", false, this, {w / 2, h / 2}, 110, 0);
    // The banner's timing runs on the board, so the bonus time comes even when
    // the skeleton cache lacks the banner.
    runLater(1.5f, [this, dim, w, h] {
        effectParticle("ani/bonustime/sahua_1.plist", this, {w / 2, h / 2 + 80}, 120);
        harvesting = true;
        runLater(3.0f, [this, dim] {
            dim->removeFromParent();
            harvestTime();
        });
    });
}

bool GameKernel::plainGem(int col, int row) const {
    BaseBox* b = boxes[col][row];
    return clearMarks[col][row] <= ClearMark::Idle && b && b->type <= 8 && !cages[col][row] && !paopaos[col][row] &&
           b->special == 0 && b->getLocalZOrder() != BoardDepth::Chosen;
}

void GameKernel::harvestTime() {
    AudioUtils::playGameMusic();
    int n = moves;
    std::vector<eng::RefPtr<BaseBox>> gems;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (plainGem(c, r)) gems.emplace_back(boxes[c][r]);
    for (int i = 0; i < n; ++i) {
        int kindDraw = eng::rand();
        if (gems.empty()) break;
        size_t pick = size_t(eng::rand()) % gems.size();
        eng::RefPtr<BaseBox> gem = gems[pick];
        gems.erase(gems.begin() + long(pick));
        gem->setLocalZOrder(BoardDepth::Chosen);
        int col = gem->col, row = gem->row, kind = kindDraw % 2 + 1;
        runLater(float(i) * 0.15f, [this, col, row, kind] { harvestConvert(col, row, kind); });
    }
    // The firing step waits for every move, even when the gems ran out first.
    runLater(float(n) * 0.15f + 0.6f, [this] {
        --moves;  // -1 after the last conversion: the bonus time is over
        doHarvest();
    });
}

void GameKernel::harvestConvert(int col, int row, int kind) {
    --moves;
    setMove(moves);
    score += 1000;
    AudioUtils::playSound("music/build.mp3");
    BaseBox* b = onBoard(col, row) ? boxes[col][row] : nullptr;
    if (!b) return;
    b->setLocalZOrder(7);
    b->setSpecial(kind);
    b->setRotation(-180);
    b->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::RotateBy::create(0.4f, 180), eng::JumpTo::create(0.4f, getPoint(col, row), 80, 1),
                             eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.4f), eng::ScaleTo::create(0.2f, 1)})}),
         eng::Call::create([b] { b->setLocalZOrder(BoardDepth::Chosen); })}));
    effectSkeleton("exp_combine", "animation", false, boardClip, getPoint(col, row), 6, 1.6f);
}

void GameKernel::doHarvest() {
    harvesting = true;
    int marked = 0;
    for (int r = rows - 1; r >= 0 && marked < 3; --r)
        for (int c = 0; c < cols && marked < 3; ++c)
            if (boxes[c][r] && boxes[c][r]->special > 0) {
                clearMarks[c][r] = ClearMark::Clear;
                ++marked;
            }
    doClear(true);
}

// ---- the win decision

eng::Node* GameKernel::levelHost() {
    if (GameScene::myGameScene) return GameScene::myGameScene;
    return eng::Stage::instance().getRunningScene();
}

void GameKernel::showWin() {
    SDKUtil::getInstance()->FirePostScore("1", level, score);
    bool hard = TargetUtils::getInstance()->getHard(level) != 0;
    int reached = eng::Store::instance().getInt("maxlevel", 1);
    int current = LevelScene::curLevel;

    // The rate screen (at most once a run, on levels 20, 30 ...) takes the
    // place of a hard level's first-clear reward; either hands over to the
    // win screen when it goes, and to the win screen at once when it cannot be made.
    if (!LevelScene::g_gameRate && current >= 20 && current % 10 == 0 &&
        !eng::Store::instance().getBool("has_aready_rate", false)) {
        LevelScene::g_gameRate = true;
        eng::Node* scene = eng::Stage::instance().getRunningScene();
        RateLayer* rate = scene ? RateLayer::create() : nullptr;
        if (rate) {
            rate->setScore(level, score);
            scene->addChild(rate, 100);
            return;
        }
        eng::log("level %d won: the rate screen could not be made; the win screen follows", level);
    } else if (reached == current && hard) {
        eng::Node* host = levelHost();
        MasterReward* reward = host ? MasterReward::create() : nullptr;
        if (reward) {
            host->addChild(reward, 200);
            return;
        }
        eng::log("level %d won: the first-clear reward could not be made; the win screen follows", level);
    }
    AudioUtils::playWinMusic();
    WinLayer* win = WinLayer::create();
    if (!win) {
        eng::log("level %d won: the win screen could not be made", level);
        return;
    }
    addChild(win, 100);
    win->setData(level, score);
}

// ---- operations no flow calls

// No flow calls this.
bool GameKernel::checkWin() {
    if (mode != 1) return false;
    for (int i = 0; i < std::clamp(targetCount, 0, 4); ++i)
        if (targetLeft[i] > 0) return false;
    return true;
}

// No flow calls this.
bool GameKernel::checkLose() { return mode == 1 && moves <= 0; }

// No flow calls this.
bool GameKernel::firstFail3Times() {
    auto& store = eng::Store::instance();
    if (continuesBought < 3 || moves != 1 || !store.getBool("first-fail-3times", true)) return false;
    store.setBool("first-fail-3times", false);
    runAction(eng::Sequence::create({eng::Delay::create(0.2f), eng::Call::create([this] {
                                         score += moves * 1000;
                                         yanhuaAction();
                                     }),
                                     eng::Delay::create(0.2f), eng::Call::create([this] { showWin(); })}));
    return true;
}

// No flow calls this.
void GameKernel::showSkip() {
    gameOver = false;
    auto* label = eng::Label::createWithTTF("Tap to skip", "fonts/PoetsenOne-Regular.ttf", 36);
    label->enableOutline({125, 62, 125, 255}, 2);
    label->setName("tap_skip");
    label->setPosition(visibleSize.width / 2, 350);
    label->setOpacity(0);
    addChild(label, 20);
    label->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::Spawn::create({eng::ScaleTo::create(0.5f, 1.1f), eng::FadeIn::create(0.4f)}),
         eng::Spawn::create({eng::ScaleTo::create(0.5f, 1), eng::FadeTo::create(0.4f, 150)})})));
}

// No flow calls this: the continue of the play-against-the-computer mode.
void GameKernel::playOn() {
    AudioUtils::playSound("music/add5move.mp3");
    runLater(0.3f, [this] {
        int lowered = 0;
        for (int r = rows - 1; r >= 1 && lowered < 5; --r)
            for (int c = 0; c < cols && lowered < 5; ++c)
                if (pkBgs[c][r] && pkBgs[c][r]->getName() == "pk1") {
                    --pkAiTiles;
                    ++lowered;
                }
        // Cells inside the border that hold a plain gem.
        std::vector<std::pair<int, int>> candidates;
        for (int c = 1; c <= cols - 2; ++c)
            for (int r = 1; r <= rows - 2; ++r)
                if (BaseBox* b = boxes[c][r]; b && b->special == 0 && b->type <= 8) candidates.emplace_back(c, r);
        if (candidates.empty()) return;
        int col = 0, row = 0;
        do {
            col = eng::randomInt(1, cols - 2);
            row = eng::randomInt(1, rows - 2);
        } while (!(boxes[col][row] && boxes[col][row]->special == 0 && boxes[col][row]->type <= 8));
        float w = visibleSize.width, h = visibleSize.height;
        eng::Vec2 cell = getActualPoint(getPoint(col, row));
        eng::ParticleSystem* comet = eng::ParticleSystem::create("lizi/FX_Hero_Comet2.plist");
        if (!comet) return;
        comet->setPosition(w / 2, h);
        addChild(comet, 20);
        comet->runAction(eng::Sequence::create(
            {eng::Delay::create(0.5f), eng::MoveTo::create(0.4f, cell), eng::Call::create([this, col, row, cell] {
                 if (auto* burst = effectParticle("lizi/change.plist", this, cell, 20))
                     burst->runAction(eng::Sequence::create({eng::Delay::create(1.5f), eng::RemoveSelf::create()}));
                 if (BaseBox* b = boxes[col][row]) b->setSpecial(4);
                 canTouch = true;
                 aiTurn = false;
                 specialFlash(cell);
                 AudioUtils::playSound("music/build.mp3");
             }),
             eng::Delay::create(0.3f), eng::RemoveSelf::create()}));
    });
}
