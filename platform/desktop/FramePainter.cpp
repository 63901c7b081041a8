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
#include <algorithm>
#include <vector>

namespace desktop {

namespace {

// What the frame shows, in drawing order: the pictures and the words.
struct Seen {
    struct Picture {
        std::string name;
        eng::Rect box;
        size_t order;
    };
    struct Words {
        eng::Rect box;
        bool light;
        size_t order;
    };
    std::vector<Picture> pictures;
    std::vector<Words> words;
    std::map<std::string, StandInHints> hints;
    size_t order = 0;
};

eng::Rect worldBox(const eng::Node* n) {
    eng::Size s = n->getContentSize();
    return n->getNodeToWorldTransform().applyRect(eng::Rect(0, 0, s.width, s.height));
}

bool light(eng::Color3B c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 150; }

// The words a node writes, if any, with their colour.
bool wordsOf(const eng::Node* n, eng::Color3B& colour) {
    if (auto* l = dynamic_cast<const eng::Label*>(n)) {
        colour = l->getStyle().color;
        return !l->getString().empty();
    }
    if (auto* t = dynamic_cast<const eng::Text*>(n)) {
        colour = t->getStyle().color;
        return !t->getString().empty();
    }
    if (dynamic_cast<const eng::TextField*>(n)) {
        colour = eng::Color3B::white();
        return true;
    }
    return false;
}

void addPicture(Seen& seen, const std::string& name, const eng::Node* n) {
    if (!name.empty()) seen.pictures.push_back({name, worldBox(n), seen.order});
}

// Walks the tree as it is drawn: children below zero, the node, the others.
void walk(const eng::Node* n, Seen& seen) {
    if (!n->isVisible()) return;
    const auto& children = n->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i], seen);
    ++seen.order;
    bool ownWords = false;
    eng::Color3B colour;
    if (auto* b = dynamic_cast<const eng::Button*>(n)) {
        ownWords = !b->getTitleText().empty();
        addPicture(seen, b->getShownImage(), n);
    } else if (auto* s = dynamic_cast<const eng::Sprite*>(n)) {
        addPicture(seen, s->getImageName(), n);
    } else if (auto* v = dynamic_cast<const eng::ImageView*>(n)) {
        addPicture(seen, v->getImageName(), n);
    } else if (wordsOf(n, colour)) {
        seen.words.push_back({worldBox(n), light(colour), seen.order});
    }
    for (const eng::Node* child : children)
        if (child->isVisible() && wordsOf(child, colour)) ownWords = true;
    if (ownWords) {
        if (auto* b = dynamic_cast<const eng::Button*>(n)) {
            for (const std::string* s : {&b->getNormalImage(), &b->getPressedImage(), &b->getDisabledImage()})
                if (!s->empty()) seen.hints[*s].ownText = true;
        } else if (!seen.pictures.empty() && seen.pictures.back().order == seen.order) {
            seen.hints[seen.pictures.back().name].ownText = true;
        }
    }
    for (; i < children.size(); ++i) walk(children[i], seen);
}

// The tone of the words on each picture: a word belongs to the picture drawn
// last under its middle before it (and no smaller than it), so the words on a
// cell of a panel count for the cell, not for the panel.
void toneOfWords(Seen& seen) {
    std::map<std::string, std::pair<int, int>> counts;  // light, dark
    for (const auto& w : seen.words) {
        eng::Vec2 mid(w.box.getMidX(), w.box.getMidY());
        float area = w.box.size.width * w.box.size.height;
        const Seen::Picture* under = nullptr;
        for (const auto& p : seen.pictures) {
            if (p.order >= w.order || (under && p.order < under->order)) continue;
            if (p.box.size.width * p.box.size.height < area || !p.box.containsPoint(mid)) continue;
            under = &p;
        }
        if (!under) continue;
        auto& c = counts[under->name];
        (w.light ? c.first : c.second) += 1;
    }
    // Mostly light words, mostly dark words, or a good share of both.
    for (auto& [name, c] : counts) {
        int light = c.first, dark = c.second;
        int tone = 4 * std::min(light, dark) >= light + dark ? 2 : light > dark ? 1 : -1;
        seen.hints[name].textTone = tone;
    }
}

} // namespace

std::map<std::string, StandInHints> FramePainter::hints(const eng::Node* root) {
    Seen seen;
    if (root) walk(root, seen);
    toneOfWords(seen);
    return std::move(seen.hints);
}

void FramePainter::paint(SdlRenderer& r) {
    auto& stage = eng::Stage::instance();
    r.images().setHints(hints(stage.getRunningScene()));
    r.begin();
    stage.visit(r);
    r.end();
    auto& host = host::Host::instance();
    if (host.installed()) VideoPanel::draw(r, stage.getWinSize(), host.sdk());
    r.end();
}

} // namespace desktop
