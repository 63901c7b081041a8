// Out of moves: the two continue screens, their prices, what giving up leads
// to, and the add-moves animation, on the engine clock.
#include "LevelFlowFixture.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "level/LoseLayer.h"
#include "meta/ShopLayer.h"
#include "modes/event/Carnival.h"
#include <filesystem>
#include <vector>

using test::LevelFlowTest;

// The tests put a board into a chosen state of goals, moves and coins, open a continue screen, tap
// its buttons and follow the clock. Prices are read from button images, and routes from which
// layer or scene appears.
class Continue : public LevelFlowTest {
protected:
    // The out-of-moves screens are up over a board with this much left.
    GameKernel* outOfMovesWith(const std::vector<int>& left) {
        // Returns null when the level can't be played, so callers assert on the result before they
        // use it.
        GameKernel* k = play("swap.tmx");
        if (!k) return nullptr;
        goalsLeft(k, left);
        outOfMoves(k);
        return k;
    }
    // The layout nodes of the screen that are shown.
    static bool shown(eng::Node* screen, const char* name) {
        // A missing node and a hidden one both give false, so a true result needs the node to
        // exist and be visible.
        eng::Node* n = eng::LayoutLoader::seekByName(screen, name);
        return n && n->isVisible();
    }
    static std::string priceShown(eng::Node* screen) {
        // The price is part of the button's picture, so the image name stands for it. A screen
        // without the button gives an empty string.
        eng::Button* b = button(screen, "Button_1");
        return b ? b->getNormalImage() : "";
    }
    void nextLevel() {
        // An empty scene takes the place of the level, so the next case in a loop starts its own
        // board with nothing left of the last one.
        stage().replaceScene(eng::Scene::create());
        frames(1);
    }
};

TEST(ContinuePrices, ByContinuesBoughtAndTheDiscount) {
    struct Case {
        int bought;
        int first, discounted, second;
        const char *plainImage, *discountImage;
    };
    // The plain price climbs 35, 45, 55 and then stays; the discounted one goes 0, 15, 25, 30 and
    // then stays. The row with 7 bought checks that both hold beyond the last step. An empty plain
    // image at 0 bought means that the button keeps the picture from its layout.
    const Case cases[] = {
        {0, 35, 0, 35, "", "ui/fuhuo/btn_35_0.png"},
        {1, 45, 15, 45, "ui/fuhuo/btn_45.png", "ui/fuhuo/btn_45_15.png"},
        {2, 55, 25, 55, "ui/fuhuo/btn_55.png", "ui/fuhuo/btn_55_25.png"},
        {3, 55, 30, 55, "ui/fuhuo/btn_55.png", "ui/fuhuo/btn_55_30.png"},
        {7, 55, 30, 55, "ui/fuhuo/btn_55.png", "ui/fuhuo/btn_55_30.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought);
        // The second argument picks the first screen or the second chance, the third the discount.
        // With one continue bought, (1, true, true) gives 15, while (1, false, true) stays at 45.
        EXPECT_EQ(GameKernel::continuePrice(c.bought, true, false), c.first);
        EXPECT_EQ(GameKernel::continuePrice(c.bought, true, true), c.discounted);
        EXPECT_EQ(GameKernel::continuePrice(c.bought, false, false), c.second);
        EXPECT_EQ(GameKernel::continuePrice(c.bought, false, true), c.second);  // no discount on the second chance
        EXPECT_EQ(GameKernel::priceImage(c.bought, false), c.plainImage);
        EXPECT_EQ(GameKernel::priceImage(c.bought, true), c.discountImage);
    }
}

TEST_F(Continue, TheFirstScreenSlidesInOverTheDimmedBoardWithTheCoinBarRaised) {
    GameKernel* k = play("swap.tmx");
    ASSERT_NE(k, nullptr);
    goalsLeft(k, {5});
    eng::Node* screen = outOfMoves(k);
    ASSERT_NE(screen, nullptr);
    // The order is what matters: the dimming at 120 covers the board, the screen at 121 lies over
    // it, and the coin bar at 200 stays bright and can be touched above both.
    EXPECT_EQ(screen->getLocalZOrder(), 121);
    eng::Node* dim = k->getChildByName("out_of_layer");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), 120);
    EXPECT_EQ(layer->coinBar->getLocalZOrder(), 200);
    EXPECT_TRUE(layer->coinBar->isTouchEnabled());
    EXPECT_EQ(effectsPlayed("music/outofmove.mp3"), 1);
    EXPECT_EQ(k->outScreen, GameKernel::OutScreen::First);
    // the video offer pops in once the screen has slid up
    EXPECT_EQ(eng::LayoutLoader::seekByName(screen, "bg_1")->getScaleX(), 0);
    // Long enough for the fade, the slide and the pop of the video offer to finish, so the values
    // below are resting ones.
    seconds(1);
    EXPECT_EQ(dim->getOpacity(), 60);
    EXPECT_FLOAT_EQ(screen->getPositionY(), 640 - 100);
    for (const char* name : {"Button_3", "bg_1", "winbgguang_1", "chuangzhang_4"}) {
        EXPECT_TRUE(shown(screen, name)) << name;
        // the video button pulses a little once it has its light
        EXPECT_NEAR(eng::LayoutLoader::seekByName(screen, name)->getScaleX(), 1, 0.07) << name;
    }
    EXPECT_EQ(priceShown(screen), "ui/fuhuo/btn_35.png");  // the layout's own
}

TEST_F(Continue, WithoutAVideoTheOfferIsHiddenAndAfterAContinueThePricesRise) {
    // The host gets the changed settings before the level is played, so the screen already opens
    // without a video to offer.
    settings.videoAvailable = false;
    host::Host::instance().install(settings, eng::Files::instance().getWritablePath());
    GameKernel* k = play("swap.tmx");
    ASSERT_NE(k, nullptr);
    goalsLeft(k, {5});
    // Set before the screen opens, because the button's picture is chosen then: one continue
    // bought shows 45.
    k->continuesBought = 1;
    eng::Node* screen = outOfMoves(k);
    ASSERT_NE(screen, nullptr);
    seconds(1);
    for (const char* name : {"Button_3", "bg_1", "winbgguang_1", "chuangzhang_4"}) EXPECT_FALSE(shown(screen, name));
    EXPECT_EQ(priceShown(screen), "ui/fuhuo/btn_45.png");
    EXPECT_EQ(button(screen, "Button_3")->getNormalImage(), "ui/fuhuo/btn_free5_2.png");
    auto* sign = eng::LayoutLoader::seek<eng::Sprite>(screen, "chuangzhang_4");
    EXPECT_EQ(sign->getImageName(), "ui/fuhuo/WinaDiscountzi.png");
}

TEST_F(Continue, ACoinContinueChargesThePriceOrOpensTheShop) {
    enum Screen { First, Second };
    struct Case {
        const char* what;
        Screen screen;
        int bought;
        bool discount;
        int coins;
        const char* imageAtOpen;
        int coinsAfter;  // -1: the shop opens and nothing is charged
        bool discountAfter;
    };
    // The discount on the third continue costs 25, so 100 coins become 75 and the discount is used
    // up. On the second chance the full 35 is charged and the discount is kept. The first continue
    // costs 0 with a discount, so 0 coins are enough, while 44 coins against a price of 45 open
    // the shop.
    const Case cases[] = {
        {"the first continue", First, 0, false, 40, "ui/fuhuo/btn_35.png", 5, false},
        {"the second", First, 1, false, 100, "ui/fuhuo/btn_45.png", 55, false},
        {"the third", First, 2, false, 100, "ui/fuhuo/btn_55.png", 45, false},
        {"the fourth", First, 3, false, 100, "ui/fuhuo/btn_55.png", 45, false},
        {"a discount on the first", First, 0, true, 0, "ui/fuhuo/btn_35_0.png", 0, false},
        {"a discount on the third", First, 2, true, 100, "ui/fuhuo/btn_55_25.png", 75, false},
        {"a discount on the fourth", First, 3, true, 30, "ui/fuhuo/btn_55_30.png", 0, false},
        {"too few coins", First, 1, false, 44, "ui/fuhuo/btn_45.png", -1, false},
        {"too few coins for the discount: it waits", First, 1, true, 10, "ui/fuhuo/btn_45_15.png", -1, true},
        {"the second chance, no discount there", Second, 0, true, 100, "ui/fuhuo/btn_35.png", 65, true},
        {"the second chance after a continue", Second, 1, false, 100, "ui/fuhuo/btn_45.png", 55, false},
        {"the second chance, too few coins", Second, 0, false, 34, "ui/fuhuo/btn_35.png", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameKernel* k = play("swap.tmx");
        ASSERT_NE(k, nullptr);
        goalsLeft(k, {5});
        k->continuesBought = c.bought;
        k->continueDiscount = c.discount;
        PropSystem::getInstance()->coin = c.coins;
        k->moves = 0;
        k->canTouch = false;
        // The second chance is opened directly here, without giving up on the first screen, so
        // each row tests just one purchase.
        if (c.screen == First) outOfMoves(k);
        else k->showOutOfMove();
        eng::Node* screen = outScreen(k);
        ASSERT_NE(screen, nullptr);
        seconds(1);
        EXPECT_EQ(priceShown(screen), c.imageAtOpen);
        tap(button(screen, "Button_1"));
        bool shop = c.coinsAfter < 0;
        EXPECT_EQ(PropSystem::getInstance()->coin, shop ? c.coins : c.coinsAfter);
        // The coins above were set in memory only, so the key is absent until a purchase saves the
        // new balance. Reading -1 after the shop opens shows that nothing was written.
        EXPECT_EQ(eng::Store::instance().getInt("coin", -1), shop ? -1 : c.coinsAfter);
        EXPECT_EQ(k->continuesBought, c.bought + (shop ? 0 : 1));
        EXPECT_EQ(k->continueDiscount, c.discountAfter);
        ShopLayer* opened = childOf<ShopLayer>(layer);
        EXPECT_EQ(opened != nullptr, shop);
        if (opened) {
            EXPECT_EQ(opened->getLocalZOrder(), 500);
        }
        // Time for the screen to close after a purchase. When the shop is up, the screen, the
        // dimming and the raised coin bar must all still be there to return to.
        seconds(0.25);
        EXPECT_EQ(outScreen(k) != nullptr, shop) << "the screen stays while the shop is up";
        EXPECT_EQ(k->getChildByName("out_of_layer") != nullptr, shop);
        EXPECT_EQ(layer->coinBar->getLocalZOrder(), shop ? 200 : 0);
        EXPECT_FALSE(layer->coinBar->isTouchEnabled());
        // About 2.05 seconds after the tap, which covers the closing of the screen and the 1.7
        // seconds of the add-moves animation.
        seconds(1.8);
        // five moves, then the board takes input again
        EXPECT_EQ(k->moves, shop ? 0 : 5);
        EXPECT_EQ(k->canTouch, !shop);
        // Removes the saved balance, since the next row's -1 check relies on the key being absent.
        eng::Store::instance().remove("coin");
        nextLevel();
    }
}

TEST_F(Continue, GivingUpLeadsToTheSecondChanceTheLoseScreenOrTheEventRoute) {
    enum Route { SecondChance, Lose, Event };
    struct Case {
        const char* what;
        std::vector<int> left;
        bool event;
        Route afterFirst;
        Route afterSecond;
    };
    // The second chance needs exactly one unmet goal that is at most 5 short. {2, 1} is only 3
    // short but has two goals open. {6, -1} adds up to 5, yet the goal is still 6 short: an
    // overshoot on one goal must not make up for another. An event level changes only the final
    // step, not the second chance before it.
    const Case cases[] = {
        {"one goal, 5 short", {5}, false, SecondChance, Lose},
        {"one goal, 1 short", {1}, false, SecondChance, Lose},
        {"one goal, 6 short", {6}, false, Lose, Lose},
        {"two goals, 3 short", {2, 1}, false, Lose, Lose},
        {"one goal of two left", {0, 4}, false, SecondChance, Lose},
        {"one goal 6 short, another over by a double count", {6, -1}, false, Lose, Lose},
        {"an event level, 6 short", {6}, true, Event, Event},
        {"an event level, 2 short", {2}, true, SecondChance, Event},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameKernel* k = outOfMovesWith(c.left);
        ASSERT_NE(k, nullptr);
        if (c.event) GameScene::g_sceneType = GameScene::kEvent;
        // Clears the recorder so that the music counts below begin with this give-up.
        if (auto* rec = eng::Audio::instance().recorder()) rec->clear();
        eng::Node* first = outScreen(k);
        ASSERT_NE(first, nullptr);
        seconds(1);
        tap(button(first, "Button_2"));
        EXPECT_EQ(layer->coinBar->getLocalZOrder(), 0);
        // The screen closes, then the lose music and the next step.
        seconds(0.15);
        EXPECT_EQ(musicPlayed("music/voice_fail.mp3"), 0);
        seconds(0.1);
        Route route = c.afterFirst;
        // The first pass checks what giving up on the first screen led to, the second what giving
        // up on the second chance led to. The lose screen and the event route end the loop; a
        // second chance is given up in turn and hands its own route to the next pass.
        for (int screen = 0; screen < 2; ++screen) {
            if (route == Event) {
                // The iris closes in 0.6 s, then the route replaces the level.
                seconds(0.7);
                eng::Node* running = stage().getRunningScene();
                ASSERT_NE(running, nullptr);
                EXPECT_EQ(running->getName(), "Carnival");
                break;
            }
            if (screen == 0) {
                EXPECT_EQ(musicPlayed("music/voice_fail.mp3"), 1);
            }
            if (route == Lose) {
                auto* lose = childOf<LoseLayer>(k);
                ASSERT_NE(lose, nullptr);
                EXPECT_EQ(lose->getLocalZOrder(), 100);
                EXPECT_EQ(outScreen(k), nullptr);
                EXPECT_TRUE(k->levelLost);
                break;
            }
            // The second chance: the goal left and its count, no video offer art.
            eng::Node* second = outScreen(k);
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(k->outScreen, GameKernel::OutScreen::SecondChance);
            EXPECT_EQ(eng::LayoutLoader::seekByName(second, "bg_1"), nullptr);
            EXPECT_EQ(layer->coinBar->getLocalZOrder(), 200);
            // The expected number is that of the unmet goal: {0, 4} must show 4. Only direct
            // children of the screen are searched, and one matching label is enough.
            bool counted = false;
            for (eng::Node* n : second->getChildren())
                if (auto* l = dynamic_cast<eng::Label*>(n))
                    counted |= l->getString() == std::to_string(c.left[0] > 0 ? c.left[0] : c.left[1]);
            EXPECT_TRUE(counted);
            EXPECT_EQ(childOf<LoseLayer>(k), nullptr);
            seconds(1);
            tap(button(second, "Button_2"));
            seconds(0.25);
            EXPECT_EQ(musicPlayed("music/voice_fail.mp3"), 1) << "no music change";
            route = c.afterSecond;
        }
        // The scene type is static, so an event row would otherwise turn the following rows into
        // event levels.
        GameScene::g_sceneType = GameScene::kNormal;
        nextLevel();
    }
}

TEST_F(Continue, AMissingScreenLayoutGivesUpInItsPlace) {
    GameKernel* k = play("swap.tmx");
    ASSERT_NE(k, nullptr);
    // One goal 3 short would normally earn a second chance, so giving up on the first screen tries
    // the second layout too, and both failures are logged.
    goalsLeft(k, {3});
    // The continue screens' layouts are gone from the resources; the lose screen's stays.
    namespace fs = std::filesystem;
    fs::path empty = fs::path(eng::Files::instance().getWritablePath()) / "no_layouts";
    fs::create_directories(empty / "ui");
    fs::copy_file(std::string(ZK_TEST_RES) + "/ui/lose_layer.layout.json", empty / "ui" / "lose_layer.layout.json",
                  fs::copy_options::overwrite_existing);
    // Switched only after the level has loaded. From here the lose screen's layout can be found
    // and the two continue layouts can't.
    eng::Files::instance().setSearchPaths({empty.string()});
    outOfMoves(k);
    EXPECT_TRUE(logged("ui/fuhuo_layer_1.csb could not be loaded"));
    EXPECT_TRUE(logged("ui/fuhuo_layer_2.csb could not be loaded"));
    EXPECT_EQ(outScreen(k), nullptr);
    EXPECT_EQ(k->getChildByName("out_of_layer"), nullptr);
    // No screen opened, so the coin bar must not stay raised over the lose screen, nor the dimming
    // remain.
    EXPECT_EQ(layer->coinBar->getLocalZOrder(), 0);
    EXPECT_NE(childOf<LoseLayer>(k), nullptr);
}

TEST_F(Continue, TheMovesArriveOneByOneAndTheBoardTakesInputAt1_7s) {
    GameKernel* k = play("swap.tmx");
    ASSERT_NE(k, nullptr);
    k->moves = 0;
    k->canTouch = false;
    // Puts the board in the state of a level that has run out; the animation has to clear this
    // flag as well as give input back.
    k->flowTookOver = true;
    k->add5Step();
    EXPECT_EQ(effectsPlayed("music/add5move.mp3"), 1);
    seconds(1.45);
    EXPECT_EQ(k->moves, 0);
    seconds(0.03);  // 1.48
    EXPECT_EQ(k->moves, 1);
    EXPECT_EQ(k->movesLabel->getString(), "1");
    seconds(0.2);  // 1.68
    EXPECT_EQ(k->moves, 4);
    EXPECT_FALSE(k->canTouch);
    seconds(0.07);  // 1.75
    EXPECT_EQ(k->moves, 5);
    EXPECT_TRUE(k->canTouch);
    EXPECT_FALSE(k->flowTookOver);

    // The first animation already gave input back, so it is taken away again to show that the
    // second one returns it too. Two moves take the same 1.75 seconds as five and bring 5 to 7.
    k->canTouch = false;
    k->add2Step();
    seconds(1.75);
    EXPECT_EQ(k->moves, 7);
    EXPECT_TRUE(k->canTouch);
}

TEST_F(Continue, AContinueOnABoardWithNoMoveEndsInAReshuffle) {
    GameKernel* k = play("dead.tmx");
    ASSERT_NE(k, nullptr);
    // Makes sure the board really has no move; otherwise the reshuffle below would prove nothing.
    ASSERT_FALSE(k->validateBox());
    k->moves = 0;
    k->canTouch = false;
    k->add5Step();
    seconds(1.75);
    EXPECT_EQ(k->moves, 5);
    // The five moves are in, but input stays held because a reshuffle has to come first.
    EXPECT_FALSE(k->canTouch);
    bool banner = false;
    for (eng::Node* n : k->boardLayer->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(n)) banner |= s->getImageName() == "wenzi/No-More-Matches.png";
    EXPECT_TRUE(banner);
    // Input returns only after the reshuffle, within 10 seconds, and by then the board must offer
    // a move.
    EXPECT_TRUE(runUntil([&] { return k->canTouch; }, 10));
    EXPECT_TRUE(k->validateBox());
}
