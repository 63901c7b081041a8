/*
 * Runs the route screen between event levels: it reads the day's position and tickets from Store,
 * lays out the route, charges for a start or a retry, and hands over to the level scene. Each
 * start replaces the scene, so the layer is built anew on return; static members carry the run
 * across, while Store keeps the position and ticket count. On each build initData settles whether
 * a run is live, initUi then picks a fresh entry, a retry or a win animation, and initGift plays
 * the intro only if initUi left it on. Starting a level and going to the map both set leaving, so
 * only one can begin.
 */
#include "modes/event/Carnival.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/CoinChase.h"
#include "core/GoodsType.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/RewardLayer.h"
#include "core/TimeRecorder.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LevelScene.h"
#include "meta/ShopLayer.h"
#include "modes/event/CarnivalExitLayer.h"
#include <algorithm>
#include <iterator>

using namespace eng;

Carnival* Carnival::myCarnivalScene = nullptr;
// The run's state is static because the layer is replaced with its scene at every level start; a
// member would be lost before the player comes back.
bool Carnival::m_isPlay = false;
bool Carnival::m_playNext = false;
int Carnival::g_curLevel = 1;

namespace {

constexpr const char* kDateKey = "JiaNianHua_Last_Date";
// CarnivalExitLayer writes this key as a literal when a run is given up, so a change here has to
// be made there too.
constexpr const char* kLevelKey = "carnival-level";
constexpr const char* kTicketKey = "carnival-ticket";
constexpr const char* kFont = "fonts/PoetsenOne-Regular.ttf";

// The coin bar's counter: a drop at once, a rise in steps by the gap.
const CoinChase kCoinChase{{{1000, 200}, {500, 100}, {100, 20}, {50, 10}, {10, 5}}, 0, 0};

// The route position that opens each gift box, and the box's opened picture.
constexpr int kGiftPositions[3] = {4, 6, Carnival::kFinished};

// The gift box that reaching route position `position` opens, 0 to 2; -1 for none.
int giftBoxAt(int position) {
    // The position is one past the level just won: winning level 3 gives position 4 and box 0,
    // level 5 gives 6 and box 1, level 8 gives 9 and box 2. Position 5 is not in the array, so it
    // gives -1.
    const int* at = std::find(std::begin(kGiftPositions), std::end(kGiftPositions), position);
    return at == std::end(kGiftPositions) ? -1 : int(at - std::begin(kGiftPositions));
}

} // namespace

// If the layer cannot be made, the caller still gets a scene, only an empty one; null means the
// scene itself failed.
Scene* Carnival::createScene() {
    auto* scene = Scene::create();
    if (!scene) return nullptr;
    scene->setName("Carnival");
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

Carnival* Carnival::create() { return makeRef<Carnival>(); }

// The order matters: initUi draws from the position and ticket number that initData sets, and
// initGift animates the nodes, boxes and marker that initUi found or made. A layout that fails to
// load returns before the static pointers are touched.
bool Carnival::init() {
    if (!initScreen("Carnival", kLayout)) return false;
    myCarnivalScene = this;
    GameScene::myGameScene = nullptr;
    LevelScene::myLevelScene = nullptr;
    showGiftIntro = true;
    giftTip = nullptr;
    // CarnivalGame::initData loads an event map only under this scene type, so it has to be set
    // before a level starts.
    GameScene::g_sceneType = GameScene::kEvent;
    JumpScene::enterUi(this);
    AudioUtils::playGameMusic();
    initData();
    initUi();
    initGift();
    addTouchListen();
    // The counter checks the stock twenty times a second, so coins gained or spent elsewhere show
    // up here without any call to this layer.
    schedule([this](float dt) { updataCoin(dt); }, 0.05f, "updataCoin");
    watchVideo(kRetryVideo);
    return true;
}

Carnival::~Carnival() {
    // A newer route layer may already have taken the pointer.
    if (myCarnivalScene == this) myCarnivalScene = nullptr;
}

// ---- data

void Carnival::initData() {
    // The day check comes before the reads, so a new day's reset values are the ones loaded below.
    // It also comes before the m_isPlay test, since ending yesterday's run decides which branch is
    // taken.
    auto& store = Store::instance();
    if (!TimeRecorder::isSameDate(kDateKey)) {
        store.setInt(kLevelKey, 1);
        TimeRecorder::recordCurrentDate(kDateKey);
        store.setInt(kTicketKey, kTicketsPerDay);
        store.flush();
        if (m_isPlay) {
            // The run began yesterday: its ticket has no gift row today, so it ends here.
            log("event: a new day began during a run; the run ends and the route starts afresh");
            // Left running, the run would turn today's 3 stored tickets into ticket number 4, for
            // which giftsFor has no row.
            m_isPlay = m_playNext = false;
        }
    }
    routeLevel = store.getInt(kLevelKey, 1);
    ticketNum = store.getInt(kTicketKey, kTicketsPerDay);
    secondsLeft = 86400 - TimeRecorder::getCurTime();
    if (m_isPlay) {
        // The stored count was already lowered when the run began, so one is added back to get the
        // number that picks the gift row. The day's first ticket stores 2 and gives 3 here; a coin
        // entry leaves 0 stored and gives 1.
        ++ticketNum;
    } else {
        // Every entry from the map starts the route at its first level.
        store.setInt(kLevelKey, 1);
        routeLevel = 1;
    }
}

// ---- the screen

void Carnival::initUi() {
    // An invisible sheet above everything else on the layer; it lets touches through until
    // blockTouches turns it on for an animation.
    touchBlocker = Layout::create();
    touchBlocker->setName("touchBlocker");
    touchBlocker->setContentSize(winSize);
    touchBlocker->setOpacity(0);
    touchBlocker->setTouchEnabled(false);
    addChild(touchBlocker, kBlockerZ);

    root = getLayout();
    initTop();

    countdownLabel = find<Text>("Text_1");
    showCountdown();
    schedule([this](float dt) { update(dt); }, 1.0f, "update");
    ticketLabel = find<Text>("Text_tickets");
    showTickets(ticketNum);

    // A box or node the layout lacks stays null in its array, and later code tests each entry
    // before using it.
    for (int i = 0; i < 3; ++i) {
        giftBoxes[i] = find<ImageView>(format("lihe_%d", i + 1));
        if (!giftBoxes[i]) log("Carnival: the layout has no lihe_%d", i + 1);
    }
    // The layout is 720 wide, so the button moves by half the difference: 40 to the right in a
    // window 800 wide, 40 to the left in one 640 wide.
    if (auto* closeButton = find<Button>("Button_2_0"))
        closeButton->setPositionX(closeButton->getPositionX() + (winSize.width - 720) / 2);
    initBtn();

    // Boxes opened on an earlier visit of this run; the third opens only by its award.
    if (routeLevel >= 5 && giftBoxes[0]) giftBoxes[0]->loadTexture("jiannianhua/shouye/lihekai_1.png");
    if (routeLevel >= 7 && giftBoxes[1]) giftBoxes[1]->loadTexture("jiannianhua/shouye/lihekai_2.png");
    if (routeLevel >= 10 && giftBoxes[2]) giftBoxes[2]->loadTexture("jiannianhua/shouye/lihekai_3.png");

    // A win is animated only while g_curLevel still names the level just won and the stored
    // position has moved past it. After winning level 3 these are 3 and 4; jump then makes them
    // equal.
    const bool animateWin = m_playNext && g_curLevel < routeLevel;
    for (int i = 1; i <= kRouteLevels; ++i) {
        levelNodes[i - 1] = find<ImageView>(format("guangka_%d", i));
        if (!levelNodes[i - 1]) {
            log("Carnival: the layout has no guangka_%d", i);
            continue;
        }
        // The level just won is marked by the clear effect.
        const bool cleared = animateWin ? i < g_curLevel : i < routeLevel;
        if (cleared) levelNodes[i - 1]->loadTexture(format("jiannianhua/shouye/guanka_clear_%d.png", i));
    }

    auto makeMarker = [this](int level) {
        tipMarker = Sprite::create("jiannianhua/map_tip.png");
        tipMarker->setName("tipMarker");
        tipMarker->setPosition(above(level));
        if (root) root->addChild(tipMarker, kMarkerZ);
    };
    if (animateWin) {
        showGiftIntro = false;
        blockTouches(true);
        // The marker starts over the level just won, so that it can later hop to the next one.
        makeMarker(g_curLevel);
        if (giftBoxAt(routeLevel) >= 0) {
            // The 1.2 seconds after jump let its ring finish, which takes 1.1 seconds, before the
            // gift popup appears.
            runAction(Sequence::create({Delay::create(1.2f), Call::create([this] { jump(); }), Delay::create(1.2f),
                                        Call::create([this] {
                                            // The blocker at z 2000 lies above the reward popup at
                                            // z 500, so touches must be given back before the
                                            // popup opens.
                                            blockTouches(false);
                                            getReward();
                                        })}));
        } else {
            runAction(Sequence::create({Delay::create(1.2f), Call::create([this] { jump(); }), Delay::create(1.0f),
                                        Call::create([this] {
                                            moveMarkerTo(routeLevel);
                                            blockTouches(false);
                                        })}));
        }
    } else if (routeLevel <= kRouteLevels) {
        g_curLevel = routeLevel;
        makeMarker(routeLevel);
        // A live run without m_playNext means the last level was not won. The intro is skipped,
        // and the free retry is offered only if a video is ready now.
        if (m_isPlay && !m_playNext && playButton) {
            // Back from a lost or quit level: the same level again, for coins or a video.
            playButton->loadTextures("jiannianhua/shouye/retry20.png", "jiannianhua/shouye/retry20.png");
            playButton->ignoreContentAdaptWithSize(false);
            playButton->setContentSize(Size(254, 112));
            showGiftIntro = false;
            if (SDKUtil::getInstance()->hasVideo()) hasVideo(1);
        }
    }
}

void Carnival::initBtn() {
    playButton = find<Button>("Button_2");
    if (playButton) {
        playButton->runAction(
            RepeatForever::create(Sequence::create({ScaleTo::create(0.8f, 1.06f), ScaleTo::create(0.8f, 1.f)})));
        // Position 9 has no level left to start, so the button is hidden.
        if (routeLevel > kRouteLevels) playButton->setVisible(false);
        onButton(playButton, [this] { play(); }, Feedback::ScreenLight);
    } else {
        log("Carnival: the layout has no Button_2");
    }
    // Replaces the count initUi showed first. In a run ticketNum is one higher than the stored
    // count, so the first ticket's run has 3 here and shows x2.
    if (m_isPlay) showTickets(ticketNum - 1);
    else if (ticketNum <= 0) showTickets(0);
    onButton("Button_2_0", [this] { close(); }, Feedback::Screen);
}

void Carnival::initTop() {
    coinBar = Button::create("level/top_tiao_2.png", "level/top_tiao_2.png");
    coinBar->setName("coinBar");
    // On narrow windows the bar shrinks with the width and shifts left: at 640 it stands at x 140
    // with a scale of about 0.89.
    if (winSize.width < 720) {
        coinBar->setPosition(180 - (720 - winSize.width) / 2, 1200);
        coinBar->setScale(winSize.width / 720);
    } else {
        coinBar->setPosition(180, 1200);
    }
    addChild(coinBar, kTopZ);
    // coinBarNode returns this pointer, which is how the goods popup finds the bar to lift.
    topBar = coinBar;
    const Size bar = coinBar->getContentSize();

    auto* add = Sprite::create("level/add.png");
    add->setName("add");
    add->setPosition(255, bar.height / 2 + 5);
    coinBar->addChild(add, 2);

    // Starting from the real stock keeps the counter from running up from zero on every visit.
    shownCoin = PropSystem::getInstance()->coin;
    coinLabel = Label::createWithTTF(format("%d", shownCoin), kFont, 38);
    coinLabel->setName("coinLabel");
    coinLabel->setPosition(165, bar.height / 2 + 5);
    coinBar->addChild(coinLabel, 10);

    onButton(coinBar, [this] { openShop(kBarShopZ, kBarShopTag); }, Feedback::ScreenLight);
}

void Carnival::initGift() {
    // Depends on initUi, which clears showGiftIntro for a won level and for a retry.
    if (!showGiftIntro || !root) return;
    root->setScale(2);
    root->runAction(ScaleTo::create(1, 1));
    for (ImageView* box : giftBoxes)
        if (box) box->setVisible(false);
    if (tipMarker) tipMarker->setVisible(false);
    for (int k = 1; k <= kRouteLevels; ++k) {
        ImageView* node = levelNodes[k - 1];
        if (!node) continue;
        node->setVisible(true);
        node->setScale(0);
        // Node k starts to grow after 1 + 0.1k seconds, once the zoom from double size is over.
        // Node 8 starts at 1.8 and is full size at 2.1, just when the first box begins to drop.
        node->runAction(Sequence::create({Delay::create(1 + 0.1f * float(k)), backOut(ScaleTo::create(0.3f, 1))}));
    }
    const float lands[3] = {2.1f, 2.4f, 2.6f};
    for (int i = 0; i < 3; ++i) {
        ImageView* box = giftBoxes[i];
        if (!box) continue;
        // Raised by the same 150 points that MoveBy takes away, so each box ends exactly where the
        // layout put it.
        box->setPositionY(box->getPositionY() + 150);
        std::vector<FiniteTimeAction*> steps = {Delay::create(lands[i]), Show::create(),
                                                sineIn(MoveBy::create(0.3f, Vec2(0, -150)))};
        // The marker comes back with the last box, at about 2.9 seconds, when the whole route is
        // in place.
        if (i == 2)
            steps.push_back(Call::create([this] {
                if (tipMarker) tipMarker->setVisible(true);
            }));
        box->runAction(Sequence::create(steps));
    }
}

void Carnival::addTouchListen() {
    if (!root) return;
    static const Vec2 kTipOffsets[3] = {{-30, 80}, {40, 80}, {180, 80}};
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) {
        // Any touch that reaches the listener first removes the old tip, so at most one is up, and
        // a touch beside the boxes simply closes it.
        if (giftTip) {
            giftTip->removeFromParent();
            giftTip = nullptr;
        }
        // The touch is converted to the root's space because the boxes' bounds are tested there
        // and the tip is placed there; window coordinates would miss while the root is scaled or
        // moved.
        const Vec2 at = root->convertToNodeSpace(touch->getLocation());
        for (int i = 0; i < 3; ++i) {
            ImageView* box = giftBoxes[i];
            if (!box || !box->getBoundingBox().containsPoint(at)) continue;
            // The picture is chosen by ticketNum, the same number that picks the gift row in
            // getReward.
            giftTip = Sprite::create(format("jiannianhua/shouye/tip_%d_%d.png", ticketNum, i + 1));
            giftTip->setName("giftTip");
            giftTip->setPosition(box->getPosition() + kTipOffsets[i]);
            root->addChild(giftTip, 1000);
            break;
        }
        return true;
    };
    Input::instance().addTouchListener(listener, root);
}

void Carnival::hasVideo(int available) {
    // The test on retryButton makes a repeated call harmless, so a second button is not laid over
    // the first.
    if (available != 1 || !root || retryButton) return;
    // The play button moves left to make room: paid retry at x -130, free retry at x 160.
    if (playButton) playButton->setPositionX(-130);
    retryButton = Button::create("jiannianhua/shouye/retry-free.png", "jiannianhua/shouye/retry-free.png");
    retryButton->setName("retryFree");
    retryButton->setPosition(160, -489.5f);
    root->addChild(retryButton, 100);
    MyUtils::videoGuang(retryButton, "jiannianhua/shouye/retry-free.png", 3, 1);
    onButton(retryButton, [this] {
        if (leaving) return;
        playVideo(kRetryVideo);
    }, Feedback::ScreenLight);
}

void Carnival::videoWatched(VideoType type) {
    if (type == kRetryVideo) videoResult();
}

void Carnival::videoResult() {
    // The video's result can arrive after another way out was taken, and a second scene change
    // must not start then.
    if (leaving) return;
    SDKUtil::getInstance()->addUserEvent("bonus", "Carnival_video_retry");
    // No coins are taken, and routeLevel is unchanged, so the same level starts again.
    startLevel();
}

// ---- the play button

void Carnival::play() {
    if (leaving) return;
    auto* stock = PropSystem::getInstance();
    if (!m_isPlay) {
        if (ticketNum > 0) {
            // A ticket: it flies from the counter into the button, then the level.
            leaving = true;
            auto& store = Store::instance();
            // Stored and flushed before the ticket flies, so it counts as spent even if the app is
            // closed during the animation. The member ticketNum is left as it was.
            store.setInt(kTicketKey, ticketNum - 1);
            store.flush();
            showTickets(ticketNum - 1);
            if (playButton) playButton->setTouchEnabled(false);
            // Sets the same state as startLevel but changes the scene only after the flight, about
            // 0.7 seconds later. Touches stay blocked, as this layer is about to be replaced.
            m_isPlay = true;
            m_playNext = false;
            g_curLevel = routeLevel;
            blockTouches(true);
            auto* ticket = Sprite::create("jiannianhua/ticket.png");
            ticket->setName("ticket");
            ticket->setPosition(2, 494);
            if (root) root->addChild(ticket, 100);
            ticket->runAction(Sequence::create({
                sineOut(MoveTo::create(0.6f, Vec2(-75, -473))),
                FadeOut::create(0.1f),
                Call::create([] {
                    JumpScene::leaveUi([] { Stage::instance().replaceScene(GameScene::createScene()); });
                }),
            }));
            return;
        }
        if (stock->coin < kEntryCoins) {
            openShop(kShopZ, -1);
            return;
        }
        // Exactly 30 coins are enough. The stock is saved before the scene changes, and the stored
        // ticket count stays 0.
        stock->coin -= kEntryCoins;
        stock->SaveData();
        startLevel();
        return;
    }
    if (m_playNext) {
        startLevel();
        return;
    }
    if (stock->coin < kRetryCoins) {
        openShop(kShopZ, -1);
        return;
    }
    stock->coin -= kRetryCoins;
    stock->SaveData();
    startLevel();
}

void Carnival::startLevel() {
    leaving = true;
    if (playButton) playButton->setTouchEnabled(false);
    // Cleared at every start, so coming back counts as a lost or quit level unless a win sets it
    // again.
    m_playNext = false;
    m_isPlay = true;
    g_curLevel = routeLevel;
    JumpScene::leaveUi([] { Stage::instance().replaceScene(GameScene::createScene()); });
}

void Carnival::openShop(int z, int tag) {
    ShopLayer* shop = ShopLayer::create();
    if (!shop) {
        log("Carnival: the coin shop could not be made");
        return;
    }
    // A negative tag means the shop is added without one, as the play button does; the coin bar
    // passes kBarShopTag.
    if (tag < 0) addChild(shop, z);
    else addChild(shop, z, tag);
}

void Carnival::close() {
    if (leaving) return;
    // Giving up is confirmed only while levels remain. At position 9 there is nothing left to
    // lose, so the button goes straight to the map.
    if (m_isPlay && routeLevel < kFinished) {
        // The popup is looked up by name so that a second press does not stack another one on top.
        if (getChildByName("CarnivalExitLayer")) return;
        if (CarnivalExitLayer* exitLayer = CarnivalExitLayer::create()) addChild(exitLayer, kExitZ);
        return;
    }
    leaving = true;
    JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
}

// ---- the win's effects and gifts

void Carnival::jump() {
    if (!root) return;
    AudioUtils::playSound("music/map_tip.mp3");
    // Keeps the array index within 0 to 7 whatever g_curLevel holds.
    const int won = std::clamp(g_curLevel, 1, kRouteLevels);
    ImageView* node = levelNodes[won - 1];
    const Vec2 at = node ? node->getPosition() : Vec2();
    auto* sparks = ParticleSystem::create("lizi/stat1.plist");
    sparks->setAutoRemoveOnFinish(true);
    sparks->setPosition(at);
    sparks->setScale(1.3f);
    root->addChild(sparks, 20);

    auto* ring = Sprite::create("level/quan.png");
    ring->setPosition(at);
    ring->setScale(0);
    root->addChild(ring, 10);
    // The callback runs 0.2 seconds later, so it holds its own reference to the node instead of a
    // bare pointer.
    RefPtr<ImageView> cleared = node;
    ring->runAction(Sequence::create({
        Delay::create(0.2f),
        Call::create([this, cleared, won] {
            if (cleared) cleared->loadTexture(format("jiannianhua/shouye/guanka_clear_%d.png", won));
            // From here on the win counts as shown: g_curLevel is no longer below routeLevel,
            // which is what initUi tests.
            g_curLevel = routeLevel;
        }),
        ScaleTo::create(0.3f, 1),
        ScaleTo::create(0.3f, 1.5f),
        Spawn::create({ScaleTo::create(0.3f, 1.8f), FadeTo::create(0.3f, 0)}),
        RemoveSelf::create(),
    }));
}

std::vector<std::pair<int, int>> Carnival::giftsFor(int ticket, int position) {
    using G = GoodsType;
    // Rows run from the day's first ticket to its last, so the number is turned round: 3 is row 0
    // and 1 is row 2. Ticket 2 at position 6 gives row 1, column 1: 10 coins, one OutTool3's
    // neighbour OutTool2 and one Tool1.
    const int row = ticket == 3 ? 0 : ticket == 2 ? 1 : ticket == 1 ? 2 : -1;
    const int column = giftBoxAt(position);
    if (row < 0 || column < 0) return {};
    static const std::vector<std::pair<int, int>> table[3][3] = {
        {{{G::Coin, 5}, {G::Tool1, 1}},
         {{G::Coin, 10}, {G::OutTool3, 1}, {G::Tool2, 1}},
         {{G::Coin, 15}, {G::OutTool1, 1}, {G::OutTool2, 1}, {G::Tool3, 1}, {G::UnlimitedLifeMinutes, 30}}},
        {{{G::Coin, 5}, {G::OutTool3, 1}},
         {{G::Coin, 10}, {G::OutTool2, 1}, {G::Tool1, 1}},
         {{G::Coin, 15}, {G::OutTool2, 1}, {G::OutTool3, 1}, {G::Tool1, 1}, {G::UnlimitedLifeMinutes, 30}}},
        {{{G::Coin, 5}, {G::OutTool1, 1}},
         {{G::Coin, 10}, {G::OutTool2, 1}, {G::OutTool3, 1}},
         {{G::Coin, 15}, {G::OutTool1, 1}, {G::OutTool3, 1}, {G::Tool1, 1}, {G::UnlimitedLifeMinutes, 30}}},
    };
    return table[row][column];
}

namespace {
void awardRow(Node* host, int ticket) {
    auto* route = dynamic_cast<Carnival*>(host);
    // A host that is not a Carnival gives position 0, which matches no box, so no goods are added.
    const int position = route ? route->routeLevel : 0;
    auto* reward = RewardLayer::create();
    if (!reward || !host) return;
    // Goods are added before initReward, which is called once the list is complete.
    for (auto& [id, count] : Carnival::giftsFor(ticket, position)) reward->addGoods(id, count);
    reward->initReward();
    host->addChild(reward, Carnival::kGiftZ);
}
} // namespace

void Carnival::getReward1(Node* host) { awardRow(host, 1); }
void Carnival::getReward2(Node* host) { awardRow(host, 2); }
void Carnival::getReward3(Node* host) { awardRow(host, 3); }

// Opens the box, shows its goods and moves the marker on. An unknown ticket number is only logged,
// and the marker still moves so the route can go on.
void Carnival::getReward() {
    AudioUtils::playSound("music/get_prop.mp3");
    if (const int box = giftBoxAt(routeLevel); box >= 0 && giftBoxes[box])
        giftBoxes[box]->loadTexture(format("jiannianhua/shouye/lihekai_%d.png", box + 1));
    switch (ticketNum) {
    case 1: getReward1(this); break;
    case 2: getReward2(this); break;
    case 3: getReward3(this); break;
    default: log("Carnival: ticket number %d has no gifts", ticketNum); break;
    }
    // After level 8 the position is 9 and there is no next node, so the marker stays.
    if (routeLevel <= kRouteLevels) moveMarkerTo(routeLevel);
}

// ---- counters

void Carnival::updataCoin(float) {
    const int next = kCoinChase.next(shownCoin, PropSystem::getInstance()->coin);
    // Most ticks change nothing, so the label is rewritten only when the number moves.
    if (next == shownCoin) return;
    shownCoin = next;
    if (coinLabel) coinLabel->setString(format("%d", shownCoin));
}

void Carnival::update(float) {
    // Past midnight the day's time is up; the reset comes with the next visit.
    secondsLeft = std::max(0, secondsLeft - 1);
    showCountdown();
}

std::string Carnival::countdownText(int seconds) {
    seconds = std::max(0, seconds);
    // The remainder is taken before the division: 7325 seconds gives 2 hours, then 125 / 60 = 2
    // minutes, then 5 seconds, shown as 02:02:05.
    return format("%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

void Carnival::showCountdown() {
    if (countdownLabel) countdownLabel->setString(countdownText(secondsLeft));
}

void Carnival::showTickets(int count) {
    if (ticketLabel) ticketLabel->setString(format("x%d", count));
}

// ---- helpers

Vec2 Carnival::above(int level) const {
    // Position 9 is treated as level 8, so the index stays in the array. A node the layout lacks
    // counts as the origin, which gives (0, 80).
    level = std::clamp(level, 1, kRouteLevels);
    ImageView* node = levelNodes[level - 1];
    return (node ? node->getPosition() : Vec2()) + Vec2(0, kMarkerRise);
}

void Carnival::moveMarkerTo(int level) {
    if (tipMarker) tipMarker->runAction(JumpTo::create(0.4f, above(level), 20, 1));
}

void Carnival::blockTouches(bool on) {
    if (touchBlocker) touchBlocker->setTouchEnabled(on);
}
