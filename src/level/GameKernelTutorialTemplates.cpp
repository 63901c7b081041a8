// The tutorial overlays: each dims the screen but a spotlight (the step's lit
// cells, or a square around a point), shows a card, a hand or a circle, and
// puts a touch filter on its dimming layer that lets through only what the
// step asks for. The hand steps close on the board (a swap of the pair, a tool
// used on it, a special fired), the tool spotlight when its button is tapped,
// the others when they are tapped away; those then run the dispatcher again.
#include "board/GameKernel.h"
#include "core/MyLabel.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"

namespace {
const char* const kFont = "fonts/PoetsenOne-Regular.ttf";
// Where the board layer stands while an overlay of its own is up, and outside tutorials.
constexpr int kRaisedBoard = 20;
// gradeTemp1 and gradeTemp3 put this value back in their own tap callbacks. gradeTemp2 and
// gradeTemp5 only raise the board layer, so whatever ends a hand step has to lower it.
constexpr int kBoardAtRest = 0;

// The hand's tap: four short strokes, again and again.
eng::Sequence* taps() {
    // The strokes add up to zero (-25 + 25 - 25 + 25 across, and the same in height), so the hand
    // ends each round of 1.5 seconds where it began and does not drift when the sequence repeats
    // forever.
    return eng::Sequence::create({eng::Delay::create(0.3f), eng::MoveBy::create(0.3f, {-25, 15}),
                                  eng::MoveBy::create(0.3f, {25, -15}), eng::MoveBy::create(0.3f, {-25, 15}),
                                  eng::MoveBy::create(0.3f, {25, -15})});
}

// A dimming layer over everything but the stencil's pictures, fading in to `dimTo`.
eng::ClippingNode* dimmedAround(eng::Node* stencil, uint8_t dimTo, eng::Node*& dim) {
    // Inverted, the clip draws its children everywhere except where the stencil has pixels. The
    // 0.5 threshold makes the mostly transparent parts of a stencil picture count as no stencil.
    auto* clip = eng::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    // Alpha starts at 0 so that the fade below runs from clear up to `dimTo`.
    auto* layer = eng::ColorLayer::create({0, 0, 30, 0});
    layer->setScale(2);
    clip->addChild(layer, 1);
    layer->runAction(eng::FadeTo::create(0.2f, dimTo));
    // The caller needs this layer twice: its touch filter is registered on it, and the closing
    // callbacks find the clip through its parent.
    dim = layer;
    return clip;
}

} // namespace

// ---- building blocks

eng::Label* GameKernel::tapPrompt() {
    eng::Label* prompt = eng::Label::createWithTTF("Tap to continue", kFont, 26);
    prompt->setName("grade_prompt");
    return prompt;
}

// Builds the card without a parent, position or name; each overlay sets those itself. Opacity
// cascades, so fading the card in also fades the figure and the text on it.
eng::Sprite* GameKernel::guideCard(const std::string& text) {
    auto* card = eng::Sprite::create("grade/grade_bg2.png");
    card->setCascadeOpacityEnabled(true);
    eng::Size size = card->getContentSize();
    // With no skeleton the card still comes, showing only its text.
    if (eng::SkeletonNode* guide = skeletonFromCache("role4_exp")) {
        guide->setAnimation(0, "pingchang_yindao", true);
        guide->setScale(0.5f);
        guide->setPosition(80, 100);
        card->addChild(guide, 1);
    }
    MyLabel* label = MyLabel::create(text);
    // The text's centre lies 80 to the right of the card's centre, because the figure stands at
    // the left end.
    label->setPosition(size.width / 2 + 80, size.height / 2 - 10);
    card->addChild(label, 2);
    return card;
}

// Builds the dimming clip with a hole at each lit cell. `pairs` and `handStart` may be null when
// the step has no hand. When no cell is a pair cell, `handStart` keeps the value the caller gave
// it.
eng::ClippingNode* GameKernel::litCellsClip(const char* stencilImage, bool rightToLeft, uint8_t dimTo, eng::Node*& dim,
                                            std::vector<eng::RefPtr<eng::Sprite>>* pairs, eng::Vec2* handStart) {
    // One layer of the masks serves the whole scan. The dispatcher moves gradeStep on before it
    // builds an overlay, so the step counts as begun by the time this runs.
    const int k = gradeIndex();
    auto* stencil = eng::Node::create();
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < cols; ++i) {
            // The direction decides which pair cell of a row is visited last, and so where the
            // hand starts. With 8 columns, i = 0 gives column 7 and i = 7 gives column 0, which
            // leaves the hand on the left cell, where a swipe to the right must begin.
            int c = rightToLeft ? cols - 1 - i : i;
            int mask = gradeMasks[c][r][k];
            // A mask of 0 stays dark, 1 is lit only, and 2 or more is lit and also belongs to the
            // pair the player may touch.
            if (mask < 1) continue;
            auto* piece = eng::Sprite::create(stencilImage);
            // These are board layer coordinates, so the finished clip has to be added to
            // boardLayer for the holes to fall on the cells.
            piece->setPosition(getPoint(c, r));
            stencil->addChild(piece);
            if (pairs && mask >= 2) {
                pairs->emplace_back(piece);
                // The last pair cell of the scan: the highest row, its leftmost cell.
                if (handStart) *handStart = getPoint(c, r) + eng::Vec2(20, -30);
            }
        }
    }
    return dimmedAround(stencil, dimTo, dim);
}

// The square is itself the stencil, so scaling it closes the hole. With `from` 6 and a scale of
// 1.6 it shrinks from 9.6 to 1.6 within `shrink` seconds. `point` is in the coordinates of
// whichever node the clip is added to.
eng::ClippingNode* GameKernel::pointClip(const eng::Vec2& point, float scaleX, float scaleY, float from, float shrink,
                                         eng::Node*& dim, eng::Sprite*& square) {
    square = eng::Sprite::create("grade/fang.png");
    square->setPosition(point);
    square->setScale(from * scaleX, from * scaleY);
    square->runAction(eng::ScaleTo::create(shrink, scaleX, scaleY));
    return dimmedAround(square, 150, dim);
}

eng::Sprite* GameKernel::gestureHand(const eng::Vec2& start, int gesture) {
    auto* hand = eng::Sprite::create("ani/hand/hand001.png");
    hand->setName("grade_hand");
    hand->setPosition(start);
    eng::IntervalAction* motion = nullptr;
    // The way back is a move to `start` itself, not a relative one, so each round of 1.1 seconds
    // ends exactly on the starting cell.
    auto swipe = [&](const eng::Vec2& by) {
        return eng::Sequence::create({eng::Delay::create(0.2f), eng::MoveBy::create(0.5f, by), eng::Delay::create(0.1f),
                                      eng::MoveTo::create(0.3f, start)});
    };
    switch (gesture) {
    case 0: motion = swipe({0, -80}); break;
    case 1: motion = swipe({80, 0}); break;
    case 2:
        // The tap strokes are relative moves, so this offset lasts through all the repeats.
        hand->setPosition(start + eng::Vec2(10, -10));
        motion = taps();
        break;
    // The table's rows use gestures 0 to 2 only; another value gets a slow stroke back and forth.
    default:
        hand->setPosition(start + eng::Vec2(30, -20));
        motion = eng::Sequence::create({eng::Delay::create(0.1f), eng::MoveBy::create(0.6f, {-50, 30}),
                                        eng::MoveBy::create(0.6f, {50, -30})});
        break;
    }
    hand->runAction(eng::RepeatForever::create(motion));
    return hand;
}

// Lets through only touches that begin in a pair cell. With an empty `pairs` the loop never runs
// and every touch is swallowed, which is why unplayable() looks for a pair before a restricting
// hand step is shown.
void GameKernel::passPairTouches(eng::Node* dim, std::vector<eng::RefPtr<eng::Sprite>> pairs) {
    auto* filter = eng::TouchListener::create();
    filter->setSwallowTouches(true);
    // A plain pointer, because the filter holds this callback: a counted reference to itself would
    // keep it alive forever.
    eng::TouchListener* self = filter;
    // Decided anew at every touch that begins: a touch in a pair cell reaches the board.
    filter->onTouchBegan = [this, self, pairs](eng::Touch* touch) {
        // The pair sprites were placed in board layer coordinates, so the touch must be brought
        // into the same space before the boxes are compared.
        eng::Vec2 p = boardLayer->convertToNodeSpace(touch->getLocation());
        for (const auto& piece : pairs) {
            if (piece->getBoundingBox().containsPoint(p)) {
                self->setSwallowTouches(false);
                return true;
            }
            // Set again on each miss, since an earlier touch inside the pair may have left
            // swallowing off.
            self->setSwallowTouches(true);
        }
        return true;
    };
    eng::Input::instance().addTouchListener(filter, dim);
}

// ---- the five overlays

void GameKernel::gradeTemp5(const std::string& picture, int gesture) {
    const float w = visibleSize.width, h = visibleSize.height;
    boardLayer->setLocalZOrder(kRaisedBoard);
    std::vector<eng::RefPtr<eng::Sprite>> pairs;
    eng::Vec2 start;
    eng::Node* dim = nullptr;
    // At 110 this clip lies above the tool mode's dimming, which is at 99 in the same layer. The
    // call also fills `pairs` and `start`, so it must come before the hand and the filter.
    boardLayer->addChild(litCellsClip("grade/bai.png", true, 160, dim, &pairs, &start), 110, "grade_clip");

    auto* card = eng::Sprite::create("grade/grade_bg3.png");
    card->setName("grade_bg");
    card->setCascadeOpacityEnabled(true);
    card->setPosition(w / 2, h / 2 + 350);
    card->setOpacity(0);
    auto* image = eng::Sprite::create(picture);
    image->setPosition(260, 100);
    card->addChild(image, 200);
    boardLayer->addChild(card, 200);
    card->runAction(eng::Spawn::create({eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, {0, -30})}));

    boardLayer->addChild(gestureHand(start, gesture), 200);
    passPairTouches(dim, std::move(pairs));
}

// Built like gradeTemp5, but with the guide's card and text. It has no closing code of its own:
// the hand step stays up until play on the board ends it.
void GameKernel::gradeTemp2(const std::string& text, int gesture, int top) {
    const float w = visibleSize.width, h = visibleSize.height;
    // At 20 the board layer stands above the tool buttons at 2, and above a button selected during
    // a restricting step, which perpareTool puts at 19.
    boardLayer->setLocalZOrder(kRaisedBoard);
    std::vector<eng::RefPtr<eng::Sprite>> pairs;
    eng::Vec2 start;
    eng::Node* dim = nullptr;
    boardLayer->addChild(litCellsClip("grade/bai.png", true, 160, dim, &pairs, &start), 110, "grade_clip");

    eng::Sprite* card = guideCard(text);
    card->setName("grade_bg");
    // The upper card slides down from h / 2 + 350 to h / 2 + 320, the lower one up from 150 to
    // 180.
    card->setPosition(w / 2, top ? h / 2 + 350 : 150);
    card->setOpacity(0);
    boardLayer->addChild(card, 200);
    card->runAction(eng::Spawn::create({eng::FadeIn::create(0.3f), eng::MoveBy::create(0.3f, {0, top ? -30.f : 30.f})}));

    boardLayer->addChild(gestureHand(start, gesture), 200);
    passPairTouches(dim, std::move(pairs));
}

void GameKernel::gradeTemp3(const std::string& text) {
    const float w = visibleSize.width, h = visibleSize.height;
    boardLayer->setLocalZOrder(kRaisedBoard);
    eng::Node* dim = nullptr;
    // No pairs and no hand start are asked for: the lit cells are only shown, and the scan's
    // direction makes no difference.
    boardLayer->addChild(litCellsClip("grade/aa.png", false, 150, dim, nullptr, nullptr), 100, "grade_clip");

    eng::Sprite* card = guideCard(text);
    card->setName("grade_card");
    card->setPosition(w / 2, h / 2 + 350);
    boardLayer->addChild(card, 200);
    card->runAction(eng::MoveBy::create(0.2f, {0, -30}));

    eng::Label* prompt = tapPrompt();
    // Level 76's bubbles sit lower on its board: the prompt stands above them.
    prompt->setPosition(w - 180, level == 76 ? 590 : 190);
    // The prompt is a child of the kernel, not of the board layer, so removing the clip and the
    // card does not take it away.
    addChild(prompt, 200);

    auto* filter = eng::TouchListener::create();
    filter->setSwallowTouches(true);
    eng::RefPtr<eng::Node> keepCard(card), keepPrompt(prompt);
    // The very first tap closes it. The filter's own layer goes with the clip;
    // it stays alive until the frame ends, so the callback may finish.
    filter->onTouchBegan = [this, dim, keepCard, keepPrompt](eng::Touch*) {
        // Cleared before showGrade() runs, because the next step may set it again. The same goes
        // for the layer order below: the dispatcher comes last, or this cleanup would undo the
        // overlay it has just put up.
        gradeShowing = false;
        keepPrompt->removeFromParent();
        if (eng::Node* clip = dim->getParent()) clip->removeFromParent();
        keepCard->removeFromParent();
        boardLayer->setLocalZOrder(kBoardAtRest);
        showGrade();
        return true;
    };
    eng::Input::instance().addTouchListener(filter, dim);
}

void GameKernel::gradeTemp4(const eng::Vec2& point, const eng::Vec2& centre, const std::string& text, float scaleX,
                            float scaleY) {
    eng::Node* dim = nullptr;
    eng::Sprite* square = nullptr;
    // Button positions are in the kernel's coordinates, so this clip, the circle and the hand are
    // added to the kernel and not to the board layer.
    eng::ClippingNode* clip = pointClip(point, scaleX, scaleY, 6, 0.5f, dim, square);
    addChild(clip, 100, "grade_clip");

    // The card comes once the spotlight has closed in on the button, and stands still.
    eng::Sprite* card = guideCard(text);
    card->setName("grade_bg");
    card->setPosition(centre.x - 10, centre.y);
    card->setVisible(false);
    // As a child of the clip the card disappears with it; toolTapped removes only the clip, the
    // hand and the circle.
    clip->addChild(card, 200);
    card->runAction(eng::Sequence::create({eng::Delay::create(0.5f), eng::Show::create()}));

    auto* circle = eng::Sprite::create("grade/circle3.png");
    // toolTapped looks this node up by exactly this spelling, as it does "grade_clip" and
    // "grade_hand". A name changed in one place only would leave the node on screen.
    circle->setName("grade_cicle");
    circle->setPosition(point);
    circle->setScale(6 * scaleX, 6 * scaleY);
    circle->setOpacity(0);
    circle->runAction(eng::FadeTo::create(0.2f, 150));
    circle->runAction(eng::ScaleTo::create(0.5f, scaleX, scaleY));
    addChild(circle, 200);

    auto* hand = eng::Sprite::create("ani/hand/hand001.png");
    hand->setName("grade_hand");
    hand->setPosition(point + eng::Vec2(40, -40));
    if (level == 19 || level == 24 || level == 36) {
        hand->setPosition(point + eng::Vec2(50, -50));
        hand->runAction(eng::RepeatForever::create(taps()));
    }
    addChild(hand, 100);

    auto* filter = eng::TouchListener::create();
    filter->setSwallowTouches(true);
    eng::TouchListener* self = filter;
    // The box is read anew at each touch, so while the square is still closing in, the area that
    // counts is larger than the final one.
    eng::RefPtr<eng::Sprite> hole(square);
    // The first touch in the square reaches the button; from then on every touch passes.
    filter->onTouchBegan = [this, self, hole](eng::Touch* touch) {
        if (hole->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation())))
            self->setSwallowTouches(false);
        return true;
    };
    eng::Input::instance().addTouchListener(filter, dim);
}

// The second point is not used: the card starts at height 550 in the middle of the screen and
// rises to 580.
void GameKernel::gradeTemp1(const eng::Vec2& point, const eng::Vec2&, const std::string& text, float scaleX,
                            float scaleY) {
    const float w = visibleSize.width;
    boardLayer->setLocalZOrder(kRaisedBoard);
    eng::Node* dim = nullptr;
    eng::Sprite* square = nullptr;
    // Not "grade_clip": the tool buttons close what carries that name.
    addChild(pointClip(point, scaleX, scaleY, 3, 0.2f, dim, square), 100, "grade_spot");

    auto* circle = eng::Sprite::create("grade/circle3.png");
    circle->setPosition(point);
    // Same starting factor and same 0.2 seconds as the square in pointClip, so the ring and the
    // hole close together.
    circle->setScale(3 * scaleX, 3 * scaleY);
    circle->setOpacity(0);
    circle->runAction(eng::FadeTo::create(0.2f, 150));
    circle->runAction(eng::ScaleTo::create(0.2f, scaleX, scaleY));
    addChild(circle, 200);

    eng::Sprite* card = guideCard(text);
    card->setName("grade_card");
    card->setPosition(w / 2, 550);
    addChild(card, 200);

    eng::Label* prompt = tapPrompt();
    prompt->setPosition(w - 180, 180);
    // Visibility doubles as the signal the filter tests: taps are swallowed without effect for the
    // first 0.3 seconds, until the card has finished its move. Zero opacity only prepares the
    // fade.
    prompt->setVisible(false);
    prompt->setOpacity(0);
    addChild(prompt, 200);
    eng::RefPtr<eng::Label> shown(prompt);
    card->runAction(eng::Sequence::create({eng::MoveBy::create(0.3f, {0, 30}), eng::Call::create([shown] {
                                               shown->setVisible(true);
                                               shown->runAction(eng::FadeIn::create(0.1f));
                                           })}));

    auto* filter = eng::TouchListener::create();
    filter->setSwallowTouches(true);
    eng::RefPtr<eng::Node> keepCircle(circle), keepCard(card);
    filter->onTouchBegan = [this, dim, shown, keepCircle, keepCard](eng::Touch*) {
        // Nothing until "Tap to continue" has come up.
        if (!shown->isVisible()) return true;
        gradeShowing = false;
        boardLayer->setLocalZOrder(kBoardAtRest);
        if (eng::Node* clip = dim->getParent()) clip->removeFromParent();
        keepCircle->removeFromParent();
        keepCard->removeFromParent();
        shown->removeFromParent();
        showGrade();
        return true;
    };
    eng::Input::instance().addTouchListener(filter, dim);
}

// ---- not reached

void GameKernel::gradeTip(const eng::Vec2& point, const eng::Vec2&, float scaleX, float scaleY) {
    auto* black = eng::ColorLayer::create({0, 0, 0, 0});
    black->setScale(2);
    black->runAction(
        eng::Sequence::create({eng::FadeTo::create(0.1f, 100), eng::Delay::create(1.2f), eng::FadeTo::create(0.1f, 0)}));
    auto* square = eng::Sprite::create("grade/fang.png");
    square->setPosition(point);
    square->setScale(6 * scaleX, 6 * scaleY);
    square->runAction(eng::ScaleTo::create(0.6f, scaleX, scaleY));
    auto* clip = eng::ClippingNode::create(square);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(black);
    boardLayer->addChild(clip, 100, "grade_clip");

    auto* circle = eng::Sprite::create("grade/circle3.png");
    circle->setPosition(point);
    circle->setScale(6 * scaleX, 6 * scaleY);
    circle->setOpacity(0);
    boardLayer->addChild(circle, 200, "grade_cicle");
    circle->runAction(eng::ScaleTo::create(0.6f, scaleX, scaleY));
    // The circle's last steps take the clip down, so the reference keeps it valid for the 1.4
    // seconds they wait.
    eng::RefPtr<eng::Node> keepClip(clip);
    circle->runAction(eng::Sequence::create({eng::FadeTo::create(0.1f, 100), eng::Delay::create(1.2f),
                                             eng::FadeTo::create(0.1f, 0),
                                             eng::Call::create([keepClip] { keepClip->removeFromParent(); }),
                                             eng::RemoveSelf::create()}));
}

void GameKernel::showToolTip() {
    if (moves != 4 || harvesting) return;
    // From level 10 the first tool, from 13 the first two, from 26 all three.
    int choices = level >= 26 ? 3 : level >= 13 ? 2 : level >= 10 ? 1 : 0;
    // Must precede the remainder below, which would otherwise divide by zero. At level 15
    // `choices` is 2, so the pick is button 0 or 1.
    if (choices == 0) return;
    eng::Button* button = toolButtons[eng::rand() % choices];
    if (!button) return;
    gradeTip(button->getPosition(), {visibleSize.width / 2, visibleSize.height / 2}, 1.6f, 1.6f);
    // Each round ends at scale 1 and rotation 0, so the next begins from the button's resting
    // pose.
    button->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::Delay::create(1), eng::ScaleTo::create(0.2f, 1.25f), eng::RotateTo::create(0.15f, 15),
         eng::RotateTo::create(0.15f, -10), eng::RotateTo::create(0.15f, 0), eng::ScaleTo::create(0.2f, 1)})));
}
