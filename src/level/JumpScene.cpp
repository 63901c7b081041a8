#include "level/JumpScene.h"
#include "core/AudioUtils.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/LayoutLoader.h"

using namespace eng;

namespace {

// The closing iris, while its step has not run. When the scene it covers goes
// some other way, the cover leaves the running tree and no longer counts.
RefPtr<ClippingNode>& closing() {
    static RefPtr<ClippingNode> clip;
    return clip;
}

// The cover inside an inverted clip whose stencil, the iris, sits at the window's
// centre at `scale`: the cover shows only outside the iris.
ClippingNode* makeIris(float scale, Sprite*& stencil) {
    Size win = Stage::instance().getWinSize();
    Node* cover = LayoutLoader::createNode(JumpScene::kCoverLayout);
    if (!cover) {
        log("JumpScene: no cover layout %s; a black cover stands in", JumpScene::kCoverLayout);
        cover = ColorLayer::create(Color4B(0, 0, 0, 255), win.width, win.height);
    }
    auto* clip = ClippingNode::create();
    clip->setContentSize(win);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(cover, 1);
    stencil = Sprite::create(JumpScene::kStencil);
    stencil->setPosition(win.width / 2, win.height / 2);
    stencil->setScale(scale);
    clip->setStencil(stencil);
    return clip;
}

} // namespace

bool JumpScene::isClosing() {
    ClippingNode* clip = closing().get();
    return clip && clip->isRunning();
}

void JumpScene::leaveUi(std::function<void()> step) {
    if (isClosing()) {
        log("JumpScene: the iris is already closing; this change of scene is ignored");
        return;
    }
    closing().reset();
    Scene* running = Stage::instance().getRunningScene();
    if (!running) {
        log("JumpScene: no scene is running; the step runs at once");
        if (step) step();
        return;
    }
    Sprite* stencil = nullptr;
    ClippingNode* clip = makeIris(20, stencil);
    running->addChild(clip, kCloseZ, kCloseName);
    closing() = clip;
    stencil->runAction(Sequence::create({
        Ease::create(ScaleTo::create(0.3f, 0.6f), Ease::Curve::SineOut),
        ScaleTo::create(0.2f, 0),  // the window is covered now
        Delay::create(0.1f),
        Call::create([step = std::move(step)] {
            closing().reset();
            if (step) step();
        }),
    }));
    // The cover stays: it goes with the old scene.
    AudioUtils::playSound(kSound);
}

void JumpScene::enterUi(Node* root) {
    if (!root) return;
    Sprite* stencil = nullptr;
    ClippingNode* clip = makeIris(0, stencil);
    root->addChild(clip, kOpenZ);
    stencil->runAction(Sequence::create({
        Ease::create(ScaleTo::create(0.4f, 1), Ease::Curve::SineIn),
        ScaleTo::create(0.2f, 20),
        Call::create([clip] { clip->removeFromParent(); }),
    }));
    AudioUtils::playSound(kSound);
}
