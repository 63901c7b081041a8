// Blockers that act once a move's cascades are over: popcorn machines and
// bottles that throw, charged cars that throw boxes, large obstacles and eggs
// that leave the board when finished. The choices are ThrowRules'.
#include "board/GameKernel.h"
#include "board/ThrowRules.h"
#include "core/AudioUtils.h"
#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

namespace {
// A burst that removes itself when it is done.
void burst(eng::Node* parent, const std::string& file, const eng::Vec2& at, int z) {
    auto* p = eng::ParticleSystem::create(file);
    p->setPosition(at);
    p->setAutoRemoveOnFinish(true);
    parent->addChild(p, z);
}
} // namespace

// An empty cell reads as depth 0. Depth is more than drawing order here: a piece picked by a jam
// or sugar throw is raised to kChosenDepth, and hasEmptyFloor() reads that as a mark.
int GameKernel::boxDepth(int col, int row) const {
    return boxes[col][row] ? boxes[col][row]->getLocalZOrder() : 0;
}

// ---- throwers

bool GameKernel::sprayPopcorn() {
    bool fired = ThrowRules::spray(*this);
    if (!fired) return false;
    // The longest flight in throwAt() is 0.7 s (0.2 s of scaling and a 0.5 s jump), so a throw
    // started together with this timer lands before the board is refilled.
    runAction(eng::Sequence::create({eng::Delay::create(1.0f), eng::Call::create([this] { fillBox(); })}));
    return true;
}

// Locks input and starts the obstacle's own action for its kind. The obstacle is not checked for
// null, so the cell must hold one.
void GameKernel::chargeThrower(int col, int row) {
    Obstacle* o = obstacles[col][row];
    canTouch = false;
    switch (o->kind) {
    case ThrowRules::Popcorn: o->doPopcorn(); break;
    case ThrowRules::Bottle:
        AudioUtils::playSound("music/fruit1.mp3");
        o->doBottle();
        break;
    case ThrowRules::SugarBottle:
        AudioUtils::playSound("music/fruit1.mp3");
        o->doSugarBottle();
        break;
    default: break;
    }
}

void GameKernel::throwAt(int col, int row, int toCol, int toRow) {
    Obstacle* o = obstacles[col][row];
    // The landing callbacks capture this reference, which keeps the target valid even if it leaves
    // the board during the flight.
    eng::RefPtr<BaseBox> target = boxes[toCol][toRow];
    if (!o || !target) return;
    eng::Vec2 from = getPoint(col, row), to = getPoint(toCol, toRow);

    // There are three outcomes. Popcorn and ordinary bottles replace the target with a new piece,
    // a jam bottle lays a floor under it, and what remains coats it with sugar.
    if (o->kind == ThrowRules::Popcorn || (o->kind == ThrowRules::Bottle && o->type != ThrowRules::kJamType)) {
        // A new piece takes the cell at once; the old one is only a picture until the landing.
        BaseBox* piece = o->kind == ThrowRules::Popcorn ? SugarBox::create(2, toCol, toRow)
                                                         : BaseBox::create(o->type, toCol, toRow);
        // Nothing has been changed yet, so a piece that cannot be created leaves the target in
        // place.
        if (!piece) return;
        piece->setAnchorPoint({0.5f, 0.5f});
        piece->setPosition(from);
        piece->setScale(0);
        boardClip->addChild(piece, ThrowRules::kThrownDepth);
        boxes[toCol][toRow] = piece;
        float height = o->kind == ThrowRules::Popcorn ? 150.f : 200.f;
        piece->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.2f, 0.8f),
             eng::Spawn::create({eng::JumpTo::create(0.5f, to, height, 1),
                                 eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.2f, 1.f)})}),
             eng::Call::create([piece, target] {
                 // This runs 0.7 s after the throw: the new piece drops to normal depth and the
                 // old picture finally goes.
                 piece->setLocalZOrder(BoardDepth::Piece);
                 target->removeFromParent();
                 piece->jump();
                 AudioUtils::playSound("music/luodi.mp3");
             })}));
        return;
    }

    // The ball and the sugar are children of the kernel, not of boardClip like the thrown pieces
    // above, so their positions have to be converted.
    eng::Vec2 screenFrom = getActualPoint(from), screenTo = getActualPoint(to);
    // Marks the target as taken while the throw is in the air. Both landings put it back to Piece
    // depth if it still has a parent.
    target->setLocalZOrder(ThrowRules::kChosenDepth);
    if (o->kind == ThrowRules::Bottle) {
        // jam
        auto* ball = eng::Sprite::create("box/ball.png");
        ball->setPosition(screenFrom);
        ball->setScale(0);
        addChild(ball, 8);
        ball->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.2f, 0.6f),
             eng::Call::create([this, screenFrom] {
                 burst(this, "lizi/guojiang.plist", screenFrom + eng::Vec2(0, 30), 20);
             }),
             eng::Spawn::create({eng::JumpTo::create(0.4f, screenTo, 200, 1),
                                 eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.f), eng::Delay::create(0.2f)})}),
             eng::Call::create([this, ball, target, toCol, toRow] {
                 // A target without a parent has left the board in the meantime, so its depth no
                 // longer matters. The jam is still laid, because it goes by cell and not by
                 // piece.
                 if (target->getParent()) target->setLocalZOrder(BoardDepth::Piece);
                 ball->removeFromParent();
                 // Checked at the landing and not at the throw, so a second ball arriving at the
                 // same cell does not add another floor over the first.
                 if (!floors[toCol][toRow]) {
                     Floor* jam = Floor::create(1, 1);
                     jam->setPosition(getPoint(toCol, toRow));
                     jam->setScale(0.3f);
                     boardClip->addChild(jam, BoardDepth::Floor);
                     floors[toCol][toRow] = jam;
                     jam->runAction(eng::ScaleTo::create(0.2f, 1.f));
                 }
                 AudioUtils::playSound("music/luodi.mp3");
             })}));
        return;
    }

    // sugar
    auto* sugar = eng::Sprite::create("box/fangtang1.png");
    sugar->setPosition(screenFrom);
    sugar->setScale(0);
    addChild(sugar, 8);
    auto* sparks = eng::ParticleSystem::create("lizi/shan_2.plist");
    sparks->setPosition(40, 40);
    // As a child of the sugar, the sparks travel with it and disappear when it removes itself.
    sugar->addChild(sparks, 20);
    sugar->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.2f, 0.6f),
         eng::Spawn::create({eng::JumpTo::create(0.5f, screenTo, 150, 1), eng::ScaleTo::create(0.2f, 1.f)}),
         eng::Call::create([this, target, screenTo] {
             // Only a piece still on the board is coated. The burst and the sound mark the landing
             // either way.
             if (target->getParent()) {
                 target->setLocalZOrder(BoardDepth::Piece);
                 target->setSugar();
                 target->jump();
             }
             burst(this, "lizi2/zuanshi.plist", screenTo, 20);
             AudioUtils::playSound("music/luodi.mp3");
         }),
         eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
}

// ---- gift boxes

bool GameKernel::checkGiftBox(int group) {
    // A part belongs to the group when its kind is 4 and its type equals the group number.
    auto part = [&](int c, int r) {
        Obstacle* o = obstacles[c][r];
        return o && o->kind == 4 && o->type == group;
    };
    // One part with a level of 1 or more keeps the whole group. This pass finishes before anything
    // is removed, so a group never goes piecemeal.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (part(c, r) && obstacles[c][r]->level >= 1) return false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!part(c, r)) continue;
            Obstacle* o = obstacles[c][r];
            // The cell is free at once, but the goal is credited 0.3 s later, after the delay and
            // the swell. By then the grid no longer holds the part, so its cell and group are
            // captured by value.
            obstacles[c][r] = nullptr;
            o->runAction(eng::Sequence::create({eng::Delay::create(0.1f), eng::ScaleTo::create(0.2f, 1.1f),
                                                eng::Call::create([this, c, r, group] {
                                                    setTarget(c, r, GoalCode::GiftBox + group, nullptr);
                                                }),
                                                eng::ScaleTo::create(0.2f, 0), eng::RemoveSelf::create()}));
        }
    }
    // This is also reached when the group has no parts on the board, so true does not prove that
    // something was removed.
    return true;
}

bool GameKernel::hasEmptyFloor() {
    // A cell counts if its piece is not being cleared, it has no floor and no throw is on its way.
    // Without the depth test, a cell whose jam is still in flight would count as empty, since its
    // floor is made only at the landing.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (boxes[c][r] && clearMarks[c][r] == ClearMark::Idle && !floors[c][r] && boxDepth(c, r) != ThrowRules::kChosenDepth)
                return true;
    return false;
}

// ---- cars

void GameKernel::doCar() {
    ThrowRules::CarResult res = ThrowRules::cars(*this);
    // A charged car with nothing to throw at goes on as if its throws had
    // landed; when another car threw, that landing gives input back.
    if (res.charged > 0 && res.thrown == 0) carLanded();
}

void GameKernel::chargeCar(int col, int row) {
    if (Obstacle* o = obstacles[col][row]) o->doCar();
}

// Puts a new box into the target cell and flies it there from the car. Only the box thrown with
// first set reports the landing, so a batch should set it once to have carLanded() run once.
void GameKernel::throwCarBox(int col, int row, int toCol, int toRow, bool first) {
    eng::RefPtr<BaseBox> target = boxes[toCol][toRow];
    BaseBox* box = BaseBox::create(10, toCol, toRow);
    if (!box || !target) return;
    canTouch = false;
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(getPoint(col, row) + eng::Vec2(0, 10));
    box->setScale(0);
    boardClip->addChild(box, ThrowRules::kThrownDepth);
    // The grid holds the new box from now on, while the old piece stays visible until the landing
    // 1.15 s later (0.45 + 0.2 + 0.5).
    boxes[toCol][toRow] = box;
    box->runAction(eng::Sequence::create(
        {eng::Delay::create(0.45f), eng::ScaleTo::create(0.2f, 0.3f),
         eng::Spawn::create({eng::JumpTo::create(0.5f, getPoint(toCol, toRow), 300, 1),
                             eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.f), eng::Delay::create(0.2f)})}),
         eng::Call::create([this, box, target, first] {
             box->setLocalZOrder(BoardDepth::Piece);
             target->removeFromParent();
             if (first) carLanded();
         })}));
    // The box's squash plays 0.7 s after the throw began, while it flies.
    box->runAction(eng::Sequence::create({eng::Delay::create(0.7f), eng::Call::create([box] { box->jump(); })}));
}

void GameKernel::carLanded() {
    if (gameOver) return;
    // Input returns only if the board passes validateBox(); otherwise exchangeBox() takes over
    // with the lock untouched here.
    if (validateBox()) canTouch = true;
    else exchangeBox();
}

// ---- large obstacles and eggs

void GameKernel::setBigObjCan() {
    // An obstacle that fills several cells is met several times, which is harmless because the
    // flag is simply set again.
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            if (auto* big = dynamic_cast<BigObstacle*>(obstacles[c][r]); big && big->kind == 5) big->canHit = true;
}

// Re-arms the large obstacles and removes those that have reached level 8. True tells the caller
// that a refill has been scheduled.
bool GameKernel::doBigObj() {
    bool finished = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto* big = dynamic_cast<BigObstacle*>(obstacles[c][r]);
            if (!big || big->kind != 5) continue;
            big->canHit = true;
            if (big->level < 8) continue;
            finished = true;
            // The goal is credited while the obstacle still stands in the grid and before its
            // shrinking starts.
            setTarget(c, r, GoalCode::BigObstacle, big);
            big->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 0), eng::RemoveSelf::create()}));
            // Only the finished obstacle's own cells: another large obstacle
            // may share the first digit of its number.
            for (int c2 = 0; c2 < kMaxCols; ++c2)
                for (int r2 = 0; r2 < kMaxRows; ++r2)
                    if (obstacles[c2][r2] == big) obstacles[c2][r2] = nullptr;
        }
    }
    // One refill serves all the finished obstacles, and 0.5 s outlasts their 0.2 s shrink.
    if (finished)
        runAction(eng::Sequence::create({eng::Delay::create(0.5f), eng::Call::create([this] { fillBox(); })}));
    return finished;
}

bool GameKernel::doNut() {
    // Inside this function the name hides the burst() helper above.
    bool burst = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            BaseBox* egg = boxes[c][r];
            // What qualifies is a piece of type 10 or more and kind 1 whose level has dropped to 0
            // or below.
            if (!egg || egg->type < 10 || egg->kind != 1 || egg->level > 0) continue;
            burst = true;
            AudioUtils::playSound("music/runout.mp3");
            // Both calls are made while the egg still occupies its cell; only then is the cell
            // emptied.
            buildSquare2(c, r);
            buildSquare2(c, r);
            boxes[c][r] = nullptr;
            egg->runAction(eng::Sequence::create(
                {eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.1f, 0), eng::RemoveSelf::create()}));
        }
    }
    // The eggs need 0.3 s to swell and vanish, so they are gone before the refill.
    if (burst)
        runAction(eng::Sequence::create({eng::Delay::create(0.5f), eng::Call::create([this] { fillBox(); })}));
    return burst;
}
