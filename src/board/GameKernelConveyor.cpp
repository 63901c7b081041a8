// Conveyor paths that move their cells' contents one step after a move, and
// task groups that reveal their picture when their last floor is gone. The
// conveyor's plan is ConveyorRules'.
#include "board/ConveyorRules.h"
#include "board/GameKernel.h"
#include "core/AudioUtils.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Sprite.h"
#include "engine/Format.h"

// ---- conveyors

eng::FiniteTimeAction* GameKernel::conveyorMotion(bool slide, const eng::Vec2& to) {
    // Both forms finish within the 0.5 s that moveBoard waits before filling the board: a slide
    // takes 0.3 s, the shrink, jump and regrowth 0.4 s. The second form ends at scale 1 whatever
    // scale the node had before.
    if (slide) return eng::MoveTo::create(0.3f, to);
    return eng::Sequence::create({eng::ScaleTo::create(0.2f, 0), eng::Place::create(to), eng::ScaleTo::create(0.2f, 1)});
}

// Collects the nodes by reading the cell's slots, so it has to be called before ConveyorRules
// moves or lifts the contents; afterwards the slots would describe another state of the board.
std::vector<eng::Node*> GameKernel::cellNodes(int col, int row) {
    std::vector<eng::Node*> nodes;
    for (eng::Node* n : {static_cast<eng::Node*>(boxes[col][row]), static_cast<eng::Node*>(floors[col][row]),
                         static_cast<eng::Node*>(cages[col][row]), static_cast<eng::Node*>(paopaos[col][row]),
                         static_cast<eng::Node*>(obstacles[col][row]), static_cast<eng::Node*>(pkBgs[col][row])})
        if (n) nodes.push_back(n);
    // A generator has no pointer slot of its own. A counter of 0 or more marks its cell, and the
    // node is found by the name that carries its column and row.
    if (ppBgCounters[col][row] >= 0)
        if (eng::Node* generator = boardClip->getChildByName(eng::format("pp_bg_%d_%d", col, row)))
            nodes.push_back(generator);
    return nodes;
}

// Moves only the pictures; the slots are changed separately by ConveyorRules. The from-cell serves
// solely to recognise the generator, whose name must follow it to the new cell or the next
// cellNodes call would miss it.
void GameKernel::carryNodes(const std::vector<eng::Node*>& nodes, int fromCol, int fromRow, int toCol, int toRow,
                            bool slide) {
    std::string generator = eng::format("pp_bg_%d_%d", fromCol, fromRow);
    for (eng::Node* n : nodes) {
        n->runAction(conveyorMotion(slide, getPoint(toCol, toRow)));
        if (n->getName() == generator) n->setName(eng::format("pp_bg_%d_%d", toCol, toRow));
    }
}

// Moves one step's contents and its belt tile to another step of the same path, both as data and
// on screen. It overwrites the target, so the caller must have emptied or already moved what was
// there.
void GameKernel::replaceBoard(int path, int fromStep, int toStep) {
    // The cells' holes values stay as they are: a conveyor never makes a cell
    // playable (moveBoard plans only playable steps).
    auto [fc, fr] = ConveyorRules::cellOf(*this, path, fromStep);
    auto [tc, tr] = ConveyorRules::cellOf(*this, path, toStep);
    if (!onBoard(fc, fr) || !onBoard(tc, tr)) return;
    // Neighbouring cells are joined by a slide; where the path jumps, the nodes shrink and
    // reappear instead of flying across the board.
    bool slide = ConveyorRules::touching(fc, fr, tc, tr);
    // Taken before the move below, while the slots of the old cell still hold these nodes.
    std::vector<eng::Node*> nodes = cellNodes(fc, fr);
    // Tile names count steps from 1 while the code counts from 0: step 2 of path 0 is "move_0_3",
    // and on reaching step 3 it becomes "move_0_4".
    if (eng::Node* tile = boardClip->getChildByName(eng::format("move_%d_%d", path, fromStep + 1))) {
        tile->runAction(conveyorMotion(slide, getPoint(tc, tr)));
        tile->setName(eng::format("move_%d_%d", path, toStep + 1));
    }
    ConveyorRules::move(*this, fc, fr, tc, tr);
    carryNodes(nodes, fc, fr, tc, tr, slide);
}

// Runs every path one step and then carries on with fillBox. With steps 0, 1 and 2 playable, the
// contents of 2 are lifted, 1 goes to 2, 0 goes to 1, and the lifted contents land on 0.
void GameKernel::moveBoard() {
    for (int p = 0; p < ConveyorRules::pathCount(*this); ++p) {
        std::vector<ConveyorRules::Step> plan = ConveyorRules::plan(*this, p);
        if (plan.empty()) continue;
        // The last playable step is lifted first, so the shift from the end
        // backwards never overwrites anything; its contents come round to the first.
        const ConveyorRules::Step& wrap = plan.back();
        // Tile and nodes must be looked up before the loop, because replaceBoard gives this tile's
        // name to the tile that moves in and refills the cell's slots.
        eng::Node* tile = boardClip->getChildByName(eng::format("move_%d_%d", p, wrap.fromStep + 1));
        std::vector<eng::Node*> nodes = cellNodes(wrap.fromCol, wrap.fromRow);
        auto lifted = ConveyorRules::lift(*this, wrap.fromCol, wrap.fromRow);
        for (size_t i = 0; i + 1 < plan.size(); ++i) replaceBoard(p, plan[i].fromStep, plan[i].toStep);
        ConveyorRules::put(*this, wrap.toCol, wrap.toRow, lifted);
        if (tile) {
            tile->runAction(conveyorMotion(wrap.slide, getPoint(wrap.toCol, wrap.toRow)));
            tile->setName(eng::format("move_%d_%d", p, wrap.toStep + 1));
        }
        carryNodes(nodes, wrap.fromCol, wrap.fromRow, wrap.toCol, wrap.toRow, wrap.slide);
    }
    // Scheduled once for all paths, and also when no path had a plan, so the fill that follows a
    // move does not depend on a conveyor being present.
    runAction(eng::Sequence::create({eng::Delay::create(0.5f), eng::Call::create([this] { fillBox(); })}));
}

// Offset from one step to the next in points: path entries (2,3) and (3,3) give (kCellSize, 0).
// The last storable step has no successor, so it yields a zero vector, as do indexes out of range.
eng::Vec2 GameKernel::getMoveVec(int path, int step) {
    if (path < 0 || path >= ConveyorRules::kMaxPaths || step < 0 || step + 1 >= ConveyorRules::kMaxSteps) return {};
    eng::Vec2 d = movePaths[path][step + 1] - movePaths[path][step];
    return {d.x * kCellSize, d.y * kCellSize};
}

// ---- task groups

int GameKernel::orangeIndex(int group) {
    // The group is the number stored in the cells, which starts at 1. The first matching cell, row
    // by row from row 0, supplies the picture; 0 means that no cell belongs to the group.
    for (int r = 0; r < kMaxRows; ++r)
        for (int c = 0; c < kMaxCols; ++c)
            if (orangeGroups[c][r] == group) return orangeImages[c][r];
    return 0;
}

// Averages the cell centres of the group, numbered as stored in the cells. An unknown group gives
// the zero point instead of a division by zero.
eng::Vec2 GameKernel::getOrangePoint(int group) {
    eng::Vec2 sum;
    int n = 0;
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r)
            if (orangeGroups[c][r] == group) {
                sum += getPoint(c, r);
                ++n;
            }
    return n ? sum / float(n) : eng::Vec2();
}

void GameKernel::doOrange() {
    for (int g = 0; g < orangeCount; ++g) checkOrange(g);
}

// Takes the group counted from 0, unlike the two lookups above. The check itself runs 0.1 s later
// and reads the floors as they are at that moment.
void GameKernel::checkOrange(int group) {
    if (group < 0 || group >= 20) return;
    runAction(eng::Sequence::create({eng::Delay::create(0.1f), eng::Call::create([this, group] {
        int id = group + 1;
        // The flag is expected to be true on entry. One remaining floor in the group turns it
        // false, and the branch below then restores it for the next check.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (orangeGroups[c][r] == id && floors[c][r]) orangeOpen[group] = false;
        if (!orangeOpen[group]) {
            orangeOpen[group] = true;
            return;
        }
        // The marker doubles as the record that the group is unfinished: it is removed at the end
        // of the reveal, so a later check of the same group stops here.
        eng::Node* marker = boardLayer->getChildByName(eng::format("orange_%d", id));
        if (!marker) return;  // completed before
        AudioUtils::playSound("music/task_1.mp3");
        int picture = orangeIndex(id);
        // An odd picture number is shown as the next even one, so 21 reveals task_22.png and 22
        // stays. The goal code uses the unrounded number divided by 10, here Task + 2.
        int reveal = picture % 2 == 1 ? picture + 1 : picture;
        eng::Vec2 at = marker->getPosition();
        auto* image = eng::Sprite::create(eng::format("box/task_%d.png", reveal));
        image->setPosition(getActualPoint(at));
        image->setOpacity(0);
        addChild(image, 100);
        // The turns of -25, 35 and -10 degrees add up to 0, so the picture ends upright after 0.9
        // s. That is just before a goal flight starts, which setTarget delays by 1 s for task
        // pictures.
        image->runAction(eng::Sequence::create({eng::FadeIn::create(0.3f), eng::RotateBy::create(0.2f, -25),
                                                eng::RotateBy::create(0.2f, 35), eng::RotateBy::create(0.2f, -10)}));
        if (auto* shine = eng::Armature::create("jiangpingzhanshi02")) {
            shine->playByIndex(0, eng::Armature::Loop::Forever);
            shine->setScale(0.2f);
            shine->setOpacity(180);
            shine->setPosition(at);
            boardLayer->addChild(shine, 80);
            shine->runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 0.85f), eng::Delay::create(0.7f),
                                                    eng::FadeOut::create(0.1f), eng::RemoveSelf::create()}));
        }
        // A picture no goal takes fades away after its show.
        if (!setTarget(0, 0, GoalCode::Task + picture / 10, image))
            image->runAction(eng::Sequence::create({eng::Delay::create(0.9f), eng::FadeOut::create(0.2f),
                                                    eng::RemoveSelf::create()}));
        // Done last, since its position was needed above and its absence marks the group as
        // completed.
        marker->removeFromParent();
    })}));
}
