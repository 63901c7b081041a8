// The boosters brought into a normal level, applied when play begins: the free
// pair a video won (a column beam and a bomb), and the pre-level boosters the
// player chose (+3 moves, a column beam and a bomb, a colour bomb). Each is
// spent when play begins; comets carry the specials onto randomly picked plain
// gems. Input stays off until the last of these start effects has landed.
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/PropSystem.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "level/PreLevelSteps.h"
#include "meta/LevelScene.h"
#include <cstddef>
#include <vector>

// ---- picking gems

std::vector<eng::RefPtr<BaseBox>> GameKernel::boosterGems() const {
    std::vector<eng::RefPtr<BaseBox>> gems;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (plainGem(c, r)) gems.emplace_back(boxes[c][r]);
    return gems;
}

eng::RefPtr<BaseBox> GameKernel::pickBoosterGem(std::vector<eng::RefPtr<BaseBox>>& gems) {
    if (gems.empty()) return {};
    size_t at = size_t(eng::rand()) % gems.size();
    eng::RefPtr<BaseBox> gem = gems[at];
    gems.erase(gems.begin() + std::ptrdiff_t(at));
    // Reserved: no later pick of this start takes it again.
    gem->setLocalZOrder(BoardDepth::Chosen);
    return gem;
}

// ---- comets and the gem effect

void GameKernel::startEffectBegan() {
    ++startEffectsPending;
    canTouch = false;
}

void GameKernel::startEffectLanded() {
    if (startEffectsPending <= 0) return;
    if (--startEffectsPending == 0) canTouch = true;
}

void GameKernel::launchBoosterComet(const BoosterComet& how, eng::RefPtr<BaseBox> gem, int kind,
                                    std::function<void()> landed) {
    int col = gem->col, row = gem->row;
    eng::Vec2 cell = getActualPoint(getPoint(col, row));
    eng::Node* comet = eng::ParticleSystem::create("lizi/FX_Hero_Comet2.plist");
    if (!comet) comet = eng::Node::create();
    comet->setScale(1.3f);
    comet->setPosition(how.from);
    addChild(comet, how.z);
    std::vector<eng::FiniteTimeAction*> steps;
    if (how.wait > 0) steps.push_back(eng::Delay::create(how.wait));
    if (how.arc) steps.push_back(eng::JumpTo::create(how.travel, cell, 200, 1));
    else steps.push_back(eng::MoveTo::create(how.travel, cell));
    steps.push_back(eng::Call::create([this, gem, col, row, kind, landed] {
        boosterGemEffect(gem, col, row, kind);
        if (landed) landed();
    }));
    steps.push_back(eng::Delay::create(0.3f));
    steps.push_back(eng::RemoveSelf::create());
    comet->runAction(eng::Sequence::create(steps));
}

void GameKernel::boosterGemEffect(const eng::RefPtr<BaseBox>& gem, int col, int row, int kind) {
    eng::Vec2 at = getActualPoint(getPoint(col, row));
    if (eng::ParticleSystem* change = effectParticle("lizi/change.plist", this, at, 20))
        change->runAction(eng::Sequence::create({eng::Delay::create(1.5f), eng::RemoveSelf::create()}));
    // The special goes only to the gem that was picked, if it still stands there.
    if (!gem || !onBoard(col, row) || boxes[col][row] != gem.get()) {
        if (gem && gem->getLocalZOrder() == BoardDepth::Chosen) gem->setLocalZOrder(BoardDepth::Piece);
        eng::log("boosters: the gem picked at %d,%d has gone; no special there", col, row);
        return;
    }
    gem->setLocalZOrder(BoardDepth::Piece);
    gem->setSpecial(kind);
    specialFlash(at);
}

void GameKernel::specialFlash(const eng::Vec2& at) {
    auto* flash = eng::Sprite::create("lizi/r.png");
    flash->setPosition(at);
    flash->setOpacity(200);
    addChild(flash, 20);
    flash->runAction(eng::Sequence::create(
        {eng::easeIn(eng::Sequence::create({eng::ScaleTo::create(0.2f, 3.5f),
                                            eng::Spawn::create({eng::ScaleTo::create(0.3f, 0), eng::FadeOut::create(0.3f)})}),
                     1.5f),
         eng::RemoveSelf::create()}));
}

int GameKernel::launchBeamAndBomb(float wait, const BoosterComet& how, std::function<void()> landed) {
    auto gems = boosterGems();
    int picks = 0;
    for (int i = 0; i < 2; ++i) {
        eng::RefPtr<BaseBox> gem = pickBoosterGem(gems);
        if (!gem) break;
        ++picks;
        startEffectBegan();
        int kind = i == 0 ? 2 : 3;  // a column beam, then a bomb
        runLater(wait + 0.3f * float(i), [this, how, gem, kind, landed] {
            launchBoosterComet(how, gem, kind, [this, landed] {
                if (landed) landed();
                startEffectLanded();
            });
        });
    }
    return picks;
}

// ---- free boosters

void GameKernel::initFreeBoots() {
    if (LevelScene::freeBoots != 1) {
        LevelScene::freeBoots = 0;
        return;
    }
    float w = visibleSize.width, h = visibleSize.height;
    if (eng::SkeletonNode* gift = effectSkeleton("gift_box", "animation", false, this, {w / 2, h / 2 + 100}, 30, 0)) {
        gift->setScale(0.78f);
        gift->runAction(eng::Sequence::create(
            {eng::Delay::create(2.5f), eng::ScaleTo::create(0.2f, 1.0f), eng::RemoveSelf::create()}));
    }
    canTouch = false;
    int picks = launchBeamAndBomb(2.2f, {{w / 2, h / 2 + 200}, 40, 0.1f, 0.5f, true}, [this] {
        // The free pair is owed no more once both have landed.
        if (++freeBootsLanded == 2) LevelScene::freeBoots = 0;
    });
    if (picks < 2)
        eng::log("boosters: only %d plain gem%s for the free boosters; they are owed to the next level", picks,
                 picks == 1 ? "" : "s");
    if (startEffectsPending == 0) canTouch = true;
}

// ---- brought boosters

void GameKernel::initBringTools() {
    PropSystem* stock = PropSystem::getInstance();
    bool chosen[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!LevelScene::g_bringBoots[i]) continue;
        if (PreLevelSteps::stockOf(i) < 1) {
            // A retry that skips the pre-level screen would spend it below 0.
            LevelScene::g_bringBoots[i] = false;
            eng::log("boosters: booster %d was chosen with none left; it is not applied", i + 1);
            continue;
        }
        chosen[i] = true;
    }
    float w = visibleSize.width, h = visibleSize.height;
    bool acted = false;

    if (chosen[0]) {
        acted = true;
        canTouch = false;
        SDKUtil::getInstance()->addUserEvent("use", "daoju_move3");
        stock->addOutTool1(-1);
        stock->SaveData();
        startEffectBegan();
        addMovesStep("game/out_tool_1.png", 1.25f, 0.6f, 3, [this] { startEffectLanded(); });
    }

    bool bombsDone = true;
    if (chosen[1]) {
        acted = true;
        SDKUtil::getInstance()->addUserEvent("use", "daoju_heng_bomb");
        stock->addOutTool2(-1);
        stock->SaveData();
        canTouch = false;
        int picks = launchBeamAndBomb(0, {{w / 2, h + 100}, 20, 0.1f, 0.4f, false}, nullptr);
        bombsDone = picks == 2;
        if (!bombsDone)
            eng::log("boosters: only %d plain gem%s for booster 2; booster 3 waits for another start", picks,
                     picks == 1 ? "" : "s");
    }

    if (chosen[2] && (!chosen[1] || bombsDone)) {
        acted = true;
        SDKUtil::getInstance()->addUserEvent("use", "daoju_hudie");
        stock->addOutTool3(-1);
        stock->SaveData();
        canTouch = false;
        auto gems = boosterGems();
        if (eng::RefPtr<BaseBox> gem = pickBoosterGem(gems)) {
            startEffectBegan();
            runLater(0.35f, [this, gem, w, h] {
                launchBoosterComet({{w / 2, h + 80}, 20, 0, 0.4f, false}, gem, 4, [this] { startEffectLanded(); });
            });
        } else {
            eng::log("boosters: no plain gem for booster 3");
        }
    }
    // Input always comes back, also when no effect could be made.
    if (acted && startEffectsPending == 0) canTouch = true;
}
