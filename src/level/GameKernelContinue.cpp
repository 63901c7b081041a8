// Out of moves: the first continue screen (five moves for coins, a discount
// for a video), the second chance when one goal is nearly met (five moves for
// coins, two for a video once a level), what giving up leads to, and the
// add-moves animation every continue ends with.
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/ButtonWiring.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "level/LoseLayer.h"
#include "meta/ShopLayer.h"
#include "modes/event/Carnival.h"
#include <algorithm>
#include <vector>

namespace {
// closeOutScreen() and coinContinue() find the open nodes again by these names, so two open
// screens must not share them.
const char* const kDimName = "out_of_layer";
const char* const kScreenName = "fuhuo_layer";
const char* const kFont = "fonts/PoetsenOne-Regular.ttf";

// Callers test the result for null before they use a button.
eng::Button* button(eng::Node* screen, const char* name) { return eng::LayoutLoader::seek<eng::Button>(screen, name); }
} // namespace

// ---- prices

int GameKernel::continuePrice(int bought, bool firstScreen, bool discounted) {
    static constexpr int plain[4] = {35, 45, 55, 55};
    // Both tables are indexed by the continues already bought and stay at the last entry from the
    // third on. With a discount the first continue costs 0 and the second 15 instead of 45.
    static constexpr int cut[4] = {0, 15, 25, 30};
    int i = std::clamp(bought, 0, 3);
    // The discount counts on the first screen only; the second chance asks the plain price even
    // while a discount is waiting.
    return firstScreen && discounted ? cut[i] : plain[i];
}

std::string GameKernel::priceImage(int bought, bool discounted) {
    static const char* const cut[4] = {"ui/fuhuo/btn_35_0.png", "ui/fuhuo/btn_45_15.png", "ui/fuhuo/btn_55_25.png",
                                       "ui/fuhuo/btn_55_30.png"};
    int i = std::clamp(bought, 0, 3);
    if (discounted) return cut[i];
    // Empty tells the caller to keep the image the layout came with, which is why both screens
    // test for it before loading textures.
    if (i == 0) return "";
    return i == 1 ? "ui/fuhuo/btn_45.png" : "ui/fuhuo/btn_55.png";
}

// ---- opening and closing

void GameKernel::raiseCoinBar(bool up) {
    GameScene* scene = GameScene::myGameScene;
    if (!scene || !scene->coinBar) return;
    scene->coinBar->setLocalZOrder(up ? 200 : 0);
    // The bar takes touches only while raised, so a path that ends the offer has to lower it
    // again.
    scene->coinBar->setTouchEnabled(up);
}

// Sets up the dim layer, the screen above it and the state that the button handlers check. On
// failure it takes back the dim layer and the coin bar, leaves outScreen as it was and returns
// null, and the caller must then move the level on by itself.
eng::Node* GameKernel::openOutScreen(bool first) {
    raiseCoinBar(true);
    AudioUtils::playSound("music/outofmove.mp3");
    auto* dim = eng::ColorLayer::create(first ? eng::Color4B{0, 0, 30, 0} : eng::Color4B{0, 0, 0, 0});
    dim->setName(kDimName);
    addChild(dim, 120);
    dim->runAction(eng::FadeTo::create(0.2f, first ? 60 : 180));
    const char* layout = first ? "ui/fuhuo_layer_1.csb" : "ui/fuhuo_layer_2.csb";
    eng::Node* screen = eng::LayoutLoader::createNode(layout);
    if (!screen) {
        eng::log("out of moves: %s could not be loaded; the level is given up", layout);
        dim->removeFromParent();
        raiseCoinBar(false);
        return nullptr;
    }
    screen->setName(kScreenName);
    addChild(screen, 121);
    // Set only once the screen exists. Each button handler compares this with its own screen
    // before it acts.
    outScreen = first ? OutScreen::First : OutScreen::SecondChance;
    return screen;
}

void GameKernel::closeOutScreen(float dimFade, std::function<void()> then) {
    // Cleared before the animation starts, so a second tap on a button that is still sliding away
    // is ignored.
    outScreen = OutScreen::None;
    // The closing nodes give up their names at once, so nothing finds them again.
    if (eng::Node* dim = getChildByName(kDimName)) {
        dim->setName("");
        dim->runAction(eng::Sequence::create({eng::FadeOut::create(dimFade), eng::RemoveSelf::create()}));
    }
    eng::Node* screen = getChildByName(kScreenName);
    if (!screen) {
        // With no screen to animate, the next step runs at once; otherwise it waits for the 0.2
        // second exit.
        if (then) then();
        return;
    }
    screen->setName("");
    screen->runAction(eng::Sequence::create(
        {eng::easeIn(eng::Spawn::create({eng::FadeOut::create(0.2f), eng::MoveBy::create(0.2f, {0, -200}),
                                         eng::ScaleTo::create(0.2f, 0.5f)}),
                     2),
         eng::Call::create([then] {
             if (then) then();
         }),
         eng::RemoveSelf::create()}));
}

// ---- the first continue screen

void GameKernel::showVideoOutofMove() {
    // What the give-up step decides by, taken now.
    giveUpGoals = 0;
    giveUpShortfall = 0;
    // At most four goals are read, whatever targetCount holds.
    for (int i = 0; i < std::clamp(targetCount, 0, 4); ++i) {
        if (targetLeft[i] > 0) ++giveUpGoals;
        // Negative entries are left out, so an overfilled goal cannot hide what another lacks: 3,
        // -2 and 0 left give one open goal and a shortfall of 3.
        if (targetLeft[i] >= 0) giveUpShortfall += targetLeft[i];
    }
    eng::Node* screen = openOutScreen(true);
    if (!screen) {
        // Without a screen the offer counts as declined, so the level still reaches an end.
        giveUpStep();
        return;
    }
    float w = visibleSize.width, h = visibleSize.height;
    screen->setPosition(w / 2, h / 2 - 400);
    eng::Button* coins = button(screen, "Button_1");
    eng::Button* close = button(screen, "Button_2");
    eng::Button* video = button(screen, "Button_3");
    eng::Node* sign = eng::LayoutLoader::seekByName(screen, "chuangzhang_4");
    std::vector<eng::Node*> decor;
    for (const char* name : {"bg_1", "winbgguang_1", "chuangzhang_4"})
        if (eng::Node* n = eng::LayoutLoader::seekByName(screen, name)) decor.push_back(n);

    // A discount watched earlier in this level and not spent yet shows on the price.
    std::string price = priceImage(continuesBought, continueDiscount);
    if (coins && !price.empty()) coins->loadTextures(price, price);
    if (continuesBought >= 1) {
        if (auto* s = dynamic_cast<eng::Sprite*>(sign)) s->setImage("ui/fuhuo/WinaDiscountzi.png");
        if (video) video->loadTextures("ui/fuhuo/btn_free5_2.png", "ui/fuhuo/btn_free5_2.png");
    }
    // The nodes are hidden, not removed, because the animation and the handlers below keep
    // pointers to them.
    if (!SDKUtil::getInstance()->hasVideo()) {
        if (video) video->setVisible(false);
        for (eng::Node* n : decor) n->setVisible(false);
    }
    // They start at size 0 and grow only after the screen has slid into place.
    if (video) video->setScale(0);
    for (eng::Node* n : decor) n->setScale(0);

    // The screen rises 300 points, from 400 below the centre to 100 below. The callbacks hold
    // plain pointers to nodes found under this screen, so none of those may be removed while it
    // runs.
    screen->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.3f, {w / 2, h / 2 - 100}), eng::Delay::create(0.2f), eng::Call::create([video, decor] {
             // The button starts 0.1 seconds after the decor, and videoGuang() is called only once
             // the button is at full size.
             if (video)
                 video->runAction(eng::Sequence::create(
                     {eng::Delay::create(0.1f), eng::ScaleTo::create(0.2f, 1), eng::Call::create([video] {
                          MyUtils::videoGuang(video, "ui/fuhuo/btn_free5.png", 0, 1);
                      })}));
             for (eng::Node* n : decor) n->runAction(eng::ScaleTo::create(0.2f, 1));
         })}));

    if (close)
        ButtonWiring::wire(close, ButtonWiring::Feedback::Screen, [this, close] {
            if (outScreen != OutScreen::First) return;
            raiseCoinBar(false);
            close->setTouchEnabled(false);
            // The give-up step waits for the exit to end, since it may open the second screen
            // under the same names.
            closeOutScreen(0.1f, [this] { giveUpStep(); });
        });
    if (video)
        ButtonWiring::wire(video, ButtonWiring::Feedback::ScreenLight, [this, video, decor] {
            if (outScreen != OutScreen::First) return;
            // Hiding the button and its decor at once limits each opening of the screen to one
            // request.
            video->setVisible(false);
            for (eng::Node* n : decor) n->setVisible(false);
            // This only asks for the video. The discount is not set here, and the screen stays
            // open with its coin button working.
            SDKUtil::getInstance()->playVideo(this, nullptr, 5);
        });
    if (coins)
        ButtonWiring::wire(coins, ButtonWiring::Feedback::ScreenLight, [this] {
            if (outScreen == OutScreen::First) coinContinue(true);
        });
}

void GameKernel::giveUpStep() {
    AudioUtils::playLoseMusic();
    // Relies on the numbers taken in showVideoOutofMove(). One open goal with 5 left gets the
    // second chance; one with 6 left does not, nor do two goals with 1 left each.
    if (giveUpGoals == 1 && giveUpShortfall <= 5) {
        showOutOfMove();
        return;
    }
    loseLevel();
}

void GameKernel::loseLevel() {
    // Set before the branch, so it holds for event levels and for the lose screen alike.
    levelLost = true;
    if (GameScene::g_sceneType == GameScene::kEvent) {
        // The route is built inside the callback, which captures nothing and so does not depend on
        // this board. If the route is null the current scene is not replaced.
        JumpScene::leaveUi([] {
            if (eng::Scene* route = Carnival::createScene()) eng::Stage::instance().replaceScene(route);
            else eng::log("out of moves: the event route could not be built");
        });
        return;
    }
    LoseLayer* lose = LoseLayer::create();
    if (!lose) {
        eng::log("out of moves: the lose screen could not be made");
        return;
    }
    addChild(lose, 100);
}

// ---- the second chance

void GameKernel::showOutOfMove() {
    eng::Node* screen = openOutScreen(false);
    // Here a missing layout means the loss itself, as there is no further offer to fall back on.
    if (!screen) {
        loseLevel();
        return;
    }
    screen->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    MyUtils::popLayer(screen);
    eng::Button* coins = button(screen, "Button_1");
    eng::Button* close = button(screen, "Button_2");
    eng::Button* video = button(screen, "Button_3");

    // The one goal left, with what it still needs.
    for (int i = 0; i < std::clamp(targetCount, 0, 4); ++i) {
        // giveUpStep() lets a single open goal through, and the fixed positions below depend on
        // that: a second goal would be drawn over the first.
        if (targetLeft[i] <= 0) continue;
        std::string image = MyUtils::getNameByTarget(targets[i].code);
        if (!image.empty()) {
            auto* icon = eng::Sprite::create(image);
            eng::Size s = icon->getContentSize();
            // The smaller ratio fits the icon into 50 by 60 without distorting it: 100 by 80 gives
            // min(0.5, 0.75) = 0.5. The size test avoids a division by zero.
            if (s.width > 0 && s.height > 0) icon->setScale(std::min(50 / s.width, 60 / s.height));
            icon->setPosition(5, -147);
            screen->addChild(icon);
        }
        auto* count = eng::Label::createWithTTF(eng::format("%d", targetLeft[i]), kFont, 30);
        count->setTextColor({151, 92, 44, 255});
        count->setPosition(-38, -147);
        screen->addChild(count);
    }
    // Passes false for the discount so that the image agrees with what coinContinue(false)
    // charges.
    std::string price = priceImage(continuesBought, false);
    if (coins && !price.empty()) coins->loadTextures(price, price);
    if (video) {
        // Unlike on the first screen, the button stays visible and is only disabled when there is
        // no video or the revive video has been used.
        if (SDKUtil::getInstance()->hasVideo() && !SDKUtil::getInstance()->videoFuhuoUsed)
            MyUtils::videoGuang(video, "ui/fuhuo/btn_watch.png", 0, 1);
        else
            video->setEnabled(false);
    }

    if (close)
        ButtonWiring::wire(close, ButtonWiring::Feedback::Screen, [this, close] {
            if (outScreen != OutScreen::SecondChance) return;
            raiseCoinBar(false);
            close->setTouchEnabled(false);
            closeOutScreen(0.1f, [this] { loseLevel(); });
        });
    if (coins)
        ButtonWiring::wire(coins, ButtonWiring::Feedback::Screen, [this] {
            if (outScreen == OutScreen::SecondChance) coinContinue(false);
        });
    if (video)
        ButtonWiring::wire(video, ButtonWiring::Feedback::Screen, [this] {
            // The flag is read again at the tap, not just when the screen was built. The tap does
            // not set it and grants no moves; it only asks for the video.
            if (outScreen == OutScreen::SecondChance && !SDKUtil::getInstance()->videoFuhuoUsed)
                SDKUtil::getInstance()->playVideo(this, nullptr, 6);
        });
}

// ---- five moves for coins

void GameKernel::coinContinue(bool firstScreen) {
    // False on the second chance, so a discount not yet spent is neither used nor cleared there.
    bool discounted = firstScreen && continueDiscount;
    int price = continuePrice(continuesBought, firstScreen, discounted);
    PropSystem* stock = PropSystem::getInstance();
    // Having exactly the price is enough. The test comes before any change, so a refused try
    // leaves the coins and the number of continues bought untouched.
    if (stock->coin < price) {
        // The shop opens over the level and the screen stays; a discount stays for the next try.
        if (GameScene* scene = GameScene::myGameScene; scene && scene->coinBar) scene->coinBar->setTouchEnabled(false);
        eng::Node* host = levelHost();
        ShopLayer* shop = host ? ShopLayer::create() : nullptr;
        if (shop) host->addChild(shop, 500);
        else eng::log("out of moves: the coin shop could not be made");
        return;
    }
    // Raised after the price was taken: the first purchase pays 35 and the next one is priced at
    // 45.
    ++continuesBought;
    stock->coin -= price;
    // Saved before the closing animation, so the payment is on record even if the game ends before
    // the moves are added.
    stock->SaveData();
    // This lookup must come before closeOutScreen(), which clears the name it searches for.
    if (eng::Node* screen = getChildByName(kScreenName))
        if (eng::Button* coins = button(screen, "Button_1")) coins->setTouchEnabled(false);
    if (firstScreen) SDKUtil::getInstance()->FireSpendCurrency("item_step", "coin", price);
    if (discounted) continueDiscount = false;
    // The moves are added only when the screen has gone, so the player sees the counter rise.
    closeOutScreen(0.2f, [this] {
        raiseCoinBar(false);
        add5Step();
    });
    SDKUtil::getInstance()->addUserEvent("use", "daoju_5step_coin");
}

// ---- the add-moves animation

void GameKernel::addMovesStep(const std::string& icon, float startScale, float endScale, int count,
                              std::function<void()> done) {
    // Flies a banner across and an icon to the move counter, then adds the moves one at a time.
    // `done` decides who resumes play: when it is given, input is left to the caller; when it is
    // empty, the board is handed back here.
    AudioUtils::playSound("music/add5move.mp3");
    float w = visibleSize.width, h = visibleSize.height;
    auto* banner = eng::Sprite::create("game/add5fly.png");
    float bw = banner->getContentSize().width;
    banner->setPosition(-bw / 2, 800);
    addChild(banner, 20);
    // Half a banner width beyond each edge keeps it out of sight at both ends; a 200 point banner
    // goes from x = -100 to w + 100.
    banner->runAction(eng::Sequence::create({eng::MoveTo::create(1.0f, {w + bw / 2, 800}), eng::RemoveSelf::create()}));

    auto* sprite = eng::Sprite::create(icon);
    // Starts from the banner's own position. The banner covers w + bw in 1 second, so after 0.5
    // seconds its centre is at w / 2, just where the icon arrives: the two travel together until
    // the icon stops.
    sprite->setPosition(-bw / 2, 800);
    sprite->setScale(startScale);
    addChild(sprite, 25);
    std::vector<eng::FiniteTimeAction*> adds;
    // Five moves take 5 * 0.06 = 0.3 seconds, as long as the icon's shrinking beside them. A
    // larger count would make that step last longer.
    for (int k = 0; k < count; ++k) {
        adds.push_back(eng::Delay::create(0.06f));
        adds.push_back(eng::Call::create([this] {
            ++moves;
            setMove(moves);
        }));
    }
    // The steps before the final callback take 0.5 + 0.3 + 0.6 + 0.3 = 1.7 seconds for up to five
    // moves. The callback comes after the adds, so the whole count is in `moves` by then.
    sprite->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.5f, {w / 2, 800}), eng::Delay::create(0.3f),
         eng::Spawn::create({eng::ScaleTo::create(0.6f, endScale), eng::JumpTo::create(0.6f, {w / 2, h - 360}, 200, 1)}),
         eng::Spawn::create({eng::ScaleTo::create(0.3f, 0), eng::FadeOut::create(0.3f), eng::Sequence::create(adds)}),
         eng::Call::create([this, done] {
             // The pre-level booster takes this way: its callback counts the effect as landed, and
             // input returns only when no other start effect is pending.
             if (done) {
                 done();
                 return;
             }
             // The level flow hands the board back.
             flowTookOver = false;
             // If the board does not pass, exchangeBox() takes over and input is not switched on
             // here. Touches and the automatic test resume only on a board that passes.
             if (!validateBox()) {
                 exchangeBox();
                 return;
             }
             canTouch = true;
             if (automaticTest) auto_start();
         }),
         eng::RemoveSelf::create()}));
}

// The last argument is the number of single steps on the counter; a coin continue ends here with
// 5.
void GameKernel::add5Step() { addMovesStep("ui/fuhuo/jia5.png", 0.8f, 0.5f, 5); }
void GameKernel::add2Step() { addMovesStep("ui/fuhuo/jia22.png", 1.25f, 0.6f, 2); }
// No flow calls this.
void GameKernel::add3Step() { addMovesStep("game/out_tool_1.png", 1.25f, 0.6f, 3); }
