/*
 * Shows the goods of a reward, grants them and closes with a timed show. initReward gives each
 * entry a slot whose action ends in grantSlot, so goods other than coins are granted while the
 * popup is open. Coins wait for the closing: popOut calls flyCoins, and a shared CoinPromise is
 * credited either by the first coin to land or by onExit. The raised top bar is shared state too:
 * lifts() counts the popups that hold it, and the last one to let go puts it back.
 */
#include "core/RewardLayer.h"
#include "engine/Format.h"
#include "core/AudioUtils.h"
#include "core/GoodsType.h"
#include "core/LifeSystem.h"
#include "core/PropSystem.h"
#include "core/Screens.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include <map>

using namespace eng;

namespace {
using eng::format;

// A top bar raised above the popup: how it stood before, so that it goes back
// exactly so when the last popup that raised it goes.
struct Lift {
    // Holds a reference, so the bar can still be put back if its screen has dropped it in the
    // meantime.
    RefPtr<Node> bar;
    int z = 0;
    std::vector<RefPtr<Widget>> disabled;
    int holders = 0;
};

// Keyed by bar and shared by all reward popups, since one may open over another while the same bar
// is up.
std::map<const Node*, Lift>& lifts() {
    static std::map<const Node*, Lift> l;
    return l;
}

// Records just the widgets that were enabled, so that putting the bar back does not switch on one
// that was already off.
void disableTouches(Node* node, std::vector<RefPtr<Widget>>& out) {
    if (auto* w = dynamic_cast<Widget*>(node); w && w->isTouchEnabled()) {
        w->setTouchEnabled(false);
        out.emplace_back(w);
    }
    for (Node* child : node->getChildren()) disableTouches(child, out);
}


} // namespace

RewardLayer* RewardLayer::create() { return makeRef<RewardLayer>(); }

bool RewardLayer::init() {
    if (!initPopup("RewardLayer")) return false;
    addChild(ColorLayer::create(Color4B(0, 0, 0, 100)), 0);

    gift = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("getgift_exp"));
    if (gift) {
        gift->setPosition(winSize.width / 2, winSize.height / 2);
        gift->setTimeScale(1.5f);
        // The opening plays once and the queued second animation then loops until the closing
        // replaces it.
        gift->setAnimation(0, "get_gift_1", false);
        gift->addAnimation(0, "get_gift_2", true);
        addChild(gift);
    }

    claimButton = Button::create("daoju/btn_claim.png", "daoju/btn_claim.png");
    claimButton->setName("claimButton");
    claimButton->setPosition(winSize.width / 2, 250);
    claimButton->setScale(0);
    onButton(claimButton, [this] {
        claimButton->setTouchEnabled(false);
        claimButton->runAction(ScaleTo::create(0.2f, 0));
        close();
    });
    addChild(claimButton);
    // The bar goes up at 0.6 s and the claim button appears at 1.2 s.
    runAction(Sequence::create({Delay::create(0.6f), Call::create([this] { liftTopBar(); })}));
    claimButton->runAction(Sequence::create({Delay::create(1.2f), backOut(ScaleTo::create(0.2f, 1))}));
    return true;
}

void RewardLayer::addGoods(int id, int amount) {
    if (!GoodsType::isKnown(id)) {
        log("reward: goods id %d is unknown; left out", id);
        return;
    }
    goods.emplace(id, amount);
}

void RewardLayer::initReward() {
    // A second call would build the slots again and grant the goods twice.
    if (shown_) return;
    shown_ = true;
    AudioUtils::playSound("music/get_prop.mp3");
    if (goods.empty()) return;

    int n = int(goods.size());
    int i = 0;
    // The map runs in id order, so i gives both the place of the slot and its turn. Slot 0 starts
    // to grow at 0.8 s and is granted at 1.0 s; slot 2 starts at 1.2 s and is granted at 1.4 s.
    for (auto [id, amount] : goods) {
        Vec2 pos = getPosByIndex(i, n);
        auto* slot = Sprite::create("daoju/daojubg.png");
        slot->setPosition(pos);
        slot->setScale(0);
        addChild(slot, 21);
        slots.push_back(slot);
        int gid = id, gamount = amount;
        slot->runAction(Sequence::create({
            Delay::create(0.8f + 0.2f * i),
            backOut(ScaleTo::create(0.2f, 1)),
            Call::create([this, gid, gamount, pos] { grantSlot(gid, gamount, pos); }),
        }));
        // Kept for flyCoins, which starts the coins from this slot and credits this amount.
        if (id == GoodsType::Coin) {
            coinStart = pos;
            coinAmount = amount;
        }

        Size size = slot->getContentSize();
        auto* icon = Sprite::create(format("daoju/daoju%d.png", id));
        icon->setPosition(size.width / 2, size.height / 2);
        slot->addChild(icon, 21);

        Label* label = nullptr;
        if (id == GoodsType::Coin) {
            label = Label::createWithBMFont("daoju/font_gold.fnt", format("%d", amount));
            label->setPosition(130, 70);
        } else if (id == GoodsType::UnlimitedLifeMinutes && amount >= 60) {
            // Whole hours: 120 reads "2h", while 45 falls to the next branch and reads "45min".
            label = Label::createWithBMFont("daoju/font_shu.fnt", format("%dh", amount / 60));
            label->setPosition(130, 70);
        } else if (id == GoodsType::UnlimitedLifeMinutes) {
            label = Label::createWithBMFont("daoju/font_shu.fnt", format("%dmin", amount));
            label->setPosition(170, 70);
        } else {
            label = Label::createWithBMFont("daoju/font_shu.fnt", format("x%d", amount));
            label->setPosition(130, 70);
        }
        slot->addChild(label, 22);
        ++i;
    }
}

void RewardLayer::grantSlot(int id, int amount, Vec2 pos) {
    auto* burst = ParticleSystem::create("daoju/gift_lizi_1.plist");
    burst->setPosition(pos);
    burst->setScale(1.5f);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, 22);
    getReward(id, amount, pos);
}

void RewardLayer::getReward(int id, int amount, const Vec2&) {
    auto* stock = PropSystem::getInstance();
    auto& store = Store::instance();
    switch (id) {
    case GoodsType::OutTool1: stock->addOutTool1(amount); break;
    case GoodsType::OutTool2: stock->addOutTool2(amount); break;
    case GoodsType::OutTool3: stock->addOutTool3(amount); break;
    case GoodsType::Tool1: stock->addTool1(amount); break;
    case GoodsType::Tool2: stock->addTool2(amount); break;
    case GoodsType::Tool3: stock->addTool3(amount); break;
    case GoodsType::Coin: return;  // credited when the coins land
    case GoodsType::UnlimitedLifeMinutes:
        // Minutes become seconds here: 30 is passed on as 1800.
        LifeSystem::getInstance()->setTwoHour(amount * 60);
        store.flush();
        return;
    case GoodsType::Life:
        LifeSystem::getInstance()->addLife(amount);
        store.flush();
        return;
    case GoodsType::WheelTicket:
        store.setInt("spin-ticket-num", store.getInt("spin-ticket-num", 1) + 1);
        store.flush();
        return;
    default:
        log("reward: goods id %d is unknown; nothing is granted", id);
        return;
    }
    // Only the six booster cases get here; the others return earlier because they do not change
    // the stock.
    stock->SaveData();
}

Vec2 RewardLayer::getPosByIndex(int index, int count) const {
    float w = winSize.width, mid = winSize.height / 2;
    static const Vec2 kThree[] = {{-100, 280}, {100, 280}, {0, 100}};
    static const Vec2 kFour[] = {{-100, 280}, {100, 280}, {-150, 100}, {150, 100}};
    static const Vec2 kFive[] = {{-100, 280}, {100, 280}, {-200, 100}, {200, 100}, {0, 100}};
    // Stays in use for a single entry, and also for a count above five or an index out of range,
    // so those slots all stand at one point, 250 above the centre.
    Vec2 offset(0, 250);
    if (count == 2 && index >= 0 && index < 2) offset = Vec2(index == 0 ? -100.f : 100.f, 230);
    else if (count == 3 && index >= 0 && index < 3) offset = kThree[index];
    else if (count == 4 && index >= 0 && index < 4) offset = kFour[index];
    else if (count == 5 && index >= 0 && index < 5) offset = kFive[index];
    return {w / 2 + offset.x, mid + offset.y};
}

// Slots shrink one after another, and done has to come after the last of them. With three slots
// the last starts at 0.6 s and is gone at 1.0 s, which is c + f = 0.8 + 0.2. With coins f is 1.5:
// they set off from 0.8 s, the first lands at 1.8 s, the tenth at 2.25 s, and done runs at 2.3 s.
void RewardLayer::popOut(std::function<void()> done) {
    int n = int(slots.size());
    for (int i = 0; i < n; ++i) {
        slots[i]->runAction(Sequence::create(
            {Delay::create(0.2f + 0.2f * i), ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.2f, 0)}));
    }
    float c = 0.2f + 0.2f * n;
    float f = 0.2f;
    if (goods.count(GoodsType::Coin)) {
        flyCoins(c);
        f = 1.5f;
    }
    if (gift) gift->setAnimation(0, "get_gift_3", false);
    runAction(Sequence::create({Delay::create(c + f), Call::create(std::move(done))}));
}

void RewardLayer::closed() {
    // The bar goes first, so the callback runs after this popup has let go of it.
    restoreTopBar();
    if (onClose) onClose();
}

void RewardLayer::claim() {
    if (gift) gift->setAnimation(0, "get_gift_3", false);
}

void RewardLayer::flyCoins(float wait) {
    // Made before the scene is looked up: if no scene is running, no coin flies and onExit still
    // credits the amount.
    promise_ = std::make_shared<CoinPromise>();
    promise_->amount = coinAmount;
    Node* scene = Stage::instance().getRunningScene();
    if (!scene) return;
    // The coins are children of the scene, not of the popup, so the slot's position has to be
    // turned into world coordinates.
    Vec2 start = getParent() ? convertToWorldSpace(coinStart) : coinStart;
    Vec2 target = Screens::coinTarget(winSize);
    for (int k = 0; k < 10; ++k) {
        auto* coin = Sprite::create("daoju/jintiao.png");
        coin->setScale(0.7f);
        coin->setVisible(false);
        coin->setPosition(start);
        scene->addChild(coin, 2000);
        // Spreads the two control points up to 200 to either side of the start, so that the coins
        // take different curves to one target.
        float r1 = random0To1() * 400, r2 = random0To1() * 400;
        BezierPath path{{start.x + r1 - 200, start.y + 30}, {start.x + r2 - 200, start.y + 30}, target};
        std::vector<FiniteTimeAction*> steps = {Delay::create(wait), Show::create(), Delay::create(0.05f * k),
                                                sineIn(BezierTo::create(1.0f, path))};
        if (k == 0) {
            // Captures the promise and not the popup, because the coin belongs to the scene and
            // may land after the popup is gone. If onExit has credited it by then, the sound is
            // skipped as well.
            steps.push_back(Call::create([promise = promise_] {
                if (promise->credited) return;
                AudioUtils::playSound("music/get_coin.mp3");
                promise->credit();
            }));
        }
        steps.push_back(RemoveSelf::create());
        coin->runAction(Sequence::create(steps));
    }
}

void RewardLayer::CoinPromise::credit() {
    if (credited) return;
    // The landing coin and onExit both come here, and the flag lets only the first add the amount.
    credited = true;
    auto* stock = PropSystem::getInstance();
    stock->coin += amount;
    stock->SaveData();
}

void RewardLayer::liftTopBar() {
    if (liftedBar_) return;
    // The running screen's bar: the level's coin bar, the map's top bar, the
    // event route's top bar (which keeps its touches).
    Node* bar = Screens::coinBar();
    if (!bar) return;
    bool blockTouches = !Screens::coinBarKeepsTouches();
    Lift& lift = lifts()[bar];
    // Only the first holder records the bar. A second popup would read the raised z of 1000 and
    // find the touches already off, and would later restore that state.
    if (lift.holders++ == 0) {
        lift.bar = bar;
        lift.z = bar->getLocalZOrder();
        lift.disabled.clear();
        if (blockTouches) disableTouches(bar, lift.disabled);
        bar->setLocalZOrder(kLiftedZ);
    }
    liftedBar_ = bar;
}

void RewardLayer::restoreTopBar() {
    if (!liftedBar_) return;
    auto it = lifts().find(liftedBar_);
    // Cleared at once, because closed() and then onExit both call this in a normal close, and one
    // popup may give up its hold only once.
    liftedBar_ = nullptr;
    if (it == lifts().end() || --it->second.holders > 0) return;
    // Moved out before the erase, which destroys the entry along with its references to the bar
    // and the widgets.
    Lift lift = std::move(it->second);
    lifts().erase(it);
    lift.bar->setLocalZOrder(lift.z);
    for (auto& w : lift.disabled) w->setTouchEnabled(true);
}

void RewardLayer::onExit() {
    // Taken away before the close ended (a change of scene, a parent popup
    // removed): the bar goes back and claimed coins still arrive.
    restoreTopBar();
    if (promise_) promise_->credit();
    PopupLayer::onExit();
}
