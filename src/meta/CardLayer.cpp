/*
 * Runs a popup of three face-down cards, one of which is flipped by a tap or the free button and
 * the rest by coins or a video. The stored chest index picks the reward set before the cards are
 * dealt. Each card then goes from Down to Turning in flipCard and on to Granted in grant, which
 * pays it, while faceDown lists the cards not yet flipped. The end of the turn animation leads to
 * showReward, which pays, draws the reward and may offer the other cards. Closing pays any card
 * still turning and moves the index on if a card was flipped.
 */
#include "meta/CardLayer.h"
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
#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "meta/ShopLayer.h"
#include <algorithm>

using namespace eng;

namespace {
// Store key of the chest index: chestIndex reads it and pressClose raises it by one after a chest
// with a flipped card.
const char* kIndexKey = "card-reward-index";
// Where the hand points for hand step modulo 3: cards 1, 2 and 3.
const float kHandX[CardLayer::kCards] = {-200.31f, -6.f, 203.f};
constexpr float kHandY = 80;
} // namespace

CardLayer* CardLayer::create() { return makeRef<CardLayer>(); }

bool CardLayer::init() {
    if (!initPopup("CardLayer", "ui/card_layer.csb", Entrance::Still)) return false;
    auto* shade = ColorLayer::create(Color4B(0, 0, 30, 150));
    shade->setScale(2);
    addChild(shade, 0);
    getLayout()->setLocalZOrder(1);
    // The rewards are fixed before any card can be touched; flipping only reveals them, so the
    // choice of card decides which one is paid.
    initData();
    initUi();
    watchVideo(kVideoType);
    return true;
}

// A chest never closed after a flip reads as 0, and a negative stored value is lifted to 0 so that
// it can't be used as an array index.
int CardLayer::chestIndex() { return std::max(0, Store::instance().getInt(kIndexKey, 0)); }

void CardLayer::initData() { rewards = readRewards(chestIndex()); }

CardLayer::Rewards CardLayer::readRewards(int index) {
    rapidjson::Document doc;
    if (!Json::load("card.data", doc)) {
        log("card.data: cannot be read; every card holds %d coins", kDefaultCount);
        return Rewards{};
    }
    return selectRewards(doc, index);
}

// Falls back card by card: the result starts as the default set and only usable entries overwrite
// it. With a set of two entries whose second is not an object, card 1 comes from the data while
// cards 2 and 3 keep the default.
CardLayer::Rewards CardLayer::selectRewards(const rapidjson::Value& sets, int index) {
    Rewards out{};
    if (!sets.IsArray()) {
        log("card.data: not an array of reward sets; every card holds %d coins", kDefaultCount);
        return out;
    }
    int count = int(sets.Size());
    for (int k = 0; k < std::min(index, count); ++k) log("count -- %d", k);
    // An index past the last set is a normal case, not an error: with 5 sets, the sixth chest
    // (index 5) gets the default rewards.
    if (index < 0 || index >= count) return out;
    const rapidjson::Value& set = sets[rapidjson::SizeType(index)];
    if (!set.IsArray()) {
        log("card.data: set %d is not an array of rewards; every card holds %d coins", index, kDefaultCount);
        return out;
    }
    int entries = int(set.Size());
    if (entries > kCards) log("card.data: set %d has %d rewards; the cards take the first %d", index, entries, kCards);
    // The smaller of the two sizes bounds the loop, so a short set leaves the last cards on their
    // defaults and a long one can't write past the array.
    for (int j = 0; j < std::min(entries, kCards); ++j) {
        const rapidjson::Value& e = set[rapidjson::SizeType(j)];
        if (!e.IsObject()) {
            log("card.data: reward %d of set %d is not an object; card %d holds %d coins", j, index, j + 1,
                kDefaultCount);
            continue;
        }
        out[j] = {Json::getInt(e, "type", 0), Json::getInt(e, "num", 0)};
    }
    return out;
}

void CardLayer::initUi() {
    Node* layout = getLayout();
    float halfHeight = winSize.height / 2;
    top = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("exp_pai_top"));
    if (top) {
        top->setName("exp_pai_top");
        top->setAnchorPoint(Vec2(0.5f, 1));
        top->setPosition(0, halfHeight - 170);
        top->setAnimation(0, "animation", false);
        layout->addChild(top, 2);
    }
    if (winSize.width < 720) {
        // Below 720 the layout shrinks and moves. At a width of 640, s is 0.889 and the layout
        // drops by 71. The banner is its child, so its offset of 142 on screen is divided by s and
        // becomes 160 in layout units.
        float s = winSize.width / 720;
        layout->setScale(s);
        layout->setPositionY(halfHeight - (1 - s) * 1280 / 2);
        if (top) top->setPositionY((1 - s) * 1280 / s + halfHeight - 170);
    }

    SkeletonData* cardData = SpinAnimation::getInstance()->getSkeletonData("exp_pai");
    for (int k = 0; k < kCards; ++k) {
        images[k] = find(format("Image_%d", k + 1));
        if (!images[k]) {
            log("CardLayer: the layout has no Image_%d", k + 1);
            continue;
        }
        // The image is made transparent but kept in place: its position seats the card animation
        // and its bounding box is what onTouch tests.
        images[k]->setOpacity(0);
        auto* card = SkeletonNode::create(cardData);
        cards[k] = card;
        // A card without a skeleton stays null here; flipCard then pays it at once instead of
        // waiting for a turn to end.
        if (!card) continue;
        card->setName(format("card_%d", k + 1));
        card->setPosition(images[k]->getPosition());
        card->setScale(0.75f);
        card->setVisible(false);
        // Only the end of the turn, "p3", pays out; the ends of the dealing and idle animations
        // are ignored.
        card->setCompleteListener([this, k](int, const std::string& animation) {
            if (animation == "p3") showReward(k);
        });
        layout->addChild(card, 1);
        // The cards are dealt one after another, at 0.3, 0.5 and 0.7 seconds: "p1" plays once and
        // "p2" then loops until the flip.
        card->runAction(Sequence::create({Delay::create(0.1f + 0.2f * float(k + 1)), Call::create([this, k] {
                                              // A card flipped before it was dealt keeps its turn.
                                              if (state_[k] != Card::Down) return;
                                              cards[k]->setVisible(true);
                                              cards[k]->setAnimation(0, "p1", false);
                                              cards[k]->addAnimation(0, "p2", true);
                                          })}));
    }

    openAllButton = onButton("Button_1", [this] { pressOpenAll(); });
    closeButton = onButton("Button_2", [this] { pressClose(); });
    freeButton = onButton("Button_3", [this] { pressFree(); });
    videoButton = onButton("Button_4", [this] { playVideo(kVideoType); });
    if (closeButton) closeButton->setLocalZOrder(10);
    MyUtils::tantanAction(openAllButton, 0.9f);
    MyUtils::tantanAction(freeButton, 1.0f);
    // Stays hidden until the first reward has been shown and hasVideo is told that a video can be
    // played.
    if (videoButton) videoButton->setVisible(false);

    hand = Sprite::create("ui/card/hand.png");
    hand->setName("hand");
    hand->setPosition(kHandX[0], kHandY);
    hand->setVisible(false);
    layout->addChild(hand, 1000);
    hand->runAction(Sequence::create({Delay::create(0.8f), Show::create(), Call::create([this] {
                                          hand->runAction(RepeatForever::create(Sequence::create({
                                              JumpBy::create(1.2f, Vec2(), 50, 2),
                                              FadeOut::create(0.2f),
                                              Call::create([this] {
                                                  // The hand moves on while it is faded out, so it is
                                                  // never seen jumping. The step only counts up and is
                                                  // reduced by the modulo: step 4 gives index 1, the
                                                  // second card. pressFree uses the same sum, so it
                                                  // flips the card last pointed at.
                                                  ++handStep;
                                                  hand->setPositionX(kHandX[handStep % kCards]);
                                              }),
                                              FadeIn::create(0.2f),
                                          })));
                                      })}));

    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // Every touch is claimed, also one that misses the cards, so with swallowing on it does not
    // reach listeners behind the popup.
    listener->onTouchBegan = [this](Touch* t) {
        onTouch(t->getLocation());
        return true;
    };
    Input::instance().addTouchListener(listener, layout);
}

// Only the first flip can be made by touching a card: flipped stays set afterwards, and the other
// cards turn through pressOpenAll or videoResult. The touch is converted to layout space first, so
// the hit test also holds when the layout is scaled down.
void CardLayer::onTouch(const Vec2& world) {
    if (flipped || isClosing()) return;
    Vec2 at = getLayout()->convertToNodeSpace(world);
    for (int k = 0; k < kCards; ++k) {
        if (!images[k] || !images[k]->getBoundingBox().containsPoint(at)) continue;
        for (Button* b : {openAllButton, videoButton, freeButton})
            if (b) b->setVisible(false);
        flipCard(k);
        return;
    }
}

void CardLayer::pressFree() {
    if (flipped) return;
    if (freeButton) freeButton->setTouchEnabled(false);
    for (Button* b : {openAllButton, videoButton, freeButton})
        if (b) b->setVisible(false);
    flipCard(handStep % kCards);
}

// The single way to start a turn, shared by tap, free button, video and flipAll. A bad index or a
// card that is no longer Down is ignored, so repeated calls can't start a second turn.
void CardLayer::flipCard(int index) {
    if (index < 0 || index >= kCards || state_[index] != Card::Down) return;
    AudioUtils::playSound("music/voice_kaixiang.mp3");
    if (freeButton) freeButton->setVisible(false);
    flipped = true;
    hand->stopAllActions();
    hand->setVisible(false);
    // The card leaves the list before showReward can run, because that method counts the remaining
    // cards to decide on the offer.
    faceDown.erase(std::remove(faceDown.begin(), faceDown.end(), index), faceDown.end());
    // Has to be set before the direct call of showReward below, which turns away a card that is
    // not Turning.
    state_[index] = Card::Turning;
    SkeletonNode* card = cards[index];
    if (!card) {
        // No card animation to wait for: the reward comes at once.
        showReward(index);
        return;
    }
    // Cancels a deal still waiting for its delay; the card may then never have been shown, so it
    // is made visible here.
    card->stopAllActions();
    card->setVisible(true);
    card->setAnimation(0, "p3", false);
    card->addAnimation(0, "p4", true);
}

void CardLayer::flipAll() {
    // Works on a copy, since flipCard erases from faceDown and would invalidate the iterators of a
    // loop over it.
    std::vector<int> down = faceDown;
    for (int index : down) flipCard(index);
}

void CardLayer::getReward(int type, int count) {
    if (type == GoodsType::Coin) {
        auto* stock = PropSystem::getInstance();
        stock->coin += count;
        stock->SaveData();
        return;
    }
    // Every other kind of goods is granted (and saved) as the goods popup grants it.
    RewardLayer::getReward(type, count, Vec2());
}

// Marks the card before paying it. showReward and pressClose both look for Turning, so whichever
// comes first pays and the other passes the card over.
void CardLayer::grant(int index) {
    state_[index] = Card::Granted;
    getReward(rewards[index].type, rewards[index].count);
}

// Unlimited-life time is given in minutes and shown in whole hours from 60 on: 45 reads "45min"
// and 120 reads "2h". Coins show the bare number in the gold font, other goods an "x" before it.
CardLayer::RewardLabel CardLayer::labelFor(int type, int count) {
    if (type == GoodsType::UnlimitedLifeMinutes && count >= 60)
        return {format("%dh", count / 60), "daoju/font_shu.fnt", 130, 70};
    if (type == GoodsType::UnlimitedLifeMinutes) return {format("%dmin", count), "daoju/font_shu.fnt", 170, 70};
    if (type == GoodsType::Coin) return {format("%d", count), "daoju/font_gold.fnt", 130, 70};
    return {format("x%d", count), "daoju/font_shu.fnt", 130, 70};
}

void CardLayer::showReward(int index) {
    if (state_[index] != Card::Turning || isClosing()) return;
    AudioUtils::playSound("music/get_prop.mp3");
    // Paid before anything is drawn, so closing the popup during the display costs the player
    // nothing.
    grant(index);

    Node* layout = getLayout();
    const Reward& r = rewards[index];
    // Puts the panel above its card, at x -230, 0 or 230.
    Vec2 at(230.f * float(index) - 230, 250);
    auto* panel = Sprite::create("daoju/daojubg.png");
    panel->setName(format("reward_%d", index + 1));
    panel->setPosition(at);
    panel->setScale(0);
    panel->runAction(backOut(ScaleTo::create(0.2f, 1)));
    layout->addChild(panel, 21);
    Size size = panel->getContentSize();
    auto* icon = Sprite::create(format("daoju/daoju%d.png", r.type));
    icon->setPosition(size.width / 2, size.height / 2);
    panel->addChild(icon, 21);
    RewardLabel text = labelFor(r.type, r.count);
    auto* label = Label::createWithBMFont(text.font, text.text);
    label->setName(format("reward_label_%d", index + 1));
    label->setPosition(text.x, text.y);
    panel->addChild(label, 22);

    auto* burst = ParticleSystem::create("daoju/gift_lizi_1.plist");
    burst->setPosition(at);
    burst->setScale(1.5f);
    burst->setAutoRemoveOnFinish(true);
    layout->addChild(burst, 22);

    // The offer needs two cards face down, which holds after the first flip. After the video's
    // flip one is left and no new offer appears; flipAll has already emptied the list by the time
    // the turns end.
    if (faceDown.size() >= 2) hasVideo(SDKUtil::getInstance()->hasVideo() ? 1 : 0);
}

void CardLayer::hasVideo(int available) {
    if (available != 1) {
        if (openAllButton) {
            // Without the video button beside it, the paid button moves to the middle and shows at
            // once.
            openAllButton->setPositionX(0);
            openAllButton->setVisible(true);
        }
        return;
    }
    runAction(Sequence::create({Delay::create(0.5f), Call::create([this] {
                                    // Checked again because cards may have been flipped during the
                                    // half-second delay.
                                    if (faceDown.size() < 2) return;
                                    if (openAllButton) openAllButton->setVisible(true);
                                    if (videoButton) {
                                        videoButton->setVisible(true);
                                        MyUtils::videoGuang(videoButton, "ui/card/btn_flip_free.png", 0, 1);
                                    }
                                    hand->stopAllActions();
                                    // The pointing loop may have been stopped in the middle of a
                                    // fade, so full opacity is restored before the hand is shown
                                    // again.
                                    hand->setOpacity(255);
                                    hand->setPosition(188, -300);
                                    hand->setVisible(true);
                                    hand->runAction(RepeatForever::create(Sequence::create(
                                        {JumpBy::create(1.4f, Vec2(), 50, 2), Delay::create(0.3f)})));
                                })}));
}

void CardLayer::pressOpenAll() {
    auto* stock = PropSystem::getInstance();
    // Too few coins open the shop instead, over the level map, else the game scene, else the
    // running scene. No coins are taken and the cards and buttons stay as they are, so the player
    // can press again.
    if (stock->coin < kOpenAllPrice) {
        Node* host = LevelScene::myLevelScene ? static_cast<Node*>(LevelScene::myLevelScene)
                                              : static_cast<Node*>(GameScene::myGameScene);
        if (!host) host = Stage::instance().getRunningScene();
        if (auto* shop = ShopLayer::create(); shop && host) host->addChild(shop, kShopZ, kShopTag);
        return;
    }
    stock->coin -= kOpenAllPrice;
    stock->SaveData();
    for (Button* b : {openAllButton, videoButton, freeButton})
        if (b) b->setVisible(false);
    // Puts each remaining card into Turning right away, so a close before the animations end still
    // pays them through pressClose.
    flipAll();
}

void CardLayer::videoWatched(VideoType type) {
    if (type == kVideoType) videoResult();
}

void CardLayer::videoResult() {
    // The video turns one card per popup. The check for an empty list also keeps the modulo below
    // from dividing by zero.
    if (videoUsed_ || faceDown.empty()) return;
    videoUsed_ = true;
    SDKUtil::getInstance()->addUserEvent("bonus", "card_video");
    if (openAllButton) openAllButton->setVisible(false);
    if (videoButton) videoButton->setVisible(false);
    // Picks a list position, not a card number: with cards 0 and 2 left, a random 7 gives position
    // 1 and so flips card 2.
    flipCard(faceDown[size_t(eng::rand()) % faceDown.size()]);
}

void CardLayer::pressClose() {
    LevelScene::popLayer = false;
    // A card still turning (or just paid for) is granted now, not lost with the chest.
    for (int k = 0; k < kCards; ++k)
        if (state_[k] == Card::Turning) grant(k);
    // Closing without a flip leaves the index alone, so the same reward set comes up next time.
    if (flipped) {
        auto& store = Store::instance();
        store.setInt(kIndexKey, chestIndex() + 1);
        store.flush();
        // Runs after the new index is stored, so whatever it reads through chestIndex is already
        // the next chest.
        if (callback) callback();
    }
    close();
}
