#include "FramePainter.h"
#include "SdlRenderer.h"
#include "VideoPanel.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "host/Host.h"

namespace desktop {

namespace {

bool isText(const eng::Node* n) {
    return dynamic_cast<const eng::Label*>(n) || dynamic_cast<const eng::Text*>(n) ||
           dynamic_cast<const eng::TextField*>(n);
}

// The pictures of nodes that write words over themselves: a titled button, or
// a picture with a label on it. Their stand-ins leave their own words out.
void collectOwnText(const eng::Node* n, std::set<std::string>& out) {
    bool words = false;
    if (auto* b = dynamic_cast<const eng::Button*>(n)) words = !b->getTitleText().empty();
    for (const eng::Node* child : n->getChildren()) {
        if (!words && child->isVisible() && isText(child)) words = true;
        collectOwnText(child, out);
    }
    if (!words) return;
    if (auto* b = dynamic_cast<const eng::Button*>(n)) {
        for (const std::string* s : {&b->getNormalImage(), &b->getPressedImage(), &b->getDisabledImage()})
            if (!s->empty()) out.insert(*s);
    } else if (auto* s = dynamic_cast<const eng::Sprite*>(n)) {
        if (!s->getImageName().empty()) out.insert(s->getImageName());
    } else if (auto* v = dynamic_cast<const eng::ImageView*>(n)) {
        if (!v->getImageName().empty()) out.insert(v->getImageName());
    }
}

} // namespace

void FramePainter::paint(SdlRenderer& r) {
    auto& stage = eng::Stage::instance();
    std::set<std::string> ownText;
    if (eng::Scene* scene = stage.getRunningScene()) collectOwnText(scene, ownText);
    r.images().setOwnText(std::move(ownText));
    r.begin();
    stage.visit(r);
    r.end();
    auto& host = host::Host::instance();
    if (host.installed()) VideoPanel::draw(r, stage.getWinSize(), host.sdk());
    r.end();
}

} // namespace desktop
