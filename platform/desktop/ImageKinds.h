#pragma once
#include "engine/Geometry.h"
#include <optional>
#include <string>

namespace desktop {

// What a picture the game names but does not ship shows, read from its name
// alone, so that the stand-in can draw a gem as a gem and a button as a
// button. The game's own code knows nothing of this table.
enum class Kind {
    Unknown,  // a box with the picture's short name
    // the board
    Gem, SugaredGem, SwapShadow, Jam, Crate, Beam, Bomb, ColourBomb,
    Floor, SugarFloor, Cage, Bubble, BubbleMaker, Obstacle, ObstacleJoin, GiftOpen,
    Bottle, SugarBottle, SugarBox, SugarCube, Popcorn, PopcornMachine, Egg, Crack, Jelly, Coin, Carrot, Milk,
    MilkBall, Ball, BigObstacle, Car, Portal, Cell, Hollow, Conveyor, Task, DoubleTile, Dye,
    // screens
    Background, Scenery, Panel, Plate, Bar, Button, CloseButton, IconButton, LevelNode, Goods, Star, Check,
    Glow, White, Spark, Word, Hand, Avatar, Disc, Shade, Wheel, Pointer, Ship, Card, ShopRow,
};

struct ImageKind {
    Kind kind = Kind::Unknown;
    int colour = 0;   // gem colour 1..8 (0: none), or the number the kind is told apart by
    int level = -1;   // the level, charge or stage the picture shows; -1: none
    int variant = 0;  // a kind's second look (a column beam, a pressed or locked button...)
    std::string text; // the words a button, a banner or an icon shows
};

// The kind of a picture by its name ("box/box3.png" is the gem of colour 3).
// `size` is its size in design points when known: a background fills the
// screen, a picture of the same name-family that does not is a panel.
ImageKind classifyImage(const std::string& name, std::optional<eng::Size> size = std::nullopt);

// "Gem", "Floor", ... for tests and logs.
const char* kindName(Kind kind);

} // namespace desktop
