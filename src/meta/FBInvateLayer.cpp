/*
 * Shows a list that starts with a hint and is filled when FacebookMgr answers. init() builds the
 * list and registers as an observer before it asks for the friends, so the answer finds both in
 * place. OnNotify() takes the hint away, has analyJson() turn the text into cards, and puts the
 * hint back when none came of it.
 */
#include "meta/FBInvateLayer.h"
#include "bridge/FacebookMgr.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include <cstring>

using namespace eng;

namespace {
const char* kHintName = "invite_friends";
constexpr int kFriendList = 8;
// Friend i's card has tag i + 101; the odd one of a pair goes inside the even one's.
constexpr int kFirstTag = 101;
} // namespace

FBInvateLayer* FBInvateLayer::create() { return makeRef<FBInvateLayer>(); }

// Ends the registration made in init(), so FacebookMgr does not notify a destroyed popup.
FBInvateLayer::~FBInvateLayer() { FacebookMgr::GetInstance()->DelObserver(this); }

bool FBInvateLayer::init() {
    if (!initPopup("FBInvateLayer", "csb/facebook_invite.csb", Entrance::Still)) return false;
    addChild(ColorLayer::create(Color4B(0, 0, 0, 150)), 0);
    initUi();
    FacebookMgr::GetInstance()->AddObserver(this);
    FacebookMgr::GetInstance()->RequestFriendInfo();
    return true;
}

void FBInvateLayer::initUi() {
    Node* layout = getLayout();
    layout->setLocalZOrder(2);
    if (Timeline* timeline = LayoutLoader::createTimeline("csb/facebook_invite.csb")) {
        layout->runAction(timeline);
        timeline->play(0, 38, false);
    }
    Node* panel = find("bg2_1");
    if (!panel) {
        log("FBInvateLayer: the layout has no bg2_1");
        return;
    }
    if (auto* share = LayoutLoader::seek<Widget>(panel, "Button_1"))
        onButton(share, [] { FacebookMgr::GetInstance()->TryShareScreenShot(); }, Feedback::Shrink);
    if (auto* closeButton = LayoutLoader::seek<Widget>(panel, "Button_2"))
        onButton(closeButton, [this] { close(); }, Feedback::Shrink);
    list = LayoutLoader::seek<ListView>(panel, "ListView_1");
    if (!list) log("FBInvateLayer: bg2_1 has no ListView_1");
    addHint();
}

void FBInvateLayer::addHint() {
    // Without bg2_1 or its ListView_1 the list stays null, and OnNotify() then ignores the friend
    // list as well.
    if (!list) return;
    auto* hint = Label::createWithTTF("Invite your friends and have fun!", "fonts/w9_BG.ttf", 40);
    hint->setName(kHintName);
    hint->setTextColor(Color4B(245, 245, 245, 255));
    hint->setAnchorPoint(Vec2(0, 0.5f));
    hint->setPosition(80, 350);
    hint->setWidth(400);
    list->addChild(hint);
}

void FBInvateLayer::OnNotify(int event, const char* text) {
    log("nEvent: %d , nParam: %s", event, FacebookMgr::answerSize(text).c_str());
    if (event != kFriendList || !list) return;
    // Removed before the answer is read, so a repeated empty answer does not leave two hints.
    if (Node* hint = LayoutLoader::seekByName(list, kHintName)) hint->removeFromParent();
    log("share success !!!");
    // A list that names nobody shows the hint again rather than nothing.
    if (!text || !std::strstr(text, "name") || analyJson(text) == 0) addHint();
}

int FBInvateLayer::analyJson(const char* text) {
    if (!list || !text) return 0;
    rapidjson::Document doc;
    // Text that is not a JSON array counts as no friends, and the 0 brings the hint back.
    if (!Json::parse(text, doc, "the friend list") || !doc.IsArray()) return 0;
    int listed = 0;
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        const rapidjson::Value& friendInfo = doc[i];
        // The first entry without a name ends the reading; friends before it stay listed.
        if (!Json::find(friendInfo, "name")) break;
        std::string name = Json::getString(friendInfo, "name");
        log("aaaaaaaaaa: %s", name.c_str());

        auto* card = ImageView::create("facebook/fb_invate_frame.png");
        // size() counts bytes, so 20 bytes get font size 22 and 21 get 18. Accented and non-Latin
        // letters take several bytes each and reach the smaller size sooner.
        auto* label = Label::createWithTTF(name, "fonts/w9_BG.ttf", name.size() < 21 ? 22 : 18);
        label->setTextColor(Color4B(97, 97, 97, 255));
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(102, 60);
        label->setWidth(130);
        card->addChild(label);
        auto* avatar = Sprite::create(format("facebook/tx_%02d.png", randomInt(1, 3)));
        avatar->setPosition(48, 56);
        Size size = avatar->getContentSize();
        // Stretches the picture to 74 by 74 whatever its proportions; the test keeps a zero size
        // out of the division.
        if (size.width > 0 && size.height > 0) avatar->setScale(74 / size.width, 74 / size.height);
        card->addChild(avatar);

        // Friend 0 gets tag 101 and starts a row. Friend 1 computes 102, looks for 101 and goes
        // inside that card. Friends 2 and 3 pair up the same way through 103.
        int tag = int(i) + kFirstTag;
        if (i % 2 == 0) {
            card->setTag(tag);
            list->pushBackCustomItem(card);
            ++listed;
            continue;
        }
        Widget* row = nullptr;
        // The search does not stop at a match, so the last item with the tag is the one used.
        for (Widget* item : list->getItems())
            if (item->getTag() == tag - 1) row = item;
        if (!row) continue;  // its row's first friend was left out
        card->setPosition(383, 51);
        row->addChild(card);
        ++listed;
    }
    return listed;
}
