/*
 * Shows one level's stored test counters and lets a swipe change the level. init() fills the
 * layout and then attaches the touch listener; moved() changes LevelScene::curLevel and calls
 * updata(), which reads the store afresh. The level is shared with the rest of the game, so the
 * one swiped to stays selected after closing.
 */
#include "modes/test/AutomaticData.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/TouchListener.h"
#include "engine/ui/Text.h"
#include "meta/LevelScene.h"
#include "modes/test/AutomaticGame.h"
#include "modes/test/AutomaticLayer.h"

using namespace eng;

AutomaticData* AutomaticData::create() { return makeRef<AutomaticData>(); }

bool AutomaticData::init() {
    if (!initPopup("AutomaticData", "automatic/data_statistics_lv.csb", Entrance::Fit)) return false;
    initUi();
    initListener();
    return true;
}

void AutomaticData::initUi() {
    root = getLayout();
    onButton("Button_close", [this] { closeScreen(); });
    updata();
}

void AutomaticData::initListener() {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*) {
        // Each new touch may change the level once more.
        swipeArmed = true;
        return true;
    };
    listener->onTouchMoved = [this](Touch* t) { moved(t->getDelta().x); };
    Input::instance().addTouchListener(listener, root);
}

void AutomaticData::moved(float dx) {
    if (!swipeArmed) return;
    int level = LevelScene::curLevel;
    // dx is the step of a single move event, not the whole drag: two events of 10 points do
    // nothing, one of 16 changes the level.
    if (dx > kSwipe) {
        // To the right: the level before, never below the first.
        if (level < 2) return;
        // Disarmed only when the level really changes; a right swipe on level 1 returns above, and
        // the same touch can still go left.
        swipeArmed = false;
        LevelScene::curLevel = level - 1;
        updata();
    } else if (dx < -kSwipe) {
        swipeArmed = false;
        LevelScene::curLevel = level + 1;
        updata();
    }
}

std::string AutomaticData::lossRate(int plays, int wins) {
    // 8 plays with 3 wins give 5 * 100 / 8, shown as "62.50%". The test on plays avoids dividing
    // by zero.
    float rate = plays > 0 ? float(plays - wins) * 100.0f / float(plays) : 0.0f;
    return format("%.2f%%", double(rate));
}

void AutomaticData::updata() {
    const int level = LevelScene::curLevel;
    auto& store = Store::instance();
    auto get = [&](const char* name) { return store.getInt(AutomaticGame::levelKey(name, level), 0); };
    const int plays = get("play-number"), wins = get("win-number");
    // The order is tied to the layout: values[0] goes to "Text_1" and values[11] to "Text_12".
    // Counters not stored yet read as 0.
    const std::string values[kLabels] = {
        format("%d", level),
        format("%d", plays),
        format("%d", wins),
        format("%d", plays - wins),
        lossRate(plays, wins),
        format("%d", get("use-add3step")),
        format("%d", get("win-setp-0-5")),
        format("%d", get("win-setp-5-10")),
        format("%d", get("win-setp-10jia")),
        format("%d", get("fail-target-0-5")),
        format("%d", get("fail-target-5-10")),
        format("%d", get("fail-target-10jia")),
    };
    for (int i = 0; i < kLabels; ++i) {
        auto* text = find<Text>(format("Text_%d", i + 1));
        if (!text) continue;
        text->setString(values[i]);
        text->runAction(Sequence::create({Spawn::create({ScaleTo::create(0.1f, 1.2f), FadeOut::create(0.1f)}),
                                          Spawn::create({ScaleTo::create(0.1f, 1.0f), FadeIn::create(0.1f)})}));
    }
}

void AutomaticData::closeScreen() {
    // popOut() finishes at once, so close() may drop the last other reference; this one keeps the
    // object alive until the function returns.
    RefPtr<AutomaticData> self(this);
    close();
    AutomaticLayer::openOn(Stage::instance().getRunningScene());
}
