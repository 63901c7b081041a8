#include "meta/ShopLayer.h"
#include "bridge/SDKUtil.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "meta/LevelScene.h"

using namespace eng;

ShopLayer* ShopLayer::create() { return makeRef<ShopLayer>(); }

bool ShopLayer::init() {
    if (!initPopup("ShopLayer", "ui/shop_layer.csb", Entrance::Still)) return false;
    initUi();
    SDKUtil::getInstance()->addUserEvent("bonus", LevelScene::myLevelScene ? "shop_show_Level" : "shop_show_Game");
    return true;
}

void ShopLayer::initUi() {
    Node* root = getLayout();
    float w = winSize.width, h = winSize.height;
    list1 = find<ScrollView>("ScrollView_1");
    list2 = find<ScrollView>("ScrollView_2");
    bar_ = find("xiabuding_26");
    top_ = find("ding_1");
    if (w < 720) {
        // Narrow: the whole shop shrinks and keeps its top at the window's top;
        // the lower bar and the second list move down by the room that leaves.
        float s = w / 720;
        root->setScale(s);
        root->setPositionY(h / 2 + (1 - s) * 1280 / 2);
        if (bar_) shift = (1 - s) * (h / 2 - bar_->getPositionY());
    }
    if (shift != 0) {
        if (bar_) bar_->setPositionY(bar_->getPositionY() - shift);
        if (list2) list2->setPositionY(list2->getPositionY() - shift);
    }
    initScrollview1();
    initScrollview2();
    if (bar_) {
        if (auto* more = LayoutLoader::seek<Widget>(bar_, "Button_more")) {
            onButton(more, [this, more] {
                more->setTouchEnabled(false);
                showMore();
            }, Feedback::ScreenLight);
        } else {
            log("ShopLayer: no Button_more in xiabuding_26");
        }
    }
    if (auto* closeButton = find<Widget>("Button_2")) {
        onButton(closeButton, [this, closeButton] {
            closeButton->setTouchEnabled(false);
            close();
        });
    } else {
        log("ShopLayer: no Button_2");
    }
}

void ShopLayer::initScrollview1() {
    if (!list1) return;
    for (int k = 1; k <= 5; ++k) {
        Node* item = LayoutLoader::seekByName(list1, format("shop_%d", k));
        if (!item) continue;
        item->setPositionX(item->getPositionX() + 800);
        item->setVisible(false);
        item->runAction(Sequence::create(
            {Delay::create(0.1f * k), Show::create(), backOut(MoveBy::create(0.3f, Vec2(-800, 0)))}));
    }
}

void ShopLayer::initScrollview2() {
    // The packs of the second list stand where the layout puts them; only a
    // missing one is worth a line.
    if (!list2) return;
    for (int k = 1; k <= 6; ++k)
        if (!LayoutLoader::seekByName(list2, format("shop_%d", k))) log("ShopLayer: ScrollView_2 has no shop_%d", k);
    for (int k = 1; k <= 5; ++k)
        if (!LayoutLoader::seekByName(list2, format("zhuan_%d", k))) log("ShopLayer: ScrollView_2 has no zhuan_%d", k);
}

void ShopLayer::showMore() {
    if (list2) list2->setVisible(true);
    if (bar_) bar_->setVisible(true);
    // The first list leaves at the top while the second comes up from below.
    Vec2 by(0, winSize.height + 48 + shift);
    for (Node* n : {static_cast<Node*>(list1), top_, static_cast<Node*>(list2), bar_})
        if (n) n->runAction(sineIn(MoveBy::create(0.8f, by)));
}

Vec2 ShopLayer::getActualPoint(const Vec2& p) const {
    // Called by nothing; the scale about the centre and the lift of initUi.
    float w = winSize.width, h = winSize.height;
    if (w >= 720) return p;
    float s = w / 720;
    return {w / 2 + (p.x - w / 2) * s, h / 2 + (1 - s) * 1280 / 2 + (p.y - h / 2) * s};
}

void ShopLayer::closed() { SDKUtil::getInstance()->popGiftRequest = true; }
