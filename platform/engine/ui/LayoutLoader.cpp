/*
 * Builds node trees and timelines from JSON layout documents. A name is mapped to a layout file,
 * its text is parsed and checked for a root member, and a Reader then walks the document, carrying
 * a path such as root.children[2].size to name the spot in messages. A bad value throws Malformed,
 * which unwinds the whole recursion to the public functions, where it is logged and turned into
 * null, so callers get a complete result or none. Unknown node keys are only logged.
 */
#include "LayoutLoader.h"
#include "Button.h"
#include "ImageView.h"
#include "Layout.h"
#include "ListView.h"
#include "LoadingBar.h"
#include "ScrollView.h"
#include "Text.h"
#include "TextField.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include <deque>
#include <rapidjson/document.h>
#include <set>

namespace eng {

namespace {

using Json = rapidjson::Value;

// A layout that cannot be read: where and why.
struct Malformed {
    // where is the path inside the document, such as root.children[0].type; the document's own
    // name is added when the error is logged.
    std::string where, why;
};

// Walks one document by recursion. The converters test the JSON type before reading, because
// rapidjson asserts on a wrong access instead of converting, and they fail with the path they were
// given. What get() returns points into the document, which must therefore outlive the walk.
class Reader {
public:
    explicit Reader(std::string what) : what_(std::move(what)) {}

    Node* build(const Json& v, const std::string& path);
    Timeline* timeline(const Json& v, const std::string& path);
    const std::string& what() const { return what_; }

private:
    // Being noreturn lets functions such as align() and make() end in a call to it without
    // returning a value.
    [[noreturn]] void fail(const std::string& path, const std::string& why) { throw Malformed{path, why}; }

    // The argument must be an object, as FindMember requires. Null means the key is absent; a key
    // whose value is a JSON null is found, and then fails its converter's type check.
    const Json* get(const Json& o, const char* key) {
        auto it = o.FindMember(key);
        return it == o.MemberEnd() ? nullptr : &it->value;
    }
    // Whole numbers pass too, so 24 and 24.0 read alike.
    float num(const Json& v, const std::string& path) {
        if (!v.IsNumber()) fail(path, "a number is expected");
        return v.GetFloat();
    }
    // IsInt holds only for numbers written as whole that fit in an int: 3.0 and 3000000000 are
    // both refused.
    int integer(const Json& v, const std::string& path) {
        if (!v.IsInt()) fail(path, "a whole number is expected");
        return v.GetInt();
    }
    bool boolean(const Json& v, const std::string& path) {
        if (!v.IsBool()) fail(path, "true or false is expected");
        return v.GetBool();
    }
    // The explicit length keeps a text that contains a null character from being cut short.
    std::string str(const Json& v, const std::string& path) {
        if (!v.IsString()) fail(path, "a text is expected");
        return std::string(v.GetString(), v.GetStringLength());
    }
    Vec2 pair(const Json& v, const std::string& path) {
        if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber())
            fail(path, "two numbers [a, b] are expected");
        return {v[0].GetFloat(), v[1].GetFloat()};
    }
    // The range is checked before the cast, which would otherwise wrap 256 round to 0.
    uint8_t byte(const Json& v, const std::string& path) {
        if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) fail(path, "a number from 0 to 255 is expected");
        return uint8_t(v.GetInt());
    }
    Color4B color(const Json& v, const std::string& path) {
        if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) fail(path, "a colour [r, g, b] or [r, g, b, a] is expected");
        // Alpha starts at 255, so [255, 0, 0] comes out opaque. The size check above keeps the
        // loop within these four entries.
        uint8_t c[4] = {0, 0, 0, 255};
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) c[i] = byte(v[i], path);
        return {c[0], c[1], c[2], c[3]};
    }
    TextAlign align(const Json& v, const std::string& path) {
        std::string s = str(v, path);
        if (s == "left") return TextAlign::Left;
        if (s == "center") return TextAlign::Center;
        if (s == "right") return TextAlign::Right;
        fail(path, "left, center or right is expected");
    }
    // One imageType holds for every picture of a node, so a button's normal, pressed and disabled
    // pictures come from the same kind of source. Without the key they are files.
    TextureResType resType(const Json& o, const std::string& path) {
        const Json* t = get(o, "imageType");
        if (!t) return TextureResType::Local;
        std::string s = str(*t, path + ".imageType");
        if (s == "file") return TextureResType::Local;
        if (s == "frame") return TextureResType::Plist;
        fail(path + ".imageType", "file or frame is expected");
    }

    Node* make(const std::string& type, const Json& o, const std::string& path);
    void common(Node* n, const Json& o, const std::string& path);
    void children(Node* n, const Json& o, const std::string& path);
    void text(Widget* w, const Json& o, const std::string& path);

    // Names the document in the log lines for unknown keys.
    std::string what_;
};

// Keys every node may have; the others belong to their types.
const std::set<std::string> kKeys = {
    "type", "name", "tag", "position", "anchor", "size", "scale", "scaleX", "scaleY", "rotation", "visible",
    "opacity", "color", "z", "cascadeOpacity", "cascadeColor", "touchEnabled", "enabled", "swallowTouches",
    "children", "image", "imageType", "pressed", "disabled", "text", "font", "fontSize", "textColor", "outline",
    "align", "lineHeight", "flipX", "flipY", "blend", "background", "backgroundImage", "clipping", "innerSize",
    "direction", "bounce", "scrollBar", "scrollBarOpacity", "margin", "gravity", "percent", "barDirection",
    "placeholder", "maxLength"};

// Creates the node for a type name and applies the keys that belong to that type; the shared ones
// are left to common(), which build() runs next. A new type needs a branch here, and any new keys
// must also go into kKeys, or common() will log them as unknown.
Node* Reader::make(const std::string& type, const Json& o, const std::string& path) {
    // An absent key reads as an empty string, while a present one must be a text. It also serves
    // for fonts, titles and placeholders.
    auto image = [&](const char* key) { return get(o, key) ? str(*get(o, key), path + "." + key) : std::string(); };
    if (type == "Node") {
        auto* n = Node::create();
        return n;
    }
    if (type == "Sprite") {
        auto* s = Sprite::create();
        // The setter is called even without an image key, then with an empty name.
        if (resType(o, path) == TextureResType::Plist) s->setSpriteFrame(image("image"));
        else s->setImage(image("image"));
        if (auto* v = get(o, "flipX")) s->setFlippedX(boolean(*v, path + ".flipX"));
        if (auto* v = get(o, "flipY")) s->setFlippedY(boolean(*v, path + ".flipY"));
        if (auto* v = get(o, "blend")) {
            std::string b = str(*v, path + ".blend");
            if (b == "additive") s->setBlendFunc(BlendFunc::additive());
            else if (b != "normal") fail(path + ".blend", "normal or additive is expected");
        }
        return s;
    }
    if (type == "Label") {
        std::string font = image("font");
        float size = get(o, "fontSize") ? num(*get(o, "fontSize"), path + ".fontSize") : 24;
        std::string t = image("text");
        // A font name ending in .fnt selects a bitmap font, for which the fontSize read above goes
        // unused; title.fnt is one, title.ttf is not. The length test comes first so that the
        // subtraction cannot wrap, and it also rules out a bare ".fnt".
        Label* l = font.size() > 4 && font.compare(font.size() - 4, 4, ".fnt") == 0
                       ? Label::createWithBMFont(font, t)
                       : Label::createWithTTF(t, font, size);
        if (auto* v = get(o, "textColor")) l->setTextColor(color(*v, path + ".textColor"));
        if (auto* v = get(o, "align")) l->setAlignment(align(*v, path + ".align"));
        if (auto* v = get(o, "lineHeight")) l->setLineHeight(num(*v, path + ".lineHeight"));
        if (auto* v = get(o, "outline")) {
            if (!v->IsObject() || !get(*v, "color")) fail(path + ".outline", "{\"color\": [...], \"width\": n} is expected");
            int w = get(*v, "width") ? integer(*get(*v, "width"), path + ".outline.width") : 1;
            l->enableOutline(color(*get(*v, "color"), path + ".outline.color"), w);
        }
        // A label's size is the box its text is laid out in, so it is applied here as dimensions
        // and common() passes over it for labels.
        if (auto* v = get(o, "size")) {
            Vec2 s = pair(*v, path + ".size");
            l->setDimensions(s.x, s.y);
        }
        return l;
    }
    if (type == "ImageView") {
        auto* v = ImageView::create();
        v->loadTexture(image("image"), resType(o, path));
        return v;
    }
    if (type == "Button") {
        auto* b = Button::create();
        // The pictures are loaded before common() runs, so a size key read there has the last word
        // over the size taken from the normal picture.
        b->loadTextures(image("image"), image("pressed"), image("disabled"), resType(o, path));
        // Title setters run only for keys that are present, which leaves the button's own
        // defaults, such as the centred alignment from init(), in place.
        if (get(o, "text")) b->setTitleText(image("text"));
        if (get(o, "font")) b->setTitleFontName(image("font"));
        if (auto* v = get(o, "fontSize")) b->setTitleFontSize(num(*v, path + ".fontSize"));
        if (auto* v = get(o, "textColor")) {
            Color4B c = color(*v, path + ".textColor");
            // Title colours carry no alpha: a fourth component is checked by color() and then
            // dropped.
            b->setTitleColor({c.r, c.g, c.b});
        }
        return b;
    }
    if (type == "Text") {
        auto* t = Text::create();
        text(t, o, path);
        return t;
    }
    if (type == "TextField") {
        auto* f = TextField::create();
        if (get(o, "font")) f->setFontName(image("font"));
        if (auto* v = get(o, "fontSize")) f->setFontSize(num(*v, path + ".fontSize"));
        if (get(o, "placeholder")) f->setPlaceHolder(image("placeholder"));
        if (get(o, "text")) f->setString(image("text"));
        if (auto* v = get(o, "textColor")) f->setTextColor(color(*v, path + ".textColor"));
        if (auto* v = get(o, "maxLength")) {
            f->setMaxLengthEnabled(true);
            f->setMaxLength(integer(*v, path + ".maxLength"));
        }
        return f;
    }
    if (type == "Panel" || type == "ScrollView" || type == "ListView") {
        // The three types are handled as a Layout here, so they share the background and clipping
        // keys. Keys for scrolling and for list items need the real type and are read in common().
        Layout* p = type == "Panel" ? Layout::create() : type == "ScrollView" ? ScrollView::create() : ListView::create();
        if (auto* v = get(o, "background")) {
            if (!v->IsObject() || !get(*v, "color")) fail(path + ".background", "{\"color\": [...], \"opacity\": n} is expected");
            Color4B c = color(*get(*v, "color"), path + ".background.color");
            p->setBackGroundColorType(Layout::BackGroundColorType::Solid);
            p->setBackGroundColor({c.r, c.g, c.b});
            // A separate opacity wins over the colour's alpha: [0, 0, 0, 128] alone gives 128, and
            // with "opacity": 200 it gives 200.
            p->setBackGroundColorOpacity(get(*v, "opacity") ? byte(*get(*v, "opacity"), path + ".background.opacity") : c.a);
        }
        if (get(o, "backgroundImage")) p->setBackGroundImage(image("backgroundImage"), resType(o, path));
        if (auto* v = get(o, "clipping")) p->setClippingEnabled(boolean(*v, path + ".clipping"));
        return p;
    }
    if (type == "LoadingBar") {
        auto* b = LoadingBar::create();
        b->loadTexture(image("image"), resType(o, path));
        if (auto* v = get(o, "percent")) b->setPercent(num(*v, path + ".percent"));
        if (auto* v = get(o, "barDirection")) {
            std::string d = str(*v, path + ".barDirection");
            // The word left is accepted without a call, so the bar keeps the direction it was
            // created with.
            if (d == "right") b->setDirection(LoadingBar::Direction::Right);
            else if (d != "left") fail(path + ".barDirection", "left or right is expected");
        }
        return b;
    }
    fail(path + ".type", "unknown node type '" + type + "'");
}

// The widget must really be a Text, since the static_cast checks nothing; make() passes the one it
// has just created. Keys that are absent leave Text's defaults alone.
void Reader::text(Widget* w, const Json& o, const std::string& path) {
    auto* t = static_cast<Text*>(w);
    if (auto* v = get(o, "font")) t->setFontName(str(*v, path + ".font"));
    if (auto* v = get(o, "fontSize")) t->setFontSize(num(*v, path + ".fontSize"));
    if (auto* v = get(o, "text")) t->setString(str(*v, path + ".text"));
    if (auto* v = get(o, "textColor")) t->setTextColor(color(*v, path + ".textColor"));
    if (auto* v = get(o, "align")) t->setTextHorizontalAlignment(align(*v, path + ".align"));
    if (auto* v = get(o, "outline")) {
        if (!v->IsObject() || !get(*v, "color")) fail(path + ".outline", "{\"color\": [...], \"width\": n} is expected");
        // The colour is required, but the width may be left out and is then 1.
        int width = get(*v, "width") ? integer(*get(*v, "width"), path + ".outline.width") : 1;
        t->enableOutline(color(*get(*v, "color"), path + ".outline.color"), width);
    }
}

// Applies the keys that node types share, plus those of scroll and list views, which are found by
// dynamic_cast. It runs after make(), so what it sets comes on top of the type's own setup.
// Position, scale and the like are touched only when their key is present, but both cascade flags
// are set either way.
void Reader::common(Node* n, const Json& o, const std::string& path) {
    // A misspelt key costs only a log line. kKeys does not tell types apart, so a known key on the
    // wrong type, such as flipX on a label, passes without a message.
    for (auto it = o.MemberBegin(); it != o.MemberEnd(); ++it)
        if (!kKeys.count(it->name.GetString()))
            log("layout: %s: %s: unknown key '%s' ignored", what_.c_str(), path.c_str(), it->name.GetString());
    if (auto* v = get(o, "name")) n->setName(str(*v, path + ".name"));
    if (auto* v = get(o, "tag")) n->setTag(integer(*v, path + ".tag"));
    if (auto* v = get(o, "size")) {
        Vec2 s = pair(*v, path + ".size");
        // Text has to be tested before Widget, because it is a Widget too and would otherwise get
        // a content size instead of a text area.
        if (auto* t = dynamic_cast<Text*>(n)) {
            t->setTextAreaSize({s.x, s.y});
        } else if (auto* w = dynamic_cast<Widget*>(n)) {
            // Adapting is turned off before the size is set, so that the picture's size does not
            // take the place of the one from the layout.
            w->ignoreContentAdaptWithSize(false);
            w->setContentSize({s.x, s.y});
        } else if (dynamic_cast<Sprite*>(n)) {
            fail(path + ".size", "a sprite takes its image's size; use scale");
        } else if (!dynamic_cast<Label*>(n)) {
            n->setContentSize({s.x, s.y});
        }
    }
    if (auto* v = get(o, "innerSize")) {
        auto* sv = dynamic_cast<ScrollView*>(n);
        if (!sv) fail(path + ".innerSize", "only scroll views have an inner size");
        Vec2 s = pair(*v, path + ".innerSize");
        sv->setInnerContainerSize({s.x, s.y});
    }
    // On other node types these keys are passed over silently, whereas innerSize above is an error
    // there.
    if (auto* sv = dynamic_cast<ScrollView*>(n)) {
        if (auto* v = get(o, "direction")) {
            std::string d = str(*v, path + ".direction");
            if (d == "vertical") sv->setDirection(ScrollView::Direction::Vertical);
            else if (d == "horizontal") sv->setDirection(ScrollView::Direction::Horizontal);
            else if (d == "both") sv->setDirection(ScrollView::Direction::Both);
            else fail(path + ".direction", "vertical, horizontal or both is expected");
        }
        if (auto* v = get(o, "bounce")) sv->setBounceEnabled(boolean(*v, path + ".bounce"));
        if (auto* v = get(o, "scrollBar")) sv->setScrollBarEnabled(boolean(*v, path + ".scrollBar"));
        if (auto* v = get(o, "scrollBarOpacity")) sv->setScrollBarOpacity(byte(*v, path + ".scrollBarOpacity"));
    }
    if (auto* lv = dynamic_cast<ListView*>(n)) {
        if (auto* v = get(o, "margin")) lv->setItemsMargin(num(*v, path + ".margin"));
        if (auto* v = get(o, "gravity")) {
            std::string g = str(*v, path + ".gravity");
            if (g == "left") lv->setGravity(ListView::Gravity::Left);
            else if (g == "right") lv->setGravity(ListView::Gravity::Right);
            else if (g == "center") lv->setGravity(ListView::Gravity::CenterHorizontal);
            else if (g == "top") lv->setGravity(ListView::Gravity::Top);
            else if (g == "bottom") lv->setGravity(ListView::Gravity::Bottom);
            else fail(path + ".gravity", "left, right, center, top or bottom is expected");
        }
    }
    if (auto* v = get(o, "anchor")) n->setAnchorPoint(pair(*v, path + ".anchor"));
    if (auto* v = get(o, "position")) n->setPosition(pair(*v, path + ".position"));
    if (auto* v = get(o, "scale")) {
        // One number scales both axes alike; a pair gives x and y separately.
        if (v->IsNumber()) {
            n->setScale(v->GetFloat());
        } else {
            Vec2 s = pair(*v, path + ".scale");
            n->setScale(s.x, s.y);
        }
    }
    // Read after scale so that a single axis can be overridden: "scale": 2 with "scaleX": 3 gives
    // 3 across and 2 up.
    if (auto* v = get(o, "scaleX")) n->setScaleX(num(*v, path + ".scaleX"));
    if (auto* v = get(o, "scaleY")) n->setScaleY(num(*v, path + ".scaleY"));
    if (auto* v = get(o, "rotation")) n->setRotation(num(*v, path + ".rotation"));
    if (auto* v = get(o, "visible")) n->setVisible(boolean(*v, path + ".visible"));
    if (auto* v = get(o, "opacity")) n->setOpacity(byte(*v, path + ".opacity"));
    if (auto* v = get(o, "color")) {
        Color4B c = color(*v, path + ".color");
        // Only the three colour channels are used; a node is faded through its opacity key, so a
        // fourth component has no effect here.
        n->setColor({c.r, c.g, c.b});
    }
    // Layout trees fade and tint as a whole unless a node says otherwise.
    n->setCascadeOpacityEnabled(get(o, "cascadeOpacity") ? boolean(*get(o, "cascadeOpacity"), path + ".cascadeOpacity")
                                                        : true);
    n->setCascadeColorEnabled(get(o, "cascadeColor") ? boolean(*get(o, "cascadeColor"), path + ".cascadeColor") : true);
    auto* w = dynamic_cast<Widget*>(n);
    for (const char* key : {"touchEnabled", "enabled", "swallowTouches"}) {
        auto* v = get(o, key);
        if (!v) continue;
        // Unlike the scroll view keys, a touch key on a plain node, sprite or label rejects the
        // whole layout.
        if (!w) fail(path + "." + key, "only widgets take touches");
        bool on = boolean(*v, path + "." + key);
        // The first letter is enough to tell the three keys apart. Another key added to the list
        // needs its own test here, or it would end up in setSwallowTouches.
        if (key[0] == 't') w->setTouchEnabled(on);
        else if (key[0] == 'e') w->setEnabled(on);
        else w->setSwallowTouches(on);
    }
}

// Builds the children in document order and attaches each one once its own subtree is complete. It
// and build() call each other, so the recursion goes as deep as the document nests.
void Reader::children(Node* n, const Json& o, const std::string& path) {
    const Json* kids = get(o, "children");
    if (!kids) return;
    if (!kids->IsArray()) fail(path + ".children", "a list of nodes is expected");
    auto* list = dynamic_cast<ListView*>(n);
    for (rapidjson::SizeType i = 0; i < kids->Size(); ++i) {
        std::string p = path + ".children[" + std::to_string(i) + "]";
        const Json& k = (*kids)[i];
        // build() must come before z is read: it throws unless k is an object, and get() relies on
        // that. As z is read by the parent, a z on the root node has no effect.
        Node* child = build(k, p);
        int z = get(k, "z") ? integer(*get(k, "z"), p + ".z") : 0;
        // A list view takes its items through pushBackCustomItem, which is given no z, so the
        // order is set on the item beforehand. Other parents pass z to addChild.
        if (list) {
            auto* item = dynamic_cast<Widget*>(child);
            if (!item) fail(p, "list view items must be widgets");
            item->setLocalZOrder(z);
            list->pushBackCustomItem(item);
        } else {
            n->addChild(child, z);
        }
    }
}

// Makes one node in a fixed order: make() for the type's own keys, common() for the shared ones,
// then children(), which comes back here for each child. By the time children are attached, the
// parent already has its size, direction and gravity.
Node* Reader::build(const Json& v, const std::string& path) {
    if (!v.IsObject()) fail(path, "a node {\"type\": ...} is expected");
    const Json* type = get(v, "type");
    if (!type) fail(path, "the node has no type");
    Node* n = make(str(*type, path + ".type"), v, path);
    // Kept alive while the rest of the tree is read (created nodes belong to the pool).
    common(n, v, path);
    children(n, v, path);
    return n;
}

// Reads a timeline, of which only the frame count is required: fps defaults to 60, and the
// animations, events and tracks may each be left out. Node names in tracks stay plain text;
// nothing is looked up in a node tree here.
Timeline* Reader::timeline(const Json& v, const std::string& path) {
    if (!v.IsObject()) fail(path, "a timeline {\"frames\": n, ...} is expected");
    const Json* frames = get(v, "frames");
    if (!frames) fail(path, "the timeline has no frame count");
    int count = integer(*frames, path + ".frames");
    if (count < 0) fail(path + ".frames", "the frame count cannot be negative");
    float fps = get(v, "fps") ? num(*get(v, "fps"), path + ".fps") : 60;
    if (fps <= 0) fail(path + ".fps", "the frame rate must be above 0");
    auto* t = Timeline::create(count, fps);
    if (auto* a = get(v, "animations")) {
        if (!a->IsObject()) fail(path + ".animations", "{\"name\": [from, to], ...} is expected");
        for (auto it = a->MemberBegin(); it != a->MemberEnd(); ++it) {
            std::string p = path + ".animations." + it->name.GetString();
            const Json& r = it->value;
            // The tests run left to right, so the array and its size are known to be right before
            // r[0] is read. A single frame such as [5, 5] passes, while [9, 5] is refused.
            if (!r.IsArray() || r.Size() != 2 || !r[0].IsInt() || !r[1].IsInt() || r[0].GetInt() > r[1].GetInt())
                fail(p, "a frame range [from, to] with from <= to is expected");
            t->addAnimation(it->name.GetString(), r[0].GetInt(), r[1].GetInt());
        }
    }
    if (auto* e = get(v, "events")) {
        if (!e->IsArray()) fail(path + ".events", "a list of {\"frame\": n, \"name\": ...} is expected");
        for (rapidjson::SizeType i = 0; i < e->Size(); ++i) {
            std::string p = path + ".events[" + std::to_string(i) + "]";
            const Json& ev = (*e)[i];
            // Both keys are checked here because the next line dereferences what get() returns for
            // them.
            if (!ev.IsObject() || !get(ev, "frame") || !get(ev, "name")) fail(p, "{\"frame\": n, \"name\": ...} is expected");
            t->addFrameEvent(integer(*get(ev, "frame"), p + ".frame"), str(*get(ev, "name"), p + ".name"));
        }
    }
    if (auto* tr = get(v, "tracks")) {
        if (!tr->IsArray()) fail(path + ".tracks", "a list of tracks is expected");
        for (rapidjson::SizeType i = 0; i < tr->Size(); ++i) {
            std::string p = path + ".tracks[" + std::to_string(i) + "]";
            const Json& o = (*tr)[i];
            if (!o.IsObject() || !get(o, "property") || !get(o, "keys") || !get(o, "keys")->IsArray())
                fail(p, "{\"node\": ..., \"property\": ..., \"keys\": [...]} is expected");
            Timeline::Track track;
            // The node is optional; without it the track keeps the default of Timeline::Track.
            if (get(o, "node")) track.node = str(*get(o, "node"), p + ".node");
            std::string prop = str(*get(o, "property"), p + ".property");
            // Only these two properties may have a pair as a key's value; for the others an array
            // falls through to the error at the end of the chain.
            bool two = prop == "position" || prop == "scale";
            if (prop == "position") track.property = Timeline::Property::Position;
            else if (prop == "scale") track.property = Timeline::Property::Scale;
            else if (prop == "rotation") track.property = Timeline::Property::Rotation;
            else if (prop == "opacity") track.property = Timeline::Property::Opacity;
            else if (prop == "visible") track.property = Timeline::Property::Visible;
            else fail(p + ".property", "position, scale, rotation, opacity or visible is expected");
            const Json& keys = *get(o, "keys");
            for (rapidjson::SizeType k = 0; k < keys.Size(); ++k) {
                std::string kp = p + ".keys[" + std::to_string(k) + "]";
                const Json& key = keys[k];
                if (!key.IsArray() || key.Size() < 2 || !key[0].IsInt()) fail(kp, "[frame, value] is expected");
                Timeline::Key out;
                out.frame = key[0].GetInt();
                // A key's value comes in three forms: a boolean sets a alone to 1 or 0, a pair
                // fills a and b, and a single number fills both.
                if (key[1].IsBool()) {
                    out.a = key[1].GetBool() ? 1.f : 0.f;
                } else if (two && key[1].IsArray()) {
                    Vec2 xy = pair(key[1], kp);
                    out.a = xy.x;
                    out.b = xy.y;
                } else if (key[1].IsNumber()) {
                    // On a scale track [10, 2] therefore means 2 by 2 at frame 10. A position has
                    // no such short form, as one number for x and y would hardly be meant.
                    out.a = out.b = key[1].GetFloat();
                    if (prop == "position") fail(kp, "a position key needs [x, y]");
                } else {
                    fail(kp, "[frame, value] is expected");
                }
                track.keys.push_back(out);
            }
            // Tracks are handed over in document order, their keys in the order they were written.
            t->addTrack(std::move(track));
        }
    }
    return t;
}

// Parses a layout document; null (with a log line) when it is not one.
std::unique_ptr<rapidjson::Document> parse(const std::string& json, const std::string& what) {
    auto doc = std::make_unique<rapidjson::Document>();
    std::string why;
    if (!eng::Json::read(json, *doc, why)) {  // the engine's reader, not the alias above
        log("layout: %s is not valid JSON (%s)", what.c_str(), why.c_str());
        return nullptr;
    }
    // A root is demanded even when only the timeline is wanted, so a document holding just a
    // timeline gives null. IsObject goes first because HasMember needs an object.
    if (!doc->IsObject() || !doc->HasMember("root")) {
        log("layout: %s has no root node", what.c_str());
        return nullptr;
    }
    return doc;
}

// Passes the mapped file name back through file, even when reading fails, so that callers can use
// it as the document's name in later messages.
std::optional<std::string> readLayout(const std::string& name, std::string& file) {
    file = LayoutLoader::fileFor(name);
    auto text = Files::instance().readText(file);
    if (!text) log("layout: %s not found (for %s)", file.c_str(), name.c_str());
    return text;
}

} // namespace

// Maps a layout name to its file: ui/menu.json becomes ui/menu.layout.json, and a name that
// already ends in .layout.json is returned unchanged.
std::string LayoutLoader::fileFor(const std::string& name) {
    static const std::string ours = ".layout.json";
    // The length is tested first: for a shorter name the subtraction would wrap and compare would
    // throw.
    if (name.size() >= ours.size() && name.compare(name.size() - ours.size(), ours.size(), ours) == 0) return name;
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    // A dot counts as the start of an extension only after the last slash, so ui.v2/menu becomes
    // ui.v2/menu.layout.json and its folder name is not cut.
    std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
    return base + ours;
}

// The second argument only labels log lines. The document lives until this function returns, which
// is long enough, since the Reader hands texts on as std::string copies.
Node* LayoutLoader::createNodeFromText(const std::string& json, const std::string& what) {
    auto doc = parse(json, what);
    if (!doc) return nullptr;
    Reader reader(what);
    // Only Malformed is caught; any other exception goes on to the caller.
    try {
        return reader.build((*doc)["root"], "root");
    } catch (const Malformed& m) {
        log("layout: %s: %s: %s", what.c_str(), m.where.c_str(), m.why.c_str());
        return nullptr;
    }
}

Node* LayoutLoader::createNode(const std::string& name) {
    std::string file;
    auto text = readLayout(name, file);
    return text ? createNodeFromText(*text, file) : nullptr;
}

// Works like createNodeFromText on the timeline member. The root has to exist, because parse()
// asks for it, but it is not read, so a bad value among the nodes does not stop the timeline from
// loading.
Timeline* LayoutLoader::createTimelineFromText(const std::string& json, const std::string& what) {
    auto doc = parse(json, what);
    if (!doc) return nullptr;
    if (!doc->HasMember("timeline")) {
        log("layout: %s has no timeline", what.c_str());
        return nullptr;
    }
    Reader reader(what);
    try {
        return reader.timeline((*doc)["timeline"], "timeline");
    } catch (const Malformed& m) {
        log("layout: %s: %s: %s", what.c_str(), m.where.c_str(), m.why.c_str());
        return nullptr;
    }
}

// Reads and parses the file anew, sharing nothing with createNode(), so calling both for one name
// does that work twice.
Timeline* LayoutLoader::createTimeline(const std::string& name) {
    std::string file;
    auto text = readLayout(name, file);
    return text ? createTimelineFromText(*text, file) : nullptr;
}

// Searches breadth first, starting with the root itself, so when a name occurs twice the match
// nearer the root wins, and at equal depth the one queued first. A null root or an unknown name
// gives null.
Node* LayoutLoader::seekByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    std::deque<Node*> queue{root};
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (n->getName() == name) return n;
        // The real children (a scroll view's inner container included).
        for (Node* c : n->Node::getChildren()) queue.push_back(c);
    }
    return nullptr;
}

} // namespace eng
