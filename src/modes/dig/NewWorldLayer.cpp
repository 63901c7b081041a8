/*
 * Runs the 5 x 5 digging board from stored decimal digits to prizes on screen. init decodes the
 * store, then builds the panel, chests, slots and touch listeners in that order, since the later
 * steps hang on the panel and read the decoded state. A touch passes through digAt and dig to
 * getRewardUi, which saves the dig before it shows goods, a diamond or an empty chest. Completing
 * the diamonds leads from landDiamond to the big chest, whose goods are granted on opening, not on
 * claiming. The close button is off while a dig or the big reward plays.
 */
#include "modes/dig/NewWorldLayer.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/GoodsType.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/RewardLayer.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "meta/CachedSkeleton.h"
#include "meta/LevelScene.h"
#include "modes/dig/NewWorldExit.h"
#include <climits>

using namespace eng;

// Column by column, row 0 at the bottom.
const std::array<int, 25> NewWorldLayer::digPrizeIds = {
    7, 7, 11, 0, 7,   // column 0
    7, 8, 12, 5, 15,  // column 1
    7, 13, 2, 10, 7,  // column 2
    7, 7, 1, 14, 7,   // column 3
    7, 17, 4, 16, 0,  // column 4
};
// Shares its index with digPrizeIds: column 1, row 1 is index 6, so that chest holds 60 of id 8.
// getRewardUi uses no count for a diamond or for id 0.
const std::array<int, 25> NewWorldLayer::digPrizeCounts = {
    5, 5, 1, 1, 5,   // column 0
    7, 60, 1, 1, 1,  // column 1
    7, 1, 1, 1, 7,   // column 2
    7, 7, 1, 1, 7,   // column 3
    7, 1, 1, 1, 7,   // column 4
};
// Indexed by id minus 11, so diamond 13 takes entry 2 and shows box/box1.png.
const std::array<int, 7> NewWorldLayer::diamondPictures = {2, 5, 1, 3, 7, 8, 4};
// Paired by position with bigChestCounts. openBigReward walks exactly five entries and has five
// card places, so a change of length must reach it and bigCards_ too.
const std::array<int, 5> NewWorldLayer::bigChestIds = {1, 10, 4, 8, 7};
const std::array<int, 5> NewWorldLayer::bigChestCounts = {1, 1, 1, 60, 20};

namespace {
// In order: a chance is pending, one digit per found diamond, some chest is still closed, the big
// chest has been opened.
const char* kDigKey = "newworld_dig";
const char* kZuanKey = "newworld_zuan";
const char* kOpenKey = "newworld_open";
const char* kBigKey = "newworld_big";

// Stored columns count from 1, so column 0 lives under newworld_reward_1.
std::string rewardKey(int column) { return format("newworld_reward_%d", column + 1); }

// Gives the place value of a digit: 0 gives 1 and 4 gives 10000. An int holds the result up to n =
// 9; the seven diamonds need no more than 6.
int powerOfTen(int n) {
    int p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Adds `amount` to the stored int; a stored value so large that the sum no
// longer fits keeps the largest int instead of wrapping round.
void addToKey(const std::string& key, int amount) {
    auto& store = Store::instance();
    // Summed as long long, since an int sum would overflow before the check below could see it.
    long long sum = (long long)store.getInt(key, 0) + amount;
    if (sum > INT_MAX) {
        log("dig: %s cannot grow past %d; it stays there", key.c_str(), INT_MAX);
        sum = INT_MAX;
    }
    store.setInt(key, int(sum));
}

// A goods picture or a diamond at the window centre: the light behind it turns
// for ever while it shows.
Sprite* withTurningLight(Sprite* picture) {
    // Lets the light, and any label added later, fade together with the picture.
    picture->setCascadeOpacityEnabled(true);
    auto* light = Sprite::create("game/target_light.png");
    Size size = picture->getContentSize();
    light->setPosition(size.width / 2, size.height / 2);
    light->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    picture->addChild(light, -1);
    return picture;
}

// The burst removes itself when it has finished, so callers keep no pointer to it.
void burstAt(Node* host, const Vec2& at, int z) {
    auto* burst = ParticleSystem::create("daoju/gift_lizi_1.plist");
    burst->setPosition(at);
    burst->setScale(1.5f);
    burst->setAutoRemoveOnFinish(true);
    host->addChild(burst, z);
}

// Timed lives read as hours from 60 minutes up and as minutes below: 30 gives "30min", 60 gives
// "1h", and 90 also gives "1h" because the division drops the rest. Coins show the bare number,
// everything else "x" and the count.
Label* goodsLabel(int id, int count) {
    Label* label = nullptr;
    if (id == GoodsType::UnlimitedLifeMinutes && count >= 60) {
        label = Label::createWithBMFont("daoju/font_shu.fnt", format("%dh", count / 60));
        label->setPosition(130, 70);
    } else if (id == GoodsType::UnlimitedLifeMinutes) {
        label = Label::createWithBMFont("daoju/font_shu.fnt", format("%dmin", count));
        label->setPosition(170, 70);
    } else if (id == GoodsType::Coin) {
        label = Label::createWithBMFont("daoju/font_gold.fnt", format("%d", count));
        label->setPosition(130, 70);
    } else {
        label = Label::createWithBMFont("daoju/font_shu.fnt", format("x%d", count));
        label->setPosition(130, 70);
    }
    return label;
}
} // namespace

NewWorldLayer* NewWorldLayer::create() { return makeRef<NewWorldLayer>(); }

bool NewWorldLayer::init() {
    if (!initPopup("NewWorldLayer")) return false;
    AudioUtils::playHappyMusic();
    initData();
    initUi();
    initXiang();
    initZuan();
    initListener();
    return true;
}

// Panel coordinates: column 0 to 4 runs from x -228 to 232, row 0 to 4 from y -415 to 57.
Vec2 NewWorldLayer::chestPosition(int column, int row) { return {115.f * column - 228, 118.f * row - 415}; }

// The arc is symmetric about x = 0, with slot 3 at its lowest point. An index outside 0 to 6 gives
// a default Vec2 instead of reading past the table.
Vec2 NewWorldLayer::slotPosition(int slot) {
    static const Vec2 kSlots[kDiamonds] = {{-197, 344}, {-176, 258}, {-103, 186}, {0, 165},
                                           {103, 186},  {176, 258},  {197, 344}};
    return slot >= 0 && slot < kDiamonds ? kSlots[slot] : Vec2();
}

void NewWorldLayer::initData() {
    auto* cache = SpinAnimation::getInstance();
    // The four skeletons are loaded together, so one found in the cache stands for all. The
    // building steps fetch them by these names, so this has to run before them.
    if (!cache->getSkeletonData("newworld_jiemian")) {
        for (const char* name : {"jiemian", "zhaxiang", "zuanbian", "baoxiang"}) {
            std::string base = format("newworld/%s/skeleton", name);
            cache->addSkeletonData(format("newworld_%s", name), base + ".atlas", base + ".json");
        }
    }

    auto& store = Store::instance();
    // Each column is one number with a decimal digit per row, row 0 in the units. A stored 10010
    // means rows 1 and 4 are dug. The top row takes all that is left above the fourth digit, so an
    // oversized value still counts as dug.
    for (int c = 0; c < kColumns; ++c) {
        int v = store.getInt(rewardKey(c), 0);
        for (int r = 0; r < kRows - 1; ++r) openedChests[c][r] = (v / powerOfTen(r)) % 10;
        openedChests[c][kRows - 1] = v / 10000;
    }
    // The same coding for diamonds: 101 means ids 11 and 13 are found.
    int z = store.getInt(kZuanKey, 0);
    for (int i = 0; i < kDiamonds - 1; ++i) foundDiamonds[i] = (z / powerOfTen(i)) % 10;
    foundDiamonds[kDiamonds - 1] = z / 1000000;
    hasDigChance = store.getBool(kDigKey, false);
}

void NewWorldLayer::initUi() {
    panelNode = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("newworld_jiemian"));
    // Without the panel there is no close button, chest or slot either; the other steps return
    // early, and later code tests these pointers for null.
    if (!panelNode) return;
    panelNode->setName("digPanel");
    panelNode->setPosition(winSize.width / 2, winSize.height / 2);
    panelNode->setCascadeOpacityEnabled(true);
    // The opening animation plays once, then the queued one loops.
    panelNode->setAnimation(0, "animation", false);
    panelNode->addAnimation(0, "animation2", true);
    panelNode->setScale(0.95f * MyUtils::windowScale());
    addChild(panelNode);

    closeButton = Button::create("jiannianhua/close.png", "jiannianhua/close.png");
    closeButton->setName("digClose");
    closeButton->setPosition(284, 540);
    MyUtils::tantanAction(closeButton, 1.0f);
    // Off until the timer below fires 1.3 seconds later.
    closeButton->setTouchEnabled(false);
    onButton(closeButton, [this] {
        closeButton->setTouchEnabled(false);
        closePressed();
    });
    panelNode->addChild(closeButton);
    // A dig started before then keeps the button off until its prize has shown.
    runAction(Sequence::create({Delay::create(1.3f), Call::create([this] {
                                    if (!isDigging) closeButton->setTouchEnabled(true);
                                })}));
}

void NewWorldLayer::initXiang() {
    if (!panelNode) return;
    SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData("newworld_zhaxiang");
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            auto* chest = SkeletonNode::create(data);
            if (!chest) continue;
            chest->setName(format("chest_%d_%d", c, r));
            chest->setPosition(chestPosition(c, r));
            chest->setAnimation(0, hasDigChance ? "animation2" : "animation", true);
            // Dug chests are still created but hidden, and digAt skips hidden chests, so they
            // cannot be dug twice.
            chest->setVisible(openedChests[c][r] == 0);
            MyUtils::tantanAction(chest, 0.4f + 0.02f * (5 * c + r));
            panelNode->addChild(chest);
            chestNodes[c][r] = chest;
        }
    }
}

void NewWorldLayer::initZuan() {
    if (!panelNode) return;
    auto* cache = SpinAnimation::getInstance();
    bigChestNode = SkeletonNode::create(cache->getSkeletonData("newworld_baoxiang"));
    if (bigChestNode) {
        bigChestNode->setName("bigChest");
        bigChestNode->setPosition(0, 260);
        bigChestNode->setAnimation(0, "animation_1", true);
        MyUtils::tantanAction(bigChestNode, 0.8f);
        panelNode->addChild(bigChestNode);
    }
    SkeletonData* slotData = cache->getSkeletonData("newworld_zuanbian");
    for (int i = 0; i < kDiamonds; ++i) {
        auto* slot = SkeletonNode::create(slotData);
        if (!slot) continue;
        slot->setName(format("slot_%d", i + 1));
        slot->setPosition(slotPosition(i));
        // A diamond found on an earlier opening appears in its slot at once; the plain variant is
        // the empty slot.
        slot->setAnimation(0, foundDiamonds[i] != 0 ? format("diban_%d_in2", i + 1) : format("diban_%d", i + 1), false);
        MyUtils::tantanAction(slot, 1.1f + 0.05f * i);
        panelNode->addChild(slot);
        diamondSlots[i] = slot;
    }

    // Only exactly all seven unlock the big chest; then it needs no chance.
    if (Store::instance().getInt(kZuanKey, 0) != kAllDiamonds) return;
    // The big chest was emptied on an earlier opening: it gets its final animation and no touch
    // area, so it cannot be opened again.
    if (Store::instance().getBool(kBigKey, false)) {
        if (bigChestNode) bigChestNode->setAnimation(0, "animation_6", true);
        return;
    }
    fillSlots(true);
    unlockBigChest();
}

void NewWorldLayer::initListener() {
    isDigging = false;
    if (!panelNode) return;
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // Takes every touch whether or not a dig starts, so none goes on to what lies below.
    listener->onTouchBegan = [this](Touch* t) {
        digAt(t->getLocation());
        return true;
    };
    Input::instance().addTouchListener(listener, panelNode);

    // The same hit test from each chest, so that a touch can be aimed at a
    // chest by name; they listen only while a dig can start.
    for (auto& column : chestNodes) {
        for (SkeletonNode* chest : column) {
            if (!chest) continue;
            auto* own = TouchListener::create();
            own->setSwallowTouches(true);
            // Here the touch is taken only if a dig starts. Should both listeners see one touch,
            // isDigging stops the second from digging again.
            own->onTouchBegan = [this](Touch* t) { return digAt(t->getLocation()); };
            Input::instance().addTouchListener(own, chest);
            chestListeners_.push_back(own);
        }
    }
    setChestsListening(hasDigChance);
}

void NewWorldLayer::setChestsListening(bool on) {
    for (auto& l : chestListeners_) l->setEnabled(on);
}

bool NewWorldLayer::digAt(const Vec2& world) {
    if (isDigging || !hasDigChance || !panelNode) return false;
    // Chest bounding boxes are in the panel's space, so the touch is converted first; this also
    // accounts for the panel's scale.
    Vec2 at = panelNode->convertToNodeSpace(world);
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            SkeletonNode* chest = chestNodes[c][r];
            if (!chest || !chest->isVisible() || !chest->getBoundingBox().containsPoint(at)) continue;
            dig(c, r);
            return true;
        }
    }
    return false;
}

// Locks the board, flies the chest to the centre, opens it and then hands over to getRewardUi.
// Nothing is stored until that last step, about 1.6 seconds after the touch.
void NewWorldLayer::dig(int column, int row) {
    isDigging = true;
    setChestsListening(false);
    if (closeButton) closeButton->setTouchEnabled(false);
    // Has to come before the opening animation is set below, as it would overwrite it.
    resetXiang();
    SkeletonNode* chest = chestNodes[column][row];
    // Keeps the growing chest in front of its neighbours, which share the panel as parent.
    chest->setLocalZOrder(10);
    AudioUtils::playSound("music/digbox.mp3");

    // The name is tested because resetXiang has just started a non-looping "animation", whose end
    // would otherwise hide the chest in mid-flight.
    chest->setCompleteListener([chest](int, const std::string& animation) {
        if (animation == "animation3") chest->setVisible(false);
    });
    // Both branches last 0.8 seconds. The jump ends at (0, 0), the panel's centre, while the chest
    // swells to 4 and settles at 1.5.
    auto* fly = Spawn::create({
        Sequence::create({ScaleTo::create(0.4f, 4.0f), ScaleTo::create(0.4f, 1.5f)}),
        JumpTo::create(0.8f, Vec2(0, 0), 100, 1),
    });
    chest->runAction(Sequence::create({
        sineIn(fly),
        Call::create([chest] { chest->setAnimation(0, "animation3", false); }),
        Delay::create(0.8f),
        Call::create([this, column, row] { getRewardUi(column, row); }),
    }));
}

void NewWorldLayer::resetXiang() {
    for (auto& column : chestNodes)
        for (SkeletonNode* chest : column)
            if (chest) chest->setAnimation(0, "animation", false);
}

// A position off the grid changes nothing, so the chance stays. For column 2, row 1, which holds
// diamond 13, newworld_reward_3 grows by 10 and newworld_zuan by 100.
void NewWorldLayer::saveProgess(int column, int row, int prizeId) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    auto& store = Store::instance();
    hasDigChance = false;
    store.setBool(kDigKey, false);
    // Adding works as setting a digit only because a chest is dug once; a second dig of the same
    // chest would turn its 1 into a 2.
    addToKey(rewardKey(column), powerOfTen(row));
    openedChests[column][row] = 1;
    if (prizeId > 10) addToKey(kZuanKey, powerOfTen(prizeId - kFirstDiamond));
    // Needs the new entry in openedChests from above, or the last chest would still count as
    // closed.
    bool anyClosed = false;
    for (auto& c : openedChests)
        for (int v : c) anyClosed = anyClosed || v == 0;
    store.setBool(kOpenKey, anyClosed);
    // The spent chance and the dug chest reach the disk together, so that
    // killing the app now neither gives the chance back nor loses the prize.
    store.flush();
}

// Coins go straight into the stock and are saved there. A type that GoodsType does not know is
// ignored without an error.
void NewWorldLayer::getReward(int type, int count) {
    if (type == GoodsType::Coin) {
        auto* stock = PropSystem::getInstance();
        stock->coin += count;
        stock->SaveData();
        return;
    }
    // Everything else is granted as the goods popup grants it.
    if (GoodsType::isKnown(type)) RewardLayer::getReward(type, count, Vec2());
}

Node* NewWorldLayer::prizePicture(const std::string& image, int zOrder) {
    auto* picture = withTurningLight(Sprite::create(image));
    picture->setName("prize");
    picture->setPosition(winSize.width / 2, winSize.height / 2);
    // Added to the popup, not the panel, so it uses window coordinates and is not scaled with the
    // panel.
    addChild(picture, zOrder);
    return picture;
}

// The position picks the prize, with no chance involved: column 3, row 2 is index 17, id 1. Each
// of the three outcomes below must switch the close button back on, since dig switched it off.
void NewWorldLayer::getRewardUi(int column, int row) {
    int index = column * kRows + row;
    if (index < 0 || index >= int(digPrizeIds.size())) return;
    int prizeId = digPrizeIds[index], count = digPrizeCounts[index];
    saveProgess(column, row, prizeId);

    // Starts fully transparent and fades in. The goods and diamond cases only fade it out again
    // and leave it as a child; the empty case removes it.
    auto* dim = ColorLayer::create(Color4B(0, 0, 30, 0));
    addChild(dim, 1);
    dim->runAction(FadeTo::create(0.1f, 160));
    AudioUtils::playSound("music/digshot.mp3");

    if (prizeId >= kFirstDiamond) {
        Node* diamond = prizePicture(format("box/box%d.png", diamondPictures[(prizeId - kFirstDiamond) % kDiamonds]), 21);
        MyUtils::tantanAction2(diamond, 0.1f, 1.6f);
        burstAt(this, diamond->getPosition(), 22);
        // After 1.6 seconds the slot takes over from the picture, which then removes itself.
        diamond->runAction(Sequence::create({
            Delay::create(1.5f),
            MyUtils::hideLayer(0.1f),
            Call::create([this, prizeId, dim] { landDiamond(prizeId, dim); }),
            RemoveSelf::create(),
        }));
        return;
    }

    if (prizeId >= 1) {
        // Granted before anything is shown, so the animation below has no part in the player
        // receiving it.
        getReward(prizeId, count);
        Node* goods = prizePicture(format("daoju/daoju%d.png", prizeId), 21);
        MyUtils::tantanAction2(goods, 0, 1.4f);
        runAction(Sequence::create({Delay::create(0.3f), Call::create([] {
                                        AudioUtils::playSound("music/get_prop.mp3");
                                    })}));
        Label* label = goodsLabel(prizeId, count);
        label->setName("prizeLabel");
        goods->addChild(label, 22);
        burstAt(this, goods->getPosition(), 22);
        goods->runAction(Sequence::create({
            Delay::create(1.8f),
            MyUtils::hideLayer(0.1f),
            Call::create([this, dim] {
                SDKUtil::getInstance()->addInterstitialEvent(1);
                dim->runAction(FadeTo::create(0.1f, 0));
                if (closeButton) closeButton->setTouchEnabled(true);
            }),
            RemoveSelf::create(),
        }));
        return;
    }

    // An empty chest: the laugh, then back to the grid.
    SkeletonNode* empty = CachedSkeleton::make("nodig", "NewWorldLayer");
    if (empty) {
        empty->setPosition(winSize.width / 2, winSize.height / 2 + 100);
        empty->setAnimation(0, "animation4", false);
        addChild(empty, 2);
    }
    // The whole timeline runs on the dim layer, so the close button comes back even if the
    // skeleton could not be made. The laugh comes at 0.5 seconds, the button at 3.3 and the
    // clean-up at 3.5. Removing the layer must stay last, as it ends its own sequence.
    dim->runAction(Sequence::create({
        Delay::create(0.5f),
        Call::create([] { AudioUtils::playSound("music/laugh.mp3"); }),
        Delay::create(2.7f),
        FadeTo::create(0.1f, 0),
        Call::create([this] {
            if (closeButton) closeButton->setTouchEnabled(true);
        }),
        Delay::create(0.2f),
        Call::create([empty] {
            if (empty) empty->removeFromParent();
        }),
        RemoveSelf::create(),
    }));
}

// Ends the diamond's show: lifts the dim, frees the close button and plays the slot's filling
// animation. If this completed the set, the big chest follows.
void NewWorldLayer::landDiamond(int prizeId, ColorLayer* dim) {
    dim->runAction(FadeTo::create(0.1f, 0));
    if (closeButton) closeButton->setTouchEnabled(true);
    int slot = prizeId - kFirstDiamond;
    if (slot >= 0 && slot < kDiamonds && diamondSlots[slot]) {
        diamondSlots[slot]->setLocalZOrder(10);
        diamondSlots[slot]->setAnimation(0, format("diban_%d_in", slot + 1), false);
    }
    AudioUtils::playSound("music/diamond_collect.mp3");

    // The store is asked because saveProgess has already added this diamond there, while
    // foundDiamonds still holds the state at opening.
    if (Store::instance().getInt(kZuanKey, 0) != kAllDiamonds) return;
    if (Store::instance().getBool(kBigKey, false)) {
        if (bigChestNode) bigChestNode->setAnimation(0, "animation_6", true);
        return;
    }
    // The slots light up 0.2 seconds apart from 2.0 seconds on, the seventh at 3.2. The big chest
    // unlocks at 2.7, while the last slots are still waiting.
    runAction(Sequence::create({
        Delay::create(2.0f),
        Call::create([this] {
            for (int i = 0; i < kDiamonds; ++i) {
                SkeletonNode* s = diamondSlots[i];
                if (!s) continue;
                std::string filled = format("diban_%d_in2", i + 1);
                s->runAction(Sequence::create(
                    {Delay::create(0.2f * i), Call::create([s, filled] { s->setAnimation(0, filled, true); })}));
            }
        }),
        Delay::create(0.7f),
        Call::create([this] { unlockBigChest(); }),
    }));
}

void NewWorldLayer::unlockBigChest() {
    if (bigChestNode) bigChestNode->setAnimation(0, "animation_2", true);
    addBigBtn();
}

void NewWorldLayer::addBigBtn() {
    // A second call leaves the existing area in place, so there is one touch area at most.
    if (!panelNode || bigChestArea) return;
    bigChestArea = Layout::create();
    bigChestArea->setName("bigChestArea");
    bigChestArea->setContentSize(Size(180, 160));
    bigChestArea->setAnchorPoint(Vec2(0.5f, 0.5f));
    bigChestArea->setPosition(0, 340);
    bigChestArea->setTouchEnabled(true);
    onButton(
        bigChestArea,
        [this] {
            // Switched off and not switched on again, so the big chest opens once per opening of
            // the game.
            bigChestArea->setTouchEnabled(false);
            if (closeButton) closeButton->setTouchEnabled(false);
            openBigReward();
        },
        Feedback::Screen);
    panelNode->addChild(bigChestArea, 5);
}

// Marks the big chest as opened, grants all five goods and only then lets the player watch them
// appear. The claim button merely clears the screen afterwards.
void NewWorldLayer::openBigReward() {
    // bigShow_ is not reset after the claim, so once it exists this guard holds until the popup
    // goes.
    if (bigShow_) return;
    AudioUtils::playSound("music/bigreward.mp3");
    if (bigChestNode) bigChestNode->setAnimation(0, "animation_2", false);
    auto& store = Store::instance();
    store.setBool(kBigKey, true);

    const float w = winSize.width, h = winSize.height;
    bigDim_ = ColorLayer::create(Color4B(0, 0, 30, 150));
    // Layers of this show from back to front: dim at 10, chest at 20, cards at 21, bursts and
    // claim button at 22.
    addChild(bigDim_, 10);
    bigShow_ = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("newworld_baoxiang"));
    if (bigShow_) {
        bigShow_->setPosition(w / 2, h / 2 - 250);
        bigShow_->setAnimation(0, "animation_3", false);
        bigShow_->addAnimation(0, "animation_4", true);
        addChild(bigShow_, 20);
    }

    const Vec2 places[5] = {{w / 2 - 100, h / 2 + 280}, {w / 2 + 100, h / 2 + 280}, {w / 2 - 200, h / 2 + 100},
                            {w / 2 + 200, h / 2 + 100}, {w / 2, h / 2 + 100}};
    for (int e = 0; e < 5; ++e) {
        int id = bigChestIds[e], count = bigChestCounts[e];
        getReward(id, count);

        auto* card = Sprite::create("daoju/daojubg.png");
        card->setName(format("bigGoods_%d", e + 1));
        card->setCascadeOpacityEnabled(true);
        // Invisible and at scale 0 until its pop below, so the card does not flash up early.
        card->setOpacity(0);
        card->setScale(0);
        card->setPosition(places[e]);
        addChild(card, 21);
        bigCards_[e] = card;
        Vec2 at = places[e];
        auto* pop = Sequence::create({
            Spawn::create({ScaleTo::create(0.2f, 1.1f), FadeIn::create(0.08f)}),
            ScaleTo::create(0.12f, 1),
        });
        // Cards pop one after another, the first at 1.6 seconds and the fifth at 2.0, each with a
        // burst once it has reached full size.
        card->runAction(Sequence::create({
            Delay::create(1.6f + 0.1f * e),
            easeIn(pop, 1.3f),
            Call::create([this, at] { burstAt(this, at, 22); }),
        }));

        auto* picture = Sprite::create(format("daoju/daoju%d.png", id));
        picture->setCascadeOpacityEnabled(true);
        Size size = card->getContentSize();
        picture->setPosition(size.width / 2, size.height / 2);
        card->addChild(picture, 21);
        // The lives in hours here, whatever their count.
        Label* label = id == GoodsType::UnlimitedLifeMinutes
                           ? Label::createWithBMFont("daoju/font_shu.fnt", format("%dh", count / 60))
                           : goodsLabel(id, count);
        // The hours label made here has no position yet; those from goodsLabel already stand at
        // this one.
        label->setPosition(130, 70);
        picture->addChild(label, 22);
    }
    // The opened chest and its goods reach the disk together.
    store.flush();

    claim_ = Button::create("daoju/btn_claim.png", "daoju/btn_claim.png");
    claim_->setName("claim");
    claim_->setPosition(w / 2, 250);
    MyUtils::tantanAction(claim_, 2.5f);
    onButton(claim_, [this] { claimBigReward(); });
    addChild(claim_, 22);
}

// Grants nothing, since openBigReward has done so. It sends the cards away, puts the chest into
// its emptied state and gives the close button back.
void NewWorldLayer::claimBigReward() {
    claim_->setTouchEnabled(false);
    claim_->runAction(Sequence::create({MyUtils::hideLayer(0.1f), RemoveSelf::create()}));
    if (bigDim_) {
        // The last card is gone after about 1.3 seconds, so the dim outlasts the cards and the
        // close button returns at 1.6.
        bigDim_->runAction(Sequence::create({
            Delay::create(1.5f),
            FadeTo::create(0.1f, 0),
            Call::create([this] {
                if (closeButton) closeButton->setTouchEnabled(true);
            }),
            RemoveSelf::create(),
        }));
        bigDim_ = nullptr;
    }
    if (bigShow_) bigShow_->setAnimation(0, "animation_5", false);
    for (int e = 0; e < 5; ++e) {
        Node* card = bigCards_[e];
        if (!card) continue;
        card->runAction(Sequence::create({
            Delay::create(0.8f + 0.1f * e),
            Call::create([] { AudioUtils::playSound("music/get_coin.mp3"); }),
            MyUtils::hideLayer(0.1f),
            RemoveSelf::create(),
        }));
        // The card removes itself at the end of its sequence, so the pointer is dropped now.
        bigCards_[e] = nullptr;
    }
    if (bigChestNode) bigChestNode->setAnimation(0, "animation_6", true);
    fillSlots(false);
}

// Loops while the big chest waits to be opened; after the claim the animation plays once and
// stops.
void NewWorldLayer::fillSlots(bool loop) {
    for (int i = 0; i < kDiamonds; ++i)
        if (diamondSlots[i]) diamondSlots[i]->setAnimation(0, format("diban_%d_in2", i + 1), loop);
}

void NewWorldLayer::closePressed() {
    if (isClosing()) return;
    if (hasDigChance) {
        if (auto* exit = NewWorldExit::create()) addChild(exit, kExitZ);
        // The button's handler switched it off before calling this, so it must be on again for a
        // player who chooses to stay.
        if (closeButton) closeButton->setTouchEnabled(true);
        return;
    }
    restoreMusic();
    PopupLayer::close();
}

// done runs once on either path: at once when there is no panel to animate, else after the panel
// has been hidden.
void NewWorldLayer::popOut(std::function<void()> done) {
    if (bgSprite) bgSprite->runAction(FadeTo::create(0.1f, 0));
    if (!panelNode) {
        done();
        return;
    }
    panelNode->runAction(Sequence::create({MyUtils::hideLayer(0.1f), Call::create(std::move(done))}));
}

// Static, so that NewWorldExit can call it when it removes the game directly.
void NewWorldLayer::restoreMusic() {
    if (LevelScene::myLevelScene) AudioUtils::playLevelMusic();
    else AudioUtils::playGameMusic();
}
