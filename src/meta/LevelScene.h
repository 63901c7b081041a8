#pragma once
#include "core/CoinChase.h"
#include "core/ScreenLayer.h"
#include "meta/SettingsDrawer.h"
#include <functional>
#include <string>

namespace eng {
class Button;
class Label;
class Layout;
class SkeletonNode;
class Sprite;
} // namespace eng
class MyLabel;

// The world map's layer, built anew on every visit: the level road, the top bar
// with the lives and coins, the feature icons, the settings drawer, the one
// automatic popup of a visit and the polling of the popups other screens ask
// for. Its class-wide state is how the level screens and popups find the map
// and hand each other the current level, the boosters for the next level and
// the one-popup-per-visit flag. Nearly every popup of the map is added to this
// layer at z 500.
class LevelScene : public ScreenLayer {
public:
    // ---- where things stand on the map layer
    static constexpr int kIconZ = 5;
    static constexpr int kTopBarZ = 100;
    static constexpr int kDrawerZ = SettingsDrawer::kZ;  // the shade one below
    static constexpr int kPopupZ = 500;
    static constexpr int kGuideShadeZ = 1000;
    static constexpr int kNoticeZ = 1001;  // the notice and the guide's bubble
    static constexpr int kBlockerZ = 2000;
    // The event icon while the guide points at it, above the blocker.
    static constexpr int kGuidedIconZ = 2001;
    // Popup tags.
    static constexpr int kPopupTag = 10001;     // daily reward, wheel, coin shop, sale
    static constexpr int kLivesTag = 10002;     // lives screen, gift pack
    static constexpr int kModeTag = 10003;      // VIP gift, side modes, test console, dig game
    static constexpr int kRequestTag = 10005;   // the queued offers
    // The native ad panel beside the open drawer.
    static constexpr int kDrawerPanel = SettingsDrawer::kPanel;
    // The free-coins icon's video, and what it gives.
    static constexpr VideoType kVideoType = 1;
    static constexpr int kVideoCoins = 5;
    static constexpr int kVideosPerDay = 5;
    // Seconds between an automatic popup's decision and its opening.
    static constexpr float kAutomaticDelay = 1.0f;
    static constexpr float kLivesTick = 1.0f;
    static constexpr float kCoinTick = 0.05f;
    // How the coin counter chases the coin count.
    static const CoinChase kCoinChase;

    // A new scene holding one new map layer.
    static eng::Scene* createScene();
    static LevelScene* create();
    // Builds the map; the order decides which automatic popup wins.
    bool init() override;
    void onEnter() override;
    // Writes the week keys (nothing reads them).
    void onExit() override;

    // ---- class-wide state
    // The normal level chosen or being played (1-based).
    static int curLevel;
    // Number of playable levels, copied from the level configuration on every visit.
    static int MAX_LEVEL;
    // The live map layer, or null; a map layer clears it when destroyed, if it
    // still points to that layer.
    static LevelScene* myLevelScene;
    // An automatic or queued popup was opened during this visit.
    static bool popLayer;
    // A reward animation of the pre-level screen is running.
    static bool rewarding;
    // Pre-level boosters 1 to 3 chosen for the next level.
    static bool g_bringBoots[3];
    // 1 while free boosters won by a video are owed to the next level.
    static int freeBoots;
    // The rate screen was offered during this run.
    static bool g_gameRate;

    // ---- popups of screens built elsewhere, handed to the map by whoever
    // builds them (GameWiring::install()). Each adds its popup to `host` and
    // returns it, or returns null when none opens. Until one is set, the map
    // logs a line and opens nothing.
    // The event's unlock popup in `mode` (1 the locked preview, 2 the
    // invitation), added to `host` at `z` without a tag: CarnivalUnlock::create(),
    // host->addChild(popup, z), popup->initUi(mode). The map asks for (map, 500, 1)
    // from its event icon below level 60 and (map, 500, 2) for a queued
    // invitation; the lives screen for (level layer, 5000, 2).
    static std::function<eng::Node*(eng::Node* host, int z, int mode)> showEventInvitation;
    // The rest add their popup at `z` with `tag`; the map always asks with (map, 500, 10003).
    using ModePopup = std::function<eng::Node*(eng::Node* host, int z, int tag)>;
    // The timed mode's unlock notice (CastingUnlock::create(), then initUi),
    // from the timed icon below level 50.
    static ModePopup showCastingUnlock;
    // The timed mode's entry popup (CastingMainLayer::create()), from the timed
    // icon from level 50, and by itself on a map built after a timed level.
    static ModePopup showCastingMainLayer;
    // The test-mode console (AutomaticLayer::create()), from the test icon.
    static ModePopup showAutomaticLayer;
    // The dig game (NewWorldLayer::create()), from the dig icon.
    static ModePopup showNewWorldLayer;

    // ---- the map's members (nodes carry their member's name for the driver)
    eng::Button* coinButton = nullptr;
    eng::Button* livesButton = nullptr;
    // Over everything on the map; swallows every touch while it takes touches.
    eng::Layout* touchBlocker = nullptr;
    eng::Button* saleButton = nullptr;
    // The number of spins on the wheel icon's red dot.
    eng::Label* spinCountLabel = nullptr;
    eng::Label* livesLabel = nullptr;
    eng::Label* coinLabel = nullptr;
    // The countdown to the next life, "Full", or the unlimited time left.
    eng::Label* livesTimeLabel = nullptr;
    // "maxlevel" read when the map is built; every level gate compares with it.
    int maxLevel = 1;
    // The settings drawer (music, sound, and quit to the title).
    SettingsDrawer drawer;
    // The coin count shown, chasing the real one.
    int shownCoin = 0;
    eng::Button* spinButton = nullptr;
    eng::Button* vipButton = nullptr;
    // Free-coins videos left today.
    int mapVideoNum = kVideosPerDay;
    // A valid network date is known.
    bool networkOk = false;
    // The next card chest ("card-reward-index") and the level it opens after.
    int cardIndex = 0;
    int cardChestLevel = 5;

    // ---- the parts of the icons that change during a visit
    eng::Button* dailyButton = nullptr;
    eng::Sprite* dailyDot = nullptr;
    eng::SkeletonNode* dailyAnim = nullptr;
    eng::Sprite* spinDot = nullptr;
    eng::SkeletonNode* spinAnim = nullptr;
    eng::Button* cardButton = nullptr;
    eng::SkeletonNode* cardAnim = nullptr;
    eng::Label* cardLabel = nullptr;
    eng::Node* eventNode = nullptr;
    eng::Button* eventButton = nullptr;
    // The tickets the event icon read when it was built.
    int eventTickets = 0;
    eng::Button* castingButton = nullptr;
    eng::Sprite* castingBadge = nullptr;
    eng::Layout* digButton = nullptr;
    eng::Button* testButton = nullptr;
    // The free-coins icon's button ("video_free"), once built.
    eng::Button* videoButton = nullptr;
    // The event guide while it stands (the hand is on the event button).
    eng::Layout* guideShade = nullptr;
    eng::Sprite* guideBubble = nullptr;
    eng::Sprite* guideHand = nullptr;

    // The coins and lives counters at the top (what the goods popup lifts): the coin bar.
    eng::Node* topBar = nullptr;
    eng::Node* coinBarNode() const override { return topBar; }

    // Shows `count` on the wheel icon, or hides its red dot when it is below 1.
    void setSpinCount(int count);

    // ---- the builders, in the order init calls them
    void showDaily();
    void initSpin();
    void initJnh();
    void initGift();
    void initScroll();
    void initSetting();
    void initTop();
    void initVideo();
    void initVip();
    void initCard();
    void initCasting();
    void initAutomatic();
    void initNewWorld();

    // The lives bar, every second.
    void updata(float dt);
    // The coin counter, then the queued requests, every 0.05 s.
    void updataCoin(float dt);
    // Opens the offer the coin shop's close asked for; always clears the request.
    void popGiftLayer();
    // Opens the event invitation once its conditions hold; only then clears the request.
    void popJnhLayer();
    // The free-coins icon when `available` is 1; always true.
    bool hasVideo(int available);
    // The free-coins video was watched: 5 coins.
    void videoResult();
    // "GetDateResult": whether the network date is valid.
    void getDate();

    // The shared notice (event, VIP and card icons): `text` on the bubble for
    // 1.5 s; `textDx` moves the text from the bubble's centre.
    void showNotice(const std::string& text, float textDx = 80);

protected:
    ~LevelScene() override;
    // The back key does nothing on the map.
    void backPressed() override {}
    void videoWatched(VideoType type) override;

private:
    // An icon's node at (x, y) on the map (scaled on a narrow window) with the
    // icon button in it, its skeleton and its caption; `button` gets `name`.
    eng::Node* iconNode(float x, float y);
    eng::Button* iconButton(eng::Node* node, const std::string& name, const std::string& skeleton,
                            const std::string& caption);
    // A red dot on an icon node, with its label (named `labelName` when given).
    eng::Sprite* redDot(eng::Node* node, const std::string& name, float x, float y, eng::Label** label,
                        const std::string& labelName = "");
    // Puts `bubble` where the notice stands, with the guide's helper on it and
    // `text` beside her (`textDx` from the bubble's centre); returns the text.
    MyLabel* noticeBubble(eng::Sprite* bubble, const std::string& text, float textDx);
    // Blocks the map for the automatic popup's second, then adds it.
    void openAutomatically(const std::string& key, std::function<eng::Node*()> make);
    // Adds `popup` (when there is one) at z 500 with `tag` (-1: none).
    void addPopup(eng::Node* popup, int tag);
    // Calls a mode hook, or logs that its screen is not there.
    void openMode(const ModePopup& hook, const char* what);
    int spinCount() const;
    void tapEvent();
    void tapVip();
    void tapCard();
    void refreshCard();
    void tapCasting();
    void startGuide();
    void removeGuide();
    void showLives();
    void greyLivesBar();
    void quit();

    // The invitation's hook was found missing on this visit (logged once).
    bool invitationMissingLogged_ = false;
};
