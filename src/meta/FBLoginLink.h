#pragma once
#include "bridge/Observer.h"
#include "core/PopupLayer.h"
#include <functional>
#include <string>

namespace eng {
class Button;
class SkeletonNode;
} // namespace eng

// The account link, which the title opens after a login that brings a new
// user id: it asks for the cloud copy of the progress, waits with an animation,
// and when the answer comes it keeps the local progress or takes the cloud's
// level, coins and boosters, marks the tutorials the level has passed and
// recomputes the card chest. It grants the first social login's 20 coins once
// per install, and uploads the resulting progress as the new cloud copy.
class FBLoginLink : public PopupLayer, public Observer {
public:
    // Seconds before the close button shows when no answer comes.
    static constexpr float kCloseAfter = 8.0f;
    // The first social login's gift.
    static constexpr int kFirstLoginCoins = 20;

    static FBLoginLink* create();
    bool init() override;
    void initUi();

    // 10086 the cloud copy, 10087 none; every answer and every later event
    // runs the first-login reward and uploads the progress.
    void OnNotify(int event, const char* param) override;
    // The restore rule over the cloud copy's text.
    void synchronizeData(const char* text);
    // The first social login's 20 coins, once per install.
    void reward();

    // Where a first-login reward plays: a dimming panel at z, the shine and the
    // gift icon at z + 1 on `host`; `credit` runs when the icon reaches its
    // adding step (2.6 s in).
    static void playReward(eng::Node* host, int z, const std::string& icon, std::function<void()> credit);

    // The tutorials a restored level has passed, and the card chest it is at.
    static void markTutorials(int level);
    static int cardIndexFor(int level);

    eng::SkeletonNode* waiting = nullptr;
    eng::Button* closeButton = nullptr;
    // The cloud's answer (10086 or 10087) has come.
    bool answered = false;

protected:
    ~FBLoginLink() override;
    void onExit() override;
    void popOut(std::function<void()> done) override { done(); }

private:
    void answerShown();
    // Adds the first-login coins if they are still owed.
    void creditCoins();

    bool coinsOwed_ = false;
};
