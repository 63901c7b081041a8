// The three in-level tools at the bottom of the level: tool 0 clears one cell,
// tool 1 a row and a column, tool 2 every piece of one colour, none of them
// spending a move. A tap on a tool's button selects it (the screen dims but
// the board, snow falls), a tap on the board uses it there; a tool with no
// stock opens the booster shop for it. The board's touch handling calls
// useTool and toolOver; the buttons follow the stock every frame.
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/PropSystem.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "level/PropLayer.h"
#include <algorithm>

namespace {
using eng::format;
const char* const kFont = "fonts/PoetsenOne-Regular.ttf";
const char* const kSnowName = "tool_snow";

// The stock of tool t (PropSystem tool1 to tool3).
int& toolStock(int t) {
    PropSystem* s = PropSystem::getInstance();
    return t == 0 ? s->tool1 : t == 1 ? s->tool2 : s->tool3;
}

std::string plainImage(int t) { return format("game/tool_a_%d.png", t + 1); }
std::string selectedImage(int t) { return format("game/tool_%d.png", t + 1); }
} // namespace

// ---- the buttons

void GameKernel::initTool() {
    float w = visibleSize.width;
    float d = w > 720 ? (720 - w) / 2 : 0;
    for (int i = 0; i < 3; ++i) {
        eng::Vec2 at(w - 400 + 150 * float(i) + d, 70);

        auto* back = eng::Sprite::create("game/tool_bg.png");
        back->setPosition(at);
        back->setVisible(false);
        addChild(back, 1);
        toolBacks[i] = back;

        auto* button = eng::Button::create(plainImage(i));
        button->setName(format("tool_button_%d", i));
        button->setPosition(at);
        addChild(button, 2);
        // It acts at touch-down, with no press feedback of its own.
        button->addTouchEventListener([this, i](eng::Ref*, eng::Widget::TouchEventType type) {
            if (type == eng::Widget::TouchEventType::Began) toolTapped(i);
        });
        toolButtons[i] = button;

        const char* badgeImage = toolCounts[i] == 0 ? "game/tool_add.png" : "game/tool_yuan.png";
        auto* badge = eng::Sprite::create(badgeImage);
        badge->setName(format("tool_badge_%d", i));
        badge->setPosition(at + eng::Vec2(50, -35));
        addChild(badge, 3);
        toolBadges[i] = badge;
        eng::Label* label = eng::Label::createWithTTF(toolCounts[i] > 0 ? format("%d", toolCounts[i]) : "", kFont, 24);
        label->enableOutline({9, 74, 0, 255}, 1);
        eng::Size bs = badge->getContentSize();
        label->setPosition(bs.width / 2, bs.height / 2);
        badge->addChild(label);
        toolCountLabels[i] = label;

        if (toolCounts[i] == -1) {
            // Locked until its tutorial gives it.
            back->setImage("game/tool_suo.png");
            back->setVisible(true);
            button->setVisible(false);
            button->setTouchEnabled(false);
            badge->setVisible(false);
        }
    }
}

void GameKernel::showToolCount(int t) {
    if (toolCountLabels[t]) toolCountLabels[t]->setString(toolCounts[t] > 0 ? format("%d", toolCounts[t]) : "");
    if (toolBadges[t]) toolBadges[t]->setImage(toolCounts[t] > 0 ? "game/tool_yuan.png" : "game/tool_add.png");
}

void GameKernel::toolTapped(int t) {
    if (!canTouch) return;
    if (selectedTool != -1) {
        // Any tool button ends the tool mode.
        toolOver();
        return;
    }
    AudioUtils::playClickSound();
    if (toolCounts[t] != 0) {
        selectedTool = t;
        perpareTool();
    } else {
        eng::log("go to buy tools");
        if (PropLayer* shop = PropLayer::create()) {
            addChild(shop, 200);
            shop->setTools(t);
        } else {
            eng::log("tools: the booster shop could not be made");
        }
    }
    // The tool tutorials go on when their circled button is tapped.
    if (gradeShowing && getChildByName("grade_clip")) {
        gradeShowing = false;
        for (const char* name : {"grade_clip", "grade_hand", "grade_cicle"})
            if (getChildByName(name)) removeChildByName(name);
        showGrade();
    }
}

// ---- tool mode

void GameKernel::perpareTool() {
    int t = selectedTool;
    if (t < 0 || t > 2) return;
    float w = visibleSize.width, h = visibleSize.height;
    toolModeMarker = eng::Sprite::create();
    toolModeMarker->setPosition(w / 2, h / 2);
    toolModeMarker->setOpacity(0);
    addChild(toolModeMarker, 100);
    toolModeMarker->runAction(eng::FadeTo::create(0.05f, 150));

    if (toolBacks[t]) toolBacks[t]->setVisible(true);
    if (eng::Button* b = toolButtons[t]) {
        b->loadTextures(selectedImage(t), selectedImage(t));
        b->setLocalZOrder(gradeShowing ? 19 : 100);
    }
    while (eng::Node* old = getChildByName(kSnowName)) old->removeFromParent();
    auto* snow = eng::ParticleSystem::create("lizi/snow.plist");
    snow->setName(kSnowName);
    snow->setPosition(w / 2, 800);
    addChild(snow, 100);

    unscheduleTip();
    initToolBg();
    if (settingButton) settingButton->setTouchEnabled(false);
}

void GameKernel::initToolBg() {
    if (toolDim) {
        toolDim->stopAllActions();
        toolDim->runAction(eng::FadeTo::create(0.1f, 150));
        return;
    }
    // Dark everywhere but the board's cells.
    auto* stencil = eng::Layer::create();
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            if (holes[c][r] != 0 && moveSteps[c][r] == 0) continue;
            auto* cell = eng::Sprite::create("grade/bai.png");
            cell->setPosition(getPoint(c, r));
            cell->setScale(1.025641f);
            stencil->addChild(cell);
        }
    auto* clip = eng::ClippingNode::create();
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(true);
    clip->setStencil(stencil);
    toolDim = eng::ColorLayer::create({0, 0, 30, 0});
    toolDim->setScale(2);
    clip->addChild(toolDim);
    boardLayer->addChild(clip, 99);
    toolDim->runAction(eng::FadeTo::create(0.1f, 150));
}

void GameKernel::toolOver() {
    if (selectedTool == -1) return;
    int t = selectedTool;
    // At once: a cancel must not leave the tool armed for the next touch.
    selectedTool = -1;
    if (toolModeMarker) {
        toolModeMarker->runAction(eng::Sequence::create({eng::FadeTo::create(0.02f, 0), eng::RemoveSelf::create()}));
        toolModeMarker = nullptr;
        if (eng::Button* b = toolButtons[t]) {
            b->setLocalZOrder(2);
            b->loadTextures(plainImage(t), plainImage(t));
        }
        if (toolBacks[t]) toolBacks[t]->setVisible(false);
        scheduleTip();
        while (eng::Node* snow = getChildByName(kSnowName)) snow->removeFromParent();
        if (toolDim) {
            toolDim->stopAllActions();
            toolDim->runAction(eng::FadeTo::create(0.1f, 0));
        }
    }
    if (settingButton) settingButton->setTouchEnabled(true);
}

// ---- using a tool

void GameKernel::useTool(int col, int row) {
    int t = selectedTool;
    if (t < 0 || t > 2 || !onBoard(col, row)) return;
    if (toolCounts[t] > 0) --toolCounts[t];
    showToolCount(t);

    auto* sdk = SDKUtil::getInstance();
    if (t == 0) {
        sdk->addUserEvent("use", "daoju_jiandao");
        sdk->FireSelectContent("use", "item1");
    } else if (t == 1) {
        sdk->FireSelectContent("use", "item2");
        sdk->addUserEvent("use", "daoju_yanhua");
    } else {
        sdk->addUserEvent("use", "daoju_shuihu");
    }
    int& stock = toolStock(t);
    if (stock >= 1) --stock;

    dismissTutorialOverlay();

    eng::Vec2 at = getActualPoint(getPoint(col, row));
    if (t == 0) {
        AudioUtils::playSound("music/tool_0.mp3");
        moveBoardPending = true;
        markAvail(col, row, 0);
        runLater(0.2f, [this, at] { effectSkeleton("daoju1", "animation", false, this, at + eng::Vec2(0, -10), 501, 2); });
        runLater(1.5f, [this] { doClear(true); });
    } else if (t == 1) {
        AudioUtils::playSound("music/tool_1.mp3");
        runLater(0.2f, [this, at] { effectSkeleton("daoju2", "animation", false, this, at + eng::Vec2(0, -5), 101, 2); });
        runLater(0.8f, [this, col, row] {
            doTool2(col, row);
            doClear(true);
        });
    } else if (BaseBox* b = boxes[col][row]; b && b->type <= 9) {
        // The colour the piece had when the tool was used.
        int type = b->type, kind = b->kind;
        runLater(0.2f, [this, at] {
            AudioUtils::playSound("music/tool_2.mp3");
            effectSkeleton("daoju3", "animation", false, this, at, 101, 7);
        });
        runLater(0.8f, [this, col, row, type, kind] {
            float wait = matchColorTool(col, row, type, kind);
            runLater(std::max(wait, 0.f), [this] { doClear(true); });
        });
    } else {
        // Nothing to colour-clear: the board takes input again.
        eng::log("tools: tool 3 found no piece to take at %d,%d", col, row);
        canTouch = true;
    }
    PropSystem::getInstance()->SaveData();
}

// ---- the counts follow the stock

void GameKernel::updateScore(float) {
    if (harvesting || moves <= 0) return;
    for (int t = 0; t < 3; ++t) {
        if (toolCounts[t] == -1 || toolCounts[t] >= toolStock(t)) continue;
        // One step a frame; a tool just bought is selected at once.
        ++toolCounts[t];
        showToolCount(t);
        if (selectedTool == -1) {
            selectedTool = t;
            perpareTool();
        }
        return;
    }
}

// Marks the row and the column of tool 1, without the clear pass.
void GameKernel::doTool2(int col, int row) {
    for (int c = 0; c < cols; ++c) markAvail(c, row, 0);
    for (int r = 0; r < rows; ++r) markAvail(col, r, 0);
}
