// The level file: the map, its properties, its objects and the start fill,
// and the loaders that lay the level's decorations after the display is built.
#include "board/FillRules.h"
#include "engine/Format.h"
#include "board/GameKernel.h"
#include "board/LevelObject.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "core/Screens.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/ClippingNode.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/TileMap.h"
#include "meta/LevelScene.h"
#include <algorithm>
#include <cmath>

namespace {
using eng::format;
} // namespace

// An explicit levelFile wins over the level number; with levelFile empty, level 12 gives
// "map/map12.tmx".
std::string GameKernel::levelFileName() const {
    return levelFile.empty() ? format("map/map%d.tmx", level) : levelFile;
}

// A normal level takes its number from LevelScene and loads its own map. For other kinds the
// level, tileMap, rows and cols stay as they were, and the properties are read just when a tileMap
// is already there.
void GameKernel::initData() {
    if (Screens::levelKind == Screens::kNormalLevel) {
        level = LevelScene::curLevel;
        std::string file = levelFileName();
        tileMap = eng::TileMap::create(file);
        if (!tileMap) {
            eng::log("board: the level map %s could not be read", file.c_str());
            // Leaves before rows, cols and the level properties are touched, so they keep their
            // earlier values when the map fails to load.
            return;
        }
        tileMap->setAnchorPoint({0.5f, 0.5f});
        tileMap->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 150);
        boardLayer->addChild(tileMap, BoardLayerZ::Map);
        // The map is two cells larger than the playing board in both directions: an 11 by 11 map
        // gives 9 rows and 9 columns.
        rows = int(tileMap->getMapSize().height) - 2;
        cols = int(tileMap->getMapSize().width) - 2;
    }
    if (tileMap) readLevelProperties();
}

// Turns the map's properties into level settings. For the mode and the moves, 0 counts as "not
// given" and is replaced by a default, so a map cannot ask for 0 moves: it gets 20. Empty
// condition, star and show strings are likewise replaced before they are parsed.
void GameKernel::readLevelProperties() {
    mode = tileMap->getPropertyInt("mode");
    if (mode == 0) mode = 1;
    moves = tileMap->getPropertyInt("move");
    if (moves == 0) moves = 20;

    std::string condition = tileMap->getPropertyString("condition");
    if (condition.empty()) condition = "11:50";
    // Cleared before parsing, so that a level with fewer targets does not keep entries from the
    // one before.
    for (auto& t : targets) t = {};
    targetCount = MyUtils::getTarget(condition, targets);

    sugarChance = tileMap->getPropertyInt("sugar");
    eggChance = tileMap->getPropertyInt("egg");
    coinChance = tileMap->getPropertyInt("coin");

    std::string star = tileMap->getPropertyString("star");
    if (star.empty()) star = "1000:2000:3000";
    int stars[3] = {};
    MyUtils::getStar(star, stars);
    for (int i = 0; i < 3; ++i) starScores[i] = float(stars[i]);

    hasGrow = tileMap->getPropertyInt("grow") == 1;

    std::string show = tileMap->getPropertyString("show");
    if (show.empty()) show = "15:0:15:15:15:0:15:0:0:0";
    // A level's weights are the values it lists; none is left over from the last level.
    std::fill(std::begin(ProbType), std::end(ProbType), 0);
    MyUtils::getShow(show, ProbType);

    pkMode = false;
    PropSystem* stock = PropSystem::getInstance();
    int counts[3] = {stock->tool1, stock->tool2, stock->tool3};
    for (int i = 0; i < 3; ++i) {
        bool unlocked = eng::Store::instance().getBool(format("grade_tool_%d", i), false);
        // -1 stands for a tool that is still locked, which keeps it apart from 0, an unlocked tool
        // with no stock.
        toolCounts[i] = unlocked ? counts[i] : -1;
    }
}

// ---- objects

template <class T>
void GameKernel::putInCell(T* (&grid)[kMaxCols][kMaxRows], int col, int row, T* node, int z) {
    T* old = grid[col][row];
    // Written before the scan below; otherwise the scan would find the old node in this very cell
    // and it would never be removed.
    grid[col][row] = node;
    if (old && old != node) {
        bool elsewhere = false;
        for (int c = 0; c < kMaxCols && !elsewhere; ++c)
            for (int r = 0; r < kMaxRows && !elsewhere; ++r) elsewhere = grid[c][r] == old;
        // A later object of the level file replaces an earlier one in the same cell.
        if (!elsewhere) old->removeFromParent();
    }
    if (!node || node->getParent()) return;
    node->setPosition(getPoint(col, row));
    boardClip->addChild(node, z);
}

// Unlike putInCell, a null box leaves the cell as it is, so a failed create does not wipe out the
// piece already there.
void GameKernel::putPiece(BaseBox* box, int col, int row) {
    if (!box) return;
    box->setAnchorPoint({0.5f, 0.5f});
    putInCell(boxes, col, row, box, BoardDepth::Piece);
}

// Needs a loaded tileMap, which it uses without a test. The order matters: objects first, then the
// large obstacles, whose groups are complete only after the last object, and the start fill at the
// end, when the level's own pieces and obstacles are in place.
void GameKernel::initMap() {
    if (const eng::TileObjectGroup* group = tileMap->getObjectGroup("obj")) {
        for (const eng::TileMapObject& o : group->objects) {
            // The column is shifted by one and the row is not: x from kCellSize up to just under 2
            // * kCellSize is column 0, while y from 0 up to just under kCellSize is row 0.
            int col = int(std::floor(o.x)) / kCellSize - 1;
            int row = int(std::floor(o.y)) / kCellSize;
            if (!onBoard(col, row)) {
                eng::log("board: object \"%s\" at (%g, %g) is off the board (cell %d, %d); skipped",
                         o.name.c_str(), o.x, o.y, col, row);
                continue;
            }
            applyLevelObject(o.name, col, row);
        }
    }
    initBigObs();
    int stuck = FillRules::startFill(*this);
    if (stuck > 0)
        eng::log("board: %d cells of the start fill kept a matching piece (too few colours to avoid it)", stuck);
}

// Parses one object name and applies it to its cell. Some rules build a node at once; others just
// record a value for initBigObs, initMoveBoard, initOrange, initTpHole or initSugarBg to use
// later. A name with a parse problem is logged and changes nothing.
void GameKernel::applyLevelObject(const std::string& name, int col, int row) {
    using Rule = LevelObject::Rule;
    LevelObject o = LevelObject::parse(name);
    if (!o.problem.empty()) {
        eng::log("board: object \"%s\" at cell (%d, %d) skipped: %s", name.c_str(), col, row, o.problem.c_str());
        return;
    }
    // Resets the clear mark as well, so a piece listed after an Empty object in the same cell
    // undoes that object's SetUp mark.
    auto piece = [&](BaseBox* box) {
        if (!box) return;
        putPiece(box, col, row);
        clearMarks[col][row] = ClearMark::Idle;
    };
    switch (o.rule) {
    case Rule::Ignored: break;
    case Rule::Empty:
        clearMarks[col][row] = ClearMark::SetUp;
        // The null removes a piece that an earlier object put here. The cast is needed because the
        // template cannot deduce T from a bare nullptr.
        putInCell(boxes, col, row, (BaseBox*)nullptr, BoardDepth::Piece);
        break;
    // The number's range selects the piece: negative is a hole value, 0 to 9 is passed to create
    // as it is, and 10 is a box 10 with special 4. From 11 to 89 the digits split, so 34 is box 3
    // with special 4. 107 is box 10 at level 7.
    case Rule::Number: {
        int n = o.a;
        if (n < 0) {
            holes[col][row] = n;
        } else if (n <= 9) {
            piece(BaseBox::create(n, col, row));
        } else if (n == 10) {
            BaseBox* b = BaseBox::create(10, col, row);
            if (b) b->setSpecial(4);
            piece(b);
        } else if (n <= 89) {
            BaseBox* b = BaseBox::create(n / 10, col, row);
            if (b) b->setSpecial(n % 10);
            piece(b);
        } else {  // 100 to 109: a levelled box
            BaseBox* b = BaseBox::create(10, col, row);
            if (b) {
                b->level = n % 10;
                b->setLevel();
            }
            piece(b);
        }
        break;
    }
    case Rule::Floor: putInCell(floors, col, row, Floor::create(o.a, o.b), BoardDepth::Floor); break;
    case Rule::Obstacle: putInCell(obstacles, col, row, Obstacle::create(o.a, o.b), BoardDepth::Obstacle); break;
    case Rule::Cage: putInCell(cages, col, row, Cage::create(o.a, o.b), BoardDepth::Cage); break;
    // Path and step numbers start at 1 in the level file and at 0 in the arrays. Path 2, step 3 at
    // cell (4, 5) sets movePaths[1][2] to (4, 5). Length and count are kept as maxima, so the
    // steps may be listed in any order.
    case Rule::Move:
        moveSteps[col][row] = o.b;
        movePaths[o.a - 1][o.b - 1] = eng::Vec2(float(col), float(row));
        movePathLength[o.a - 1] = std::max(movePathLength[o.a - 1], o.b);
        movePathCount = std::max(movePathCount, o.a);
        break;
    case Rule::Task:
        orangeImages[col][row] = o.a;
        orangeGroups[col][row] = o.b;
        break;
    case Rule::Pk: {
        bool ai = o.a == 2;
        auto* tile = eng::Sprite::create(ai ? "box/bgfen.png" : "box/bgdi.png");
        tile->setName(ai ? "pk1" : "pk2");
        if (ai) ++pkAiTiles;
        else ++pkPlayerTiles;
        putInCell(pkBgs, col, row, tile, 2);
        addPkSparkle(tile);
        break;
    }
    case Rule::Grade: gradeMasks[col][row][o.a] = o.b; break;
    // The two ends are stored in opposite directions: tpHoleIn gives the number for a cell,
    // tpHoleOut the cell for a number. A second TpDown object with the same number therefore
    // replaces the first.
    case Rule::TpUp: tpHoleIn[col][row] = o.a; break;
    case Rule::TpDown: tpHoleOut[o.a] = eng::Vec2(float(col), float(row)); break;
    case Rule::BigObj: bigObsGroups[col][row] = o.a; break;
    case Rule::Luobo: putInCell(obstacles, col, row, Obstacle::create(o.a, o.b, 1), BoardDepth::Obstacle); break;
    case Rule::SugarBg: sugarBgs[col][row] = true; break;
    case Rule::Paopao: putInCell(paopaos, col, row, PaoPao::create(o.a, o.b), BoardDepth::Bubble); break;
    case Rule::Ranse: ranseColors[col][row] = o.a; break;
    case Rule::SugarBox: piece(SugarBox::create(1, col, row)); break;
    case Rule::Popcorn: putInCell(obstacles, col, row, Obstacle::create(1, o.a, 2), BoardDepth::Obstacle); break;
    case Rule::SugarBottle: putInCell(obstacles, col, row, Obstacle::create(1, 1, 6), BoardDepth::Obstacle); break;
    case Rule::Bottle: putInCell(obstacles, col, row, Obstacle::create(o.a, 1, 3), BoardDepth::Obstacle); break;
    case Rule::GiftBox: putInCell(obstacles, col, row, Obstacle::create(o.a, o.b, 4), BoardDepth::Obstacle); break;
    case Rule::PpBg: addBubbleGenerator(col, row); break;
    case Rule::Only: onlyKinds[col][row] = o.a; break;
    case Rule::Nut:
    case Rule::Jelly: {
        NutBox* b = NutBox::create(o.rule == Rule::Nut ? 1 : 2, col, row);
        if (b) {
            // The level goes in before setLevel, which takes no argument.
            b->level = o.a;
            b->setLevel();
        }
        piece(b);
        break;
    }
    case Rule::Milk: putInCell(obstacles, col, row, Obstacle::create(2, 1, 1), BoardDepth::Obstacle); break;
    case Rule::DoubleBg:
        doubleBgs[col][row] = 1;
        initDoubleBg(col, row);
        break;
    case Rule::Car: putInCell(obstacles, col, row, Obstacle::create(1, 0, 7), BoardDepth::Obstacle); break;
    case Rule::Coin: putPiece(NutBox::create(4, col, row), col, row); break;
    case Rule::First: dropQueues[col][row] = o.text; break;
    }
}

// Builds one obstacle per group number and lets all cells of the group point to it. The first cell
// met creates it under the name "big_obs_" plus the number; later cells find it by that name among
// boardClip's children, so the name and the parent must be set before the scan moves on.
void GameKernel::initBigObs() {
    int sizes[100] = {};
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r)
            if (bigObsGroups[c][r] > 0 && bigObsGroups[c][r] < 100) ++sizes[bigObsGroups[c][r]];
    for (int c = 0; c < kMaxCols; ++c) {
        for (int r = 0; r < kMaxRows; ++r) {
            int nn = bigObsGroups[c][r];
            if (nn <= 0) continue;
            std::string name = format("big_obs_%d", nn);
            if (auto* existing = dynamic_cast<Obstacle*>(boardClip->getChildByName(name))) {
                putInCell(obstacles, c, r, existing, BoardDepth::Obstacle);
                continue;
            }
            if (nn < 100 && sizes[nn] != 4)
                eng::log("board: large obstacle %d covers %d cells instead of 4", nn, sizes[nn]);
            // The group number also carries the obstacle's values: group 23 is created with 2 and
            // 3.
            BigObstacle* big = BigObstacle::create(nn / 10, nn % 10, 5);
            if (!big) continue;
            big->setName(name);
            // The cast makes both arguments agree on T as Obstacle; with a BigObstacle pointer the
            // template deduction would fail.
            putInCell(obstacles, c, r, static_cast<Obstacle*>(big), BoardDepth::Obstacle);
            eng::Vec2 sum;
            for (int c2 = 0; c2 < kMaxCols; ++c2)
                for (int r2 = 0; r2 < kMaxRows; ++r2)
                    if (bigObsGroups[c2][r2] == nn) sum += getPoint(c2, r2);
            // A quarter of the sum of four cell points is the middle of the block. This replaces
            // the position of the single cell that putInCell has just set.
            big->setPosition(sum * 0.25f);
        }
    }
}

BaseBox* GameKernel::newRandomBox(int col, int row) { return BaseBox::createRandomBox(col, row); }

// Shows a box that is already stored in the grid. The cell must hold a box, since it is used
// without a null test.
void GameKernel::placeNewBox(int col, int row) {
    BaseBox* box = boxes[col][row];
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(getPoint(col, row));
    boardClip->addChild(box, BoardDepth::Piece);
}

// ---- the loaders after the display

void GameKernel::initMoveBoard() {
    for (int p = 0; p < movePathCount; ++p) {
        for (int s = 1; s <= movePathLength[p]; ++s) {
            int c = int(movePaths[p][s - 1].x), r = int(movePaths[p][s - 1].y);
            // Steps off the board or on a hole get no tile, and hasConveyor is set only once a
            // tile is really laid.
            if (!onBoard(c, r) || holes[c][r] != 0) continue;
            auto* tile = eng::Sprite::create("box/move_bg.png");
            tile->setPosition(getPoint(c, r));
            // The path in the name counts from 0 and the step from 1, so the first tile of the
            // first path is "move_0_1".
            boardClip->addChild(tile, BoardDepth::Tile, format("move_%d_%d", p, s));
            hasConveyor = true;
        }
    }
}

void GameKernel::initOrange() {
    orangeCount = 0;
    // orangeCount is the highest group number found, not the number of different groups.
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r) orangeCount = std::max(orangeCount, orangeGroups[c][r]);
    for (int g = 1; g <= orangeCount; ++g) {
        int picture = 0;
        bool found = false;
        eng::Vec2 sum;
        int cells = 0;
        for (int r = 0; r < kMaxRows; ++r) {
            for (int c = 0; c < kMaxCols; ++c) {
                if (orangeGroups[c][r] != g) continue;
                // The first cell met, going row by row, decides the group's picture. A separate
                // flag is used because 0 can be a picture number too.
                if (!found) picture = orangeImages[c][r];
                found = true;
                sum += getPoint(c, r);
                ++cells;
            }
        }
        auto* marker = eng::Sprite::create(format("box/task_%d.png", picture));
        // The marker sits at the average of its cells, so two neighbours put it halfway between
        // them. The test avoids a division by zero for a group number that no cell uses.
        marker->setPosition(cells ? sum / float(cells) : eng::Vec2());
        marker->setOpacity(0);
        boardLayer->addChild(marker, BoardLayerZ::Overlay, format("orange_%d", g));
        marker->runAction(eng::Sequence::create({eng::Delay::create(2.f), eng::FadeIn::create(0.3f)}));
    }
}

// Gives null when the cache has no data under that name, so callers must test the result.
eng::SkeletonNode* GameKernel::skeletonFromCache(const std::string& name) {
    eng::SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData(name);
    return data ? eng::SkeletonNode::create(data) : nullptr;
}

void GameKernel::initTpHole() {
    auto addPortal = [&](const eng::Vec2& pos, float rotation) {
        eng::SkeletonNode* portal = skeletonFromCache("shikong");
        if (!portal) return;
        portal->setAnimation(0, "animation", true);
        portal->setPosition(pos);
        portal->setRotation(rotation);
        portal->setOpacity(0);
        boardLayer->addChild(portal);
        portal->runAction(eng::Sequence::create({eng::Delay::create(2.f), eng::FadeIn::create(0.3f)}));
    };
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r)
            if (tpHoleIn[c][r] > 0) addPortal(getPoint(c, r + 1) + eng::Vec2(0, -26), 0);
    for (const eng::Vec2& source : tpHoleOut)
        if (source != eng::Vec2(-1, -1))
            addPortal(getPoint(int(source.x), int(source.y) - 1) + eng::Vec2(0, 25), 180);
}

// Draws the pieces that join neighbouring obstacles of kind 0, type 6. Joins already in
// obstacleBorders are skipped, so a repeated call adds just the missing ones; it does not take
// down old ones.
void GameKernel::obstacleUi() {
    auto spreading = [&](int c, int r) {
        if (!onBoard(c, r)) return false;
        Obstacle* o = obstacles[c][r];
        return o && o->kind == 0 && o->type == 6;
    };
    static const char* const images[3] = {"box/obstacle_61_0.png", "box/obstacle_61_1.png",
                                          "box/obstacle_61_2.png"};
    static const eng::Vec2 offsets[3] = {{0, 43}, {42, 0}, {42, 43}};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!spreading(c, r)) continue;
            // A cell looks only towards the higher row and column, so no join is drawn twice. The
            // third join fills the middle where four cells meet. A lone 2 by 2 block gets five
            // sprites: three from its lowest cell and one each from two others.
            bool wanted[3] = {spreading(c, r + 1), spreading(c + 1, r),
                              spreading(c + 1, r) && spreading(c, r + 1) && spreading(c + 1, r + 1)};
            for (int j = 0; j < 3; ++j) {
                if (!wanted[j] || obstacleBorders[c][r][j]) continue;
                auto* join = eng::Sprite::create(images[j]);
                join->setPosition(getPoint(c, r) + offsets[j]);
                boardClip->addChild(join, BoardDepth::Obstacle);
                obstacleBorders[c][r][j] = join;
            }
        }
    }
}

void GameKernel::initSugarBg() {
    for (int c = 0; c < kMaxCols; ++c) {
        for (int r = 0; r < kMaxRows; ++r) {
            if (sugarBgs[c][r]) {
                auto* bg = eng::Sprite::create("box/sugar_bg.png");
                bg->setPosition(getPoint(c, r));
                boardClip->addChild(bg, BoardDepth::Tile);
            }
            if (ranseColors[c][r] > 0) {
                addDyeCell(c, r);
                hasRanse = true;
            }
        }
    }
    // Runs after the loops, when the whole board's sugar and dye cells are laid.
    doSugarBg();
}

void GameKernel::initDoubleBg(int col, int row) {
    auto* bg = eng::Sprite::create("box/double_bg.png");
    bg->setPosition(getPoint(col, row));
    boardClip->addChild(bg, BoardDepth::Tile);
    // A second sprite of the same picture serves as the stencil. At 0.89 scale it keeps the
    // turning picture inside the edge of the background, and the alpha threshold leaves out its
    // mostly transparent pixels.
    auto* shape = eng::Sprite::create("box/double_bg.png");
    shape->setScale(0.89f);
    auto* clip = eng::ClippingNode::create(shape);
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(false);
    clip->setPosition(44, 44);
    bg->addChild(clip);
    auto* turning = eng::Sprite::create("box/double_zhuan.png");
    clip->addChild(turning, 3);
    // The turning sprite is kept, not the background, so that it can be reached later without
    // walking through the clip.
    doubleBgSprites[col][row] = turning;
}

void GameKernel::addPkSparkle(eng::Sprite* tile) {
    auto* sparkle = eng::ParticleSystem::create("lizi/pk_bgxinxin.plist");
    sparkle->setPosition(39, 39);
    // As a child of the tile, the sparkle leaves the display with it when putInCell replaces the
    // tile.
    tile->addChild(sparkle);
}
void GameKernel::addBubbleGenerator(int col, int row) {
    ppBgCounters[col][row] = 1;
    std::string name = format("pp_bg_%d_%d", col, row);
    // A second object for the same cell resets the counter above but adds no second generator.
    if (boardClip->getChildByName(name)) return;
    if (eng::SkeletonNode* generator = skeletonFromCache("paopaodiban")) {
        generator->setPosition(getPoint(col, row));
        boardClip->addChild(generator, BoardDepth::Generator, name);
    }
}
// Needs a colour above 0, which initSugarBg checks first; 0 would read before the start of the
// table. Colours 1 to 8 use entries 0 to 7, so colour 3 takes the third name. Colour 9 still gets
// the hollow, without a dye.
void GameKernel::addDyeCell(int col, int row) {
    static const char* const armatures[] = {"guojiangcaohuangse", "guojiangcaochengse", "guojiangcaohongse",
                                            "guojiangcaolanse",   "guojiangcaolvse",    "guojiangcaozise",
                                            "guojiangcaoqianlanse", "guojiangcaofense"};
    int colour = ranseColors[col][row];
    const char* name = colour <= 8 ? armatures[colour - 1]
                       : colour == 10 ? "guojiangcaodaocao"
                       : colour >= 11 ? "guojiangcaoniunai"
                                      : nullptr;  // colour 9 has no dye armature
    if (name) {
        auto* dye = eng::Armature::create(name);
        dye->setPosition(getPoint(col, row));
        dye->setScale(0.9f);
        boardClip->addChild(dye, BoardDepth::Tile);
        // A random start from 0 to 0.7 seconds keeps the dye cells from all moving in step.
        float delay = float(eng::rand() % 8) * 0.1f;
        dye->runAction(eng::Sequence::create(
            {eng::Delay::create(delay),
             eng::Call::create([dye] { dye->playByIndex(0, eng::Armature::Loop::Forever); })}));
    }
    auto* hollow = eng::Sprite::create("box/aocao.png");
    hollow->setPosition(getPoint(col, row));
    boardClip->addChild(hollow, BoardDepth::DyeHollow);
}
