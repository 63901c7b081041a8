// Clear effects: the burst of a cleared piece, the sounds and effects of hits
// on floors, obstacles, cages and bubbles, and the fireworks of a won level.
// They only draw and play sounds; the damage itself is done by the callers.
#include "board/GameKernel.h"
#include "core/AudioUtils.h"
#include "core/ParticalPool.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include <cstdio>
#include <functional>

// ---- helpers shared by the effects of the board

void GameKernel::runLater(float seconds, std::function<void()> fn) {
    // The wait is an action on the kernel node itself, so the callback comes through the same
    // action system as the board's animations. Callbacks should capture values or look cells up
    // again, as the board may change meanwhile.
    runAction(eng::Sequence::create({eng::Delay::create(seconds), eng::Call::create(std::move(fn))}));
}

// Returns null when the skeleton data or the parent is missing, so a caller that uses the result
// must test it. With a life of 0 or less nothing removes the node here; the caller has to.
eng::SkeletonNode* GameKernel::effectSkeleton(const std::string& name, const std::string& animation, bool loop,
                                              eng::Node* parent, const eng::Vec2& at, int z, float life) {
    eng::SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData(name);
    if (!data || !parent) return nullptr;
    eng::SkeletonNode* node = eng::SkeletonNode::create(data);
    if (!node) return nullptr;
    node->setPosition(at);
    parent->addChild(node, z);
    node->setAnimation(0, animation, loop);
    if (life > 0) node->runAction(eng::Sequence::create({eng::Delay::create(life), eng::RemoveSelf::create()}));
    return node;
}

// The position is in the parent's coordinates: effects on boardLayer take getPoint directly, while
// obstacleAction converts with getActualPoint for the one it puts on the kernel. The emitter
// removes itself when finished, so the returned pointer is for immediate setup only.
eng::ParticleSystem* GameKernel::effectParticle(const std::string& file, eng::Node* parent, const eng::Vec2& at, int z,
                                                float scale) {
    if (!parent) return nullptr;
    auto* p = eng::ParticleSystem::create(file);
    if (!p) return nullptr;
    p->setAutoRemoveOnFinish(true);
    p->setPosition(at);
    p->setScale(scale);
    parent->addChild(p, z);
    return p;
}

// ---- pieces

void GameKernel::boxAction(int type, int col, int row) {
    // The kind comes from the piece still in the slot, so call this before the slot is emptied. An
    // empty or off-board cell counts as kind 0, which gives type 9 its plain sound.
    BaseBox* b = onBoard(col, row) ? boxes[col][row] : nullptr;
    pieceBurst(type, b ? b->kind : 0, col, row);
}

// Takes the kind from the caller and so works for pieces already gone from the board. Types 1 to 8
// borrow an emitter from the pool, type 9 has its own effects, and other types show nothing.
void GameKernel::pieceBurst(int type, int kind, int col, int row) {
    if (type >= 1 && type <= 8) {
        eng::ParticleSystem* p = ParticalPool::getInstance()->getPartical();
        if (!p) return;  // every burst is on screen already
        p->setPosition(getPoint(col, row));
        boardLayer->addChild(p, BoardLayerZ::LowEffect);
        // A pooled emitter has been used before, so it is restarted and given the picture of this
        // type; without that it would carry over its last burst.
        p->resetSystem();
        char image[32];
        std::snprintf(image, sizeof image, "lizi/%d.png", type);
        p->setTexture(image);
        // The callback owns a reference for the whole second. The emitter goes back to the pool
        // first and leaves the screen second, and the reference covers the gap.
        eng::RefPtr<eng::ParticleSystem> keep = p;
        runLater(1.f, [keep] {
            ParticalPool::getInstance()->recoverPartical(keep.get());
            keep->removeFromParent();
        });
    } else if (type == 9) {
        if (kind == 2) {
            effectParticle("lizi/baomihua_1.plist", boardLayer, getPoint(col, row), 20);
            AudioUtils::playSound("music/zhenzhu.mp3");
        } else {
            AudioUtils::playSound4("music/fruit2.mp3");
        }
    }
}

// ---- floors

void GameKernel::floorSound(int kind) {
    // Only kinds 3 and 5 have a sound. hitFloor plays it on every hit, also when a goal takes the
    // floor and floorAction is skipped.
    if (kind == 3) AudioUtils::playSound4("music/niba.mp3");
    else if (kind == 5) AudioUtils::playSound4("music/ice.mp3");
}

void GameKernel::floorAction(int kind, int col, int row) {
    eng::Vec2 at = getPoint(col, row);
    switch (kind) {
    case 1: effectParticle("lizi/guojiang2.plist", boardLayer, at, 20); break;
    case 3: effectParticle("lizi/binggandiban_1.plist", boardLayer, at, 20); break;
    case 5: {
        auto* ice = eng::Armature::create("ice");
        ice->setPosition(at);
        boardLayer->addChild(ice, BoardLayerZ::Effect);
        ice->playByIndex(0);
        // The ice shows for 0.3 s and fades for 0.2 s; as an armature it has no automatic removal
        // set here and needs the explicit one.
        ice->runAction(eng::Sequence::create(
            {eng::Delay::create(0.3f), eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
        break;
    }
    default: break;
    }
}

// ---- obstacles

void GameKernel::obstacleSound(int type) {
    // Played on each hit of a kind-0 obstacle, before the level changes, whereas obstacleAction is
    // left out when a goal takes the obstacle. The wood sound varies with the current combo.
    switch (type) {
    case 1: AudioUtils::playWoodSound(combo + 1); break;
    case 2: AudioUtils::playSound4("music/obstacle_2.mp3"); break;
    case 3: AudioUtils::playSound4("music/soil.mp3"); break;
    case 5:
    case 21: AudioUtils::playSound4("music/yun_2.mp3"); break;
    default: break;
    }
}

void GameKernel::obstacleAction(int type, int col, int row) {
    eng::Vec2 at = getPoint(col, row);
    // Reads the level before the hit lowers it: 3 selects the 3-to-2 effect and 2 the 2-to-1
    // effect. On the final hit the slot is already empty, so the level is 0 and type 2 only plays
    // its sound.
    int level = obstacles[col][row] ? obstacles[col][row]->level : 0;
    switch (type) {
    case 1:
        AudioUtils::playSound("music/obstacle_1.mp3");
        effectParticle("lizi2/muxiangzha_lizi_1.plist", this, getActualPoint(at), 100);
        break;
    case 2:
        if (level == 3) effectParticle("lizi/tiantianquan3to2.plist", boardLayer, at, 20);
        else if (level == 2) effectParticle("lizi/tiantianquan2to1.plist", boardLayer, at, 20);
        AudioUtils::playSound("music/obstacle_2.mp3");
        break;
    case 3: AudioUtils::playSound("music/soil.mp3"); break;
    case 5:
        AudioUtils::playSound("music/yun_2.mp3");
        effectParticle("lizi/yun.plist", boardLayer, at, 20, 2);
        break;
    case 21:
        AudioUtils::playSound("music/yun_2.mp3");
        effectParticle("lizi/luoboye.plist", boardLayer, at, 20);
        break;
    default: break;
    }
}

// ---- cages and bubbles

void GameKernel::cageAction(int kind, int col, int row) {
    if (kind != 1) return;
    AudioUtils::playSound("music/obstacle_2.mp3");
    // Also the level before the hit, as hitCage lowers it afterwards. Level 2 plays longzi_2_zha;
    // any other level, or an empty slot, plays longzi_1_zha.
    int level = cages[col][row] ? cages[col][row]->level : 1;
    effectSkeleton("cage", level == 2 ? "longzi_2_zha" : "longzi_1_zha", false, boardLayer, getPoint(col, row), 20, 1.f);
}

// Gets the kind as a value because hitPaoPao may already have emptied the slot by the time it
// calls.
void GameKernel::paopaoAction(int kind, int col, int row) {
    eng::Vec2 at = getPoint(col, row);
    if (kind == 2) effectParticle("lizi/paopao1_1.plist", boardLayer, at, 20);
    else if (kind == 1) effectParticle("lizi/paopaoxiaochu.plist", boardLayer, at, 20);
    AudioUtils::playSound("music/fruit1.mp3");
}

// ---- the fireworks of a won level

void GameKernel::yanhuaAction() {
    float w = visibleSize.width, h = visibleSize.height;
    for (int k = 0; k < 100; ++k) {
        // Each burst gets its own 0.2 s window: the first comes 0.8 to 1.0 s after the call, the
        // second 1.0 to 1.2 s, and the last after about 20.6 to 20.8 s. The order is kept while
        // the rhythm stays uneven.
        float delay = float(k) * 0.2f + 0.8f + 0.2f * eng::random0To1();
        runLater(delay, [this, w, h] {
            // Drawn when the burst fires, not when it is scheduled. The height starts at half the
            // screen, so bursts stay in the upper part.
            eng::Vec2 at(float(eng::randomInt(0, int(w))), h / 2 + float(eng::randomInt(0, int(h / 2))));
            auto* holder = eng::Node::create();
            holder->setPosition(at);
            // The holder's factor of 0.5 to 1 multiplies the armature's own scale of 3, giving
            // bursts between 1.5 and 3 times the original size.
            holder->setScale(float(eng::randomInt(0, 50) + 50) / 100);
            addChild(holder, 10000000);
            auto* burst = eng::Armature::create("yanhua2");
            burst->setScale(3);
            auto part = [] { return uint8_t(eng::random0To1() * 255); };
            uint8_t r = part(), g = part(), b = part();
            burst->setColor({r, g, b});
            holder->addChild(burst, 111);
            burst->playByIndex(0);
            // Removing the holder takes the armature with it. At 1.5 s each and five starts a
            // second, about seven or eight are on screen together.
            holder->runAction(eng::Sequence::create({eng::Delay::create(1.5f), eng::RemoveSelf::create()}));
        });
    }
}
