/*
 * Runs a board against a clock instead of a move limit and pays coins for collected pieces.
 * initData counts the play and loads the map, initUi takes the starting seconds from the moves
 * count, and beginCountDown starts a one-second tick. When a tick finds no time left on an idle
 * board, checkGame opens the time-up panel through showWin. From there collect hands the coins to
 * the result screen, while buyTime and videoAdd15s both lead to giveTime, which resets the flags
 * so that the next swap can start another run.
 */
#include "modes/timed/CastingGame.h"
#include "board/BoardCodes.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/ButtonWiring.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/Screens.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Notifications.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/TileMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "meta/ShopLayer.h"
#include "modes/timed/CastingWinLayer.h"
#include <algorithm>

using namespace eng;

namespace {

constexpr const char* kFont = "fonts/PoetsenOne-Regular.ttf";

// Goal icons are 50 points wide and at most 60 tall.
Vec2 iconScale(Node* icon) {
    Size s = icon->getContentSize();
    // An icon without a size keeps its scale, since the division below would have a zero divisor.
    if (s.width <= 0 || s.height <= 0) return {1, 1};
    // The two factors may differ: a 100 by 100 icon gets 0.5 both ways, but a 50 by 100 one gets 1
    // across and 0.6 down, so it is squashed to 60 high.
    return {50.f / s.width, std::min(50.f / s.width, 60.f / s.height)};
}

} // namespace

CastingGame* CastingGame::create() { return makeRef<CastingGame>(); }

// The observer's callback captures this controller, so the registration must not outlive it.
CastingGame::~CastingGame() { Notifications::instance().removeObserver(this, SDKUtil::kVideoCallback); }

bool CastingGame::init() {
    if (!GameKernel::init()) return false;
    setName("CastingGame");
    return true;
}

// 75 gives "1:15" and 5 gives "0:05"; minutes are not padded and do not roll over into hours.
std::string CastingGame::clockText(int seconds) { return format("%01d:%02d", seconds / 60, seconds % 60); }

// ---- the stage's level file

void CastingGame::initData() {
    if (Screens::levelKind == Screens::kTimedLevel) {
        auto& store = Store::instance();
        // The stage number counts from 1 and is stored by the entry popup just before the level
        // scene is made; the two keys below are the popup's own, so their spelling must match
        // there.
        level = store.getInt("casting-level", 1);
        // The play counts as soon as the stage loads; its pending entry is used up.
        std::string plays = format("Casting-lv-%d", level);
        store.setInt(plays, store.getInt(plays, 0) + 1);
        store.setBool(format("Casting-use-video-%d", level), false);
        store.flush();

        std::string file = format("casting/map/map%d.tmx", level);
        tileMap = TileMap::create(file);
        if (!tileMap) {
            log("timed level: the stage map %s could not be read", file.c_str());
            return;
        }
        tileMap->setAnchorPoint({0.5f, 0.5f});
        tileMap->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 150);
        boardLayer->addChild(tileMap, BoardLayerZ::Map);
        // The board is two tiles smaller than the map each way: a map of 11 by 11 gives 9 rows and
        // 9 columns.
        rows = int(tileMap->getMapSize().height) - 2;
        cols = int(tileMap->getMapSize().width) - 2;
    }
    GameKernel::initData();
}

// ---- the clock

void CastingGame::initUi() {
    // Before the controller's own registration, which is then refused: in a
    // timed stage this is the only answer to a video.
    Notifications::instance().addObserver(this, SDKUtil::kVideoCallback,
                                          [this](void* payload) { videoAdd15s(payload); });
    GameKernel::initUi();
    // Leaving here keeps timeLabel null, which is why the tick and giveTime test it before setting
    // its text.
    if (mode != 2) {
        log("timed level: stage %d is of mode %d, not a timed stage; it shows no clock", level, mode);
        return;
    }
    const float w = visibleSize.width, h = visibleSize.height;
    auto* plate = Sprite::create("casting/timebg.png");
    plate->setPosition(w / 2, h - 360);
    addChild(plate, 13);
    const Size ps = plate->getContentSize();
    // In a timed stage the moves count holds seconds, so 90 shows as "1:30".
    const std::string text = clockText(moves);
    // The controller's moves label stays, hidden, for its own move updates.
    movesLabel = Label::createWithTTF(text, kFont, 38);
    movesLabel->setName("movesLabel");
    movesLabel->setPosition(ps.width / 2 + 20, ps.height / 2 + 4);
    movesLabel->setVisible(false);
    plate->addChild(movesLabel);
    timeLabel = Label::createWithTTF(text, kFont, 38);
    timeLabel->setName("timeLabel");
    timeLabel->setPosition(ps.width / 2 + 20, ps.height / 2 + 4);
    plate->addChild(timeLabel);
    countdownRunning = false;
    roundOver = false;
    timeLeft = moves;
    initTarget();
}

void CastingGame::beginCountDown() {
    // Later calls during a run change nothing; giveTime clears the flag, and only then does a swap
    // schedule the tick again.
    if (countdownRunning) return;
    countdownRunning = true;
    schedule([this](float dt) { updateCountDown(dt); }, 1.0f, "updateCountDown");
}

void CastingGame::updateCountDown(float) {
    // The tick that goes from 1 to 0 only redraws the label. The end comes one tick later, so
    // "0:00" stays up for a second before the panel opens.
    if (timeLeft >= 1) {
        --timeLeft;
        if (timeLabel) timeLabel->setString(clockText(timeLeft));
        return;
    }
    unschedule("updateCountDown");
    // A busy board ends the stage at the end of its cascade instead.
    if (canTouch && checkGame()) {
        // Both flags hold the board while the panel is up, and giveTime puts them back when play
        // goes on.
        canTouch = false;
        flowTookOver = true;
    }
}

bool CastingGame::checkGame() {
    if (timeLeft > 0 || roundOver) return false;
    // Set before the panel is built, so another call during this run of the clock returns false
    // and cannot open a second one.
    roundOver = true;
    showWin();
    return true;
}

// ---- the goal card

void CastingGame::showTarget(float) {
    if (mode != 2) return;
    const float w = visibleSize.width, h = visibleSize.height;
    AudioUtils::playSound("music/target_1.mp3");

    // The closure in the card's sequence also holds this reference, so the backdrop still exists
    // when it is told to fade about four seconds later.
    RefPtr<Sprite> backdrop = Sprite::create("game/bluebg.png");
    backdrop->setScale(w > 720 ? w * 2 / 720 : 2);
    backdrop->setOpacity(0);
    backdrop->setPosition(w / 2, h / 2);
    addChild(backdrop.get(), 50);
    backdrop->runAction(Sequence::create({Delay::create(2), FadeTo::create(0.2f, 250)}));

    auto* card = Sprite::create("game/target_bg1.png");
    card->setScale(boardScale);
    card->setPosition(-350, h / 2 + 100);
    card->setCascadeOpacityEnabled(true);
    addChild(card, 51);
    const Size cs = card->getContentSize();
    // The count comes from the level's data, while goals are indexed from 0 to 3, so it is held to
    // four.
    for (int i = 0; i < std::clamp(targetCount, 0, 4); ++i) {
        // Both counters start at the goal's num and go up from there. targetLeft is the true
        // count, and targetShown is what the label has reached.
        targetLeft[i] = targetShown[i] = targets[i].num;
        auto* more = Sprite::create("casting/jia/jia30s.png");
        more->setAnchorPoint({0.5f, 0});
        more->setPosition(cs.width / 2 + 90, 110);
        card->addChild(more);
    }
    // The card waits 2 s, slides in for 0.5 s and stands for 1.6 s, so the goal panel appears 4.1
    // s after the start.
    card->runAction(Sequence::create({
        Delay::create(2),
        backOut(MoveTo::create(0.5f, {w / 2, h / 2 + 100})),
        Delay::create(1.6f),
        Call::create([this, backdrop] {
            backdrop->runAction(Sequence::create({FadeOut::create(0.3f), RemoveSelf::create()}));
            // The goal panel comes in as the card leaves, so the counts are seen.
            for (int i = 0; i < std::clamp(targetCount, 0, 4); ++i) {
                if (goalIcons[i]) goalIcons[i]->setVisible(true);
                if (Sprite* box = goalBoxes[i]) {
                    box->setVisible(true);
                    box->runAction(backOut(ScaleTo::create(0.2f, 1)));
                }
            }
        }),
        backIn(MoveTo::create(0.5f, {w + 350, h / 2 + 100})),
        RemoveSelf::create(),
    }));
}

// ---- collected pieces count up

void CastingGame::boxCollect(int goal, int col, int row, int, Node* node, float delay) {
    // A piece without a node or with a goal outside 0 to 3 is dropped before anything is counted.
    if (!node || goal < 0 || goal > 3) return;
    // Counted at take-off, whereas the label follows on landing. showWin pays from this number, so
    // pieces still in the air when time runs out are included.
    ++targetLeft[goal];
    const Vec2 cell = getPoint(col, row);
    Vec2 icon = node->getPosition();
    // The icon's position is in its parent's coordinates and has to be converted to the
    // controller's; with no icon the piece's own position serves as the target.
    if (Sprite* target = goalIcons[goal]; target && target->getParent())
        icon = convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));
    BezierPath path{cell + Vec2(250, -80), icon + Vec2(-100, -100), Vec2(getActualPoint(icon).x, icon.y)};
    // A remainder of 0 gives a flight of 0.8 s and 9 gives 1.25 s, so pieces taken together do not
    // all land at once.
    const float flight = 0.8f + 0.05f * float(eng::rand() % 10);
    node->runAction(Sequence::create({
        Delay::create(delay),
        easeIn(Spawn::create({BezierTo::create(flight, path), ScaleTo::create(0.8f, boardScale)}), 1.5f),
        Call::create([this, goal] { flightLanded(goal); }),
        RemoveSelf::create(),
    }));
}

void CastingGame::flightLanded(int goal) {
    ++targetShown[goal];
    if (goalLabels[goal]) goalLabels[goal]->setString(format("%d", targetShown[goal]));
    if (Sprite* icon = goalIcons[goal]) {
        // The pulse goes to absolute scales worked out from the icon's size. Pulses that overlap
        // when pieces land close together therefore cannot make the icon grow step by step.
        Vec2 s = iconScale(icon);
        icon->runAction(Sequence::create({ScaleTo::create(0.12f, 1.25f * s.x, 1.25f * s.y), ScaleTo::create(0.1f, s.x, s.y)}));
    }
    AudioUtils::playSound("music/CollectTarget.mp3");
    if (SkeletonNode* role = goalRoles[goal]) {
        // The first call replaces what is playing and the others queue behind it: "xiaokaixin"
        // runs four times in all, then "pingchang" loops.
        role->setAnimation(0, "xiaokaixin", false);
        for (int k = 0; k < 3; ++k) role->addAnimation(0, "xiaokaixin", false);
        role->addAnimation(0, "pingchang", true);
    }
}

// ---- the time-up panel

void CastingGame::showMask(bool shown) {
    // Built on first use and then kept, so later calls only switch it. Touch goes with visibility,
    // because a hidden mask must not take the board's touches.
    if (!timeMask) {
        timeMask = Layout::create();
        timeMask->setName("timeMask");
        timeMask->setContentSize(visibleSize);
        timeMask->setBackGroundColorType(Layout::BackGroundColorType::Solid);
        timeMask->setBackGroundColor(Color3B(0, 0, 0));
        timeMask->setBackGroundColorOpacity(200);
        addChild(timeMask, kMaskZ);
    }
    timeMask->setVisible(shown);
    timeMask->setTouchEnabled(shown);
}

void CastingGame::showWin() {
    raiseCoinBar(true);
    unscheduleTip();
    showMask(true);
    // Only the first goal is paid, however many the stage has.
    const int collected = targetCount > 0 ? std::max(targetLeft[0], 0) : 0;
    // Whole division drops the rest: 17 pieces earn 3 coins. Nothing is added to the stock here;
    // collect passes the sum on.
    coinsEarned = collected / kPiecesPerCoin;

    Node* layer = LayoutLoader::createNode("casting/add_time_layer.csb");
    if (!layer) {
        // Without its panel the stage still pays what it collected.
        log("timed level: the time-up panel could not be loaded; the result screen follows");
        collect();
        return;
    }
    layer->setName(kPanelName);
    layer->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(layer, kPanelZ);
    MyUtils::popLayer(layer);

    if (auto* t = LayoutLoader::seek<Text>(layer, "Text_1")) t->setString(format("%d", collected));
    if (auto* t = LayoutLoader::seek<Text>(layer, "Text_1_0")) t->setString(format("%d", coinsEarned));

    // Both arrows repeat every 1.6 s, the second one 0.3 s behind the first. Changing one delay
    // alone would let them drift apart.
    if (Node* a = LayoutLoader::seekByName(layer, "jiantou_1")) {
        a->setOpacity(0);
        a->runAction(RepeatForever::create(Sequence::create(
            {FadeIn::create(0.5f), Delay::create(0.3f), FadeOut::create(0.3f), Delay::create(0.5f)})));
    }
    if (Node* a = LayoutLoader::seekByName(layer, "jiantou_2")) {
        a->setOpacity(0);
        a->runAction(RepeatForever::create(Sequence::create({Delay::create(0.3f), FadeIn::create(0.5f),
                                                             Delay::create(0.3f), FadeOut::create(0.3f),
                                                             Delay::create(0.2f)})));
    }

    auto* collectButton = LayoutLoader::seek<Button>(layer, "Button_2");
    auto* timeButton = LayoutLoader::seek<Button>(layer, "Button_1");
    auto* videoButton = LayoutLoader::seek<Button>(layer, "Button_3");
    if (collectButton) ButtonWiring::wire(collectButton, ButtonWiring::Feedback::Screen, [this] { collect(); });
    if (timeButton) ButtonWiring::wire(timeButton, ButtonWiring::Feedback::Screen, [this] { buyTime(); });
    if (videoButton) {
        ButtonWiring::wire(videoButton, ButtonWiring::Feedback::Screen,
                           [this] { SDKUtil::getInstance()->playVideo(this, nullptr, kVideoType); });
        // videoAdd15s sets videoFuhuoUsed, so a panel opened after a video continue no longer
        // offers this button, and the time button moves to x 0.
        if (SDKUtil::getInstance()->hasVideo() && !SDKUtil::getInstance()->videoFuhuoUsed) {
            MyUtils::videoGuang(videoButton, "casting/jia/btn_free_15.png", 0, 1);
        } else {
            videoButton->setVisible(false);
            videoButton->setTouchEnabled(false);
            if (timeButton) timeButton->setPositionX(0);
        }
    }
}

void CastingGame::collect() {
    showMask(false);
    if (Node* layer = panel()) layer->removeFromParent();
    // The coin bar stays up over the result screen.
    auto* result = CastingWinLayer::create();
    if (!result) {
        log("timed level: the result screen could not be built; %d coins are not paid", coinsEarned);
        return;
    }
    result->setCoin(coinsEarned);
    if (GameScene::myGameScene) GameScene::myGameScene->addChild(result, CastingWinLayer::kZ);
    else log("timed level: no level layer to show the result screen on");
}

void CastingGame::buyTime() {
    auto* stock = PropSystem::getInstance();
    // Exactly 20 coins are enough. With fewer the shop opens over the panel, which stays with its
    // flags unchanged, so the purchase can be tried again.
    if (stock->coin < kMoreTimeCost) {
        Node* host = GameScene::myGameScene;
        if (!host) host = this;
        if (auto* shop = ShopLayer::create()) host->addChild(shop, 500);
        return;
    }
    stock->coin -= kMoreTimeCost;
    stock->SaveData();
    if (Node* layer = panel()) layer->removeFromParent();
    giveTime(kMoreTimeSeconds);
}

void CastingGame::giveTime(int seconds) {
    showMask(false);
    raiseCoinBar(false);
    // The clock is set, not added to, so a continue starts from exactly these seconds.
    timeLeft = seconds;
    if (timeLabel) timeLabel->setString(clockText(timeLeft));
    // The clock waits for the next accepted swap; a tick still due from the
    // last run must not take a second off meanwhile.
    unschedule("updateCountDown");
    countdownRunning = false;
    canTouch = true;
    flowTookOver = false;
    roundOver = false;
}

void CastingGame::videoAdd15s(void*) {
    auto* sdk = SDKUtil::getInstance();
    // The notification carries no type of its own here, so the type kept by the SDK object
    // decides; a video of another type, such as the entry popup's 16, must not give time.
    if (sdk->videoType != kVideoType) return;
    if (Node* layer = panel()) layer->removeFromParent();
    giveTime(kVideoSeconds);
    sdk->videoFuhuoUsed = true;
    sdk->addUserEvent("bonus", "video_casting_15s");
}
