#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
class Text;
} // namespace eng

// The timed mode's entry popup: three stages a day, each played against the
// clock. The first play of a stage each day is free, later ones cost coins;
// a stage played today offers one free entry for a rewarded video per day.
// Stages 2 and 3 open with progress on the map, and a countdown runs to local
// midnight, when the daily counts start again. A start leads through the iris
// into a timed level. The map adds it at z 500 with tag 10003.
class CastingMainLayer : public PopupLayer {
public:
    static constexpr int kTag = 10003;
    static constexpr int kZ = 500;
    // The free entry by video (the event win screen uses the same type; the
    // two never live at the same time).
    static constexpr VideoType kVideoType = 16;
    // "maxlevel" from which stages 2 and 3 are open.
    static constexpr int kStage2Level = 80;
    static constexpr int kStage3Level = 150;
    // Where a start button stands with the watch button under it, alone again
    // after the watch button was pressed, and where the watch button stands.
    static constexpr float kStartYWithVideo = -220;
    static constexpr float kStartYAfterVideo = -260;
    static constexpr float kWatchY = -320;
    static constexpr float kStartXOnStart = 126.43f;

    static CastingMainLayer* create();
    bool init() override;
    // The day's reset of the nine stage keys, then the counts read from them.
    void initData();
    void initUi();
    // Offers the video entry of stage `stage` when `available` is 1; the
    // answer is not used.
    int hasVideo(int available, int stage);
    // A video entry was granted: counted, and the stage starts without a fee.
    void videoResult();
    // Starts `stage` through the iris.
    void onStart();
    // The one-second tick of the countdown.
    void updata(float dt);

    // The coins a start costs after `plays` plays of the stage today.
    static int feeFor(int plays);
    // The start button's face after `plays` plays; "" keeps the layout's (free).
    static std::string faceFor(int plays);

    // Seconds to local midnight; keeps counting down past it.
    int secondsLeft = 0;
    // "Text_4": the countdown.
    eng::Text* countdownLabel = nullptr;
    // Per stage (0 to 2): plays started today, the start button, the watch
    // button (null until offered), an entry granted that has not loaded yet,
    // and the video entries used today.
    int plays[3] = {0, 0, 0};
    eng::Button* startButtons[3] = {nullptr, nullptr, nullptr};
    eng::Button* watchButtons[3] = {nullptr, nullptr, nullptr};
    bool entryPending[3] = {false, false, false};
    int videoEntries[3] = {0, 0, 0};
    // The stage being started, 0 to 2.
    int stage = 0;
    // A start was granted: the iris is closing over the popup.
    bool starting = false;

protected:
    void videoWatched(VideoType type) override;

private:
    void startPressed(int stage);
    void watchPressed(int stage);
    void showCountdown();
};
