#pragma once
#include "core/ScreenLayer.h"
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Button;
class ImageView;
class Label;
class Layout;
class Sprite;
class Text;
} // namespace eng

// The home screen of the daily event: a route of eight event levels, today's
// tickets, the time left until midnight, a coin bar and three gift boxes that
// open after route levels 3, 5 and 8. A ticket (or 30 coins when none is left)
// starts a run; the route levels are played in order in the level scene, and
// every level comes back here: a won level leads on for free, a lost or quit
// one can be retried for 20 coins or a rewarded video. Every entry from the map
// is a fresh one, as building the map ends the run.
class Carnival : public ScreenLayer {
public:
    static constexpr int kRouteLevels = 8;
    // "carnival-level" once level 8 is won.
    static constexpr int kFinished = kRouteLevels + 1;
    static constexpr int kTicketsPerDay = 3;
    static constexpr int kEntryCoins = 30;
    static constexpr int kRetryCoins = 20;
    static constexpr VideoType kRetryVideo = 15;
    // Where the pieces stand on the layer and on the layout's root.
    static constexpr int kBlockerZ = 2000;
    static constexpr int kTopZ = 100;
    static constexpr int kMarkerZ = 100;
    static constexpr int kGiftZ = 500;
    static constexpr int kShopZ = 100;
    static constexpr int kBarShopZ = 500;
    static constexpr int kBarShopTag = 10002;
    static constexpr int kExitZ = 100;
    static constexpr float kMarkerRise = 80;
    static inline const char* kLayout = "jiannianhua/shouye2.csb";

    // A new scene holding one new route layer.
    static eng::Scene* createScene();
    static Carnival* create();
    bool init() override;

    // The live route layer, or null.
    static Carnival* myCarnivalScene;
    // A run of the route is in progress (cleared when the map is built).
    static bool m_isPlay;
    // The last event level was won and the route leads on to the next.
    static bool m_playNext;
    // The event level being played, 1 to 8.
    static int g_curLevel;

    // The daily reset and the route's position and tickets.
    void initData();
    void initUi();
    // The route's nodes and boxes come in (fresh entries only).
    void initGift();
    // A touch on a gift box shows what it holds.
    void addTouchListen();
    // The coin bar.
    void initTop();
    // The play and close buttons.
    void initBtn();
    // 1 adds the free-retry video button; anything else does nothing.
    void hasVideo(int available);
    // The clear effect on the level just won; the marker moves on.
    void jump();
    // The gift of the route position just reached (4, 6 or 9).
    void getReward();
    // The goods of the gift row of ticket number 1, 2 or 3, on `host`.
    static void getReward1(eng::Node* host);
    static void getReward2(eng::Node* host);
    static void getReward3(eng::Node* host);
    // One step of the coin counter toward the stock.
    void updataCoin(float dt);
    // One second less until midnight.
    void update(float dt) override;
    // The close button: the exit popup in a run before its end, else the map.
    void close();
    // The free retry's video was watched: the same level again.
    void videoResult();

    // The gifts (GoodsType id, count) of ticket number `ticket` at route
    // position 4, 6 or 9; none for any other ticket number or position.
    static std::vector<std::pair<int, int>> giftsFor(int ticket, int position);
    // "%02d:%02d:%02d" of the seconds left (none below zero).
    static std::string countdownText(int seconds);

    // The route's top bar (lifted above the goods popup).
    eng::Node* topBar = nullptr;
    eng::Button* coinBar = nullptr;
    eng::Label* coinLabel = nullptr;
    int shownCoin = 0;
    // Swallows every touch while it takes them (between two steps of an animation).
    eng::Layout* touchBlocker = nullptr;
    // The layout's root, at the window centre.
    eng::Node* root = nullptr;
    eng::Sprite* tipMarker = nullptr;
    eng::Button* playButton = nullptr;
    eng::Button* retryButton = nullptr;  // "retryFree", while a video retry is offered
    eng::ImageView* levelNodes[kRouteLevels] = {};
    // The route position, 1 to 9 (mirrors "carnival-level").
    int routeLevel = 1;
    // Outside a run the tickets left today; in a run those left when it began
    // (3: the day's first ticket, 2 the second, 1 the third or a coin entry).
    int ticketNum = kTicketsPerDay;
    eng::ImageView* giftBoxes[3] = {};
    eng::Sprite* giftTip = nullptr;
    eng::Text* ticketLabel = nullptr;
    eng::Text* countdownLabel = nullptr;
    int secondsLeft = 0;
    bool showGiftIntro = true;
    // A start, a retry or the way to the map has begun: the other ways out do nothing.
    bool leaving = false;

    // The goods popup lifts the route's bar (its touches stay) and flies coins to its counter.
    eng::Node* coinBarNode() const override { return topBar; }
    bool coinBarKeepsTouches() const override { return true; }
    std::optional<eng::Vec2> coinTarget() const override { return eng::Vec2(130, 1200); }

protected:
    ~Carnival() override;
    void videoWatched(VideoType type) override;

private:
    void play();
    // Starts the run's level through the iris.
    void startLevel();
    void showTickets(int count);
    void showCountdown();
    void openShop(int z, int tag);
    // 80 points above the node of route level `level` (1 to 8), in the root's space.
    eng::Vec2 above(int level) const;
    void moveMarkerTo(int level);
    void blockTouches(bool on);
};
