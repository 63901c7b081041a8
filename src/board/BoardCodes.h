#pragma once
// The board's named codes, one place for the numbers that the board's rules,
// its controller and the level flow share: clear and blocker marks, depths,
// goal codes and swipe directions. The values are the level format's and the
// board's own and never change.

// A cell's clear mark (clearMarks), written by match detection and the
// specials, read by the clear pass.
struct ClearMark {
    enum : int {
        SetUp = 0,        // only while a level is being set up
        Idle = 1,         // nothing happens to the cell
        Clear = 3,        // clear the piece; a special with this mark goes off
        ClearStrike = 4,  // clear it and launch a square strike
        ColumnBeam = 5,   // the piece becomes a column beam
        RowBeam = 6,      // ... a row beam
        Bomb = 7,         // ... a bomb
        ColourBomb = 8,   // ... a colour bomb
    };
};

// A cell's blocker mark (blockerMarks).
struct BlockerMark {
    enum : int {
        Idle = 1,
        Hit = 3,  // the cell's obstacle, bubble or type-10 piece takes one hit
    };
};

// Depths inside the board clip. A depth above a kind's own also reserves the
// piece: board effects skip pieces that stand raised.
struct BoardDepth {
    enum : int {
        DyeHollow = 1,
        Tile = 2,       // conveyor tiles, sugar floors, double-count tiles, dye armatures, ownership tiles
        Generator = 3,  // bubble generators
        Floor = 4,
        Piece = 5,
        Cage = 6,
        Chosen = 6,     // a piece chosen by a bottle, an egg strike or a booster, until the effect lands
        Obstacle = 7,   // obstacles and their joins
        Bubble = 8,
        Thrown = 8,     // a piece just thrown onto the board, until it lands
        Lifted = 10,    // a touched, swapping or shuffled piece
    };
};

// Depths of the board container (boardLayer): the map, the task pictures and
// the swap shadow, the board clip, and the board effects above them.
struct BoardLayerZ {
    enum : int {
        Map = 0,
        Overlay = 3,  // task pictures and the swap shadow
        Clip = 5,
        LowEffect = 19,
        Effect = 20,
    };
};

// Goal codes (a level's "condition") and the item codes the board reports to
// them: the tens name the category, the units the subtype.
struct GoalCode {
    enum : int {
        Colour = 10,       // + the piece's type: pieces of that colour
        Levelled = 20,     // the category of levelled boxes, 20 to 29
        LevelledBox = 21,  // the one levels use and the board reports
        Floor = 30,        // + the floor's kind
        Obstacle = 40,     // + the obstacle's type
        Task = 50,         // + the group's picture / 10
        Carrot = 61,
        Milk = 62,
        Sugared = 70,      // the goal; items are 70 + the piece's type
        Popcorn = 81,
        Beam = 82,
        BigObstacle = 83,
        Jelly = 84,
        Coin = 86,
        GiftBox = 90,      // + the gift-box group
    };
    // Whether `code` lies in the category that starts at `base` (base to base + 9).
    static constexpr bool inCategory(int code, int base) { return code >= base && code <= base + 9; }
};

// A swipe's direction as the board passes it around.
struct SwipeDir {
    static constexpr char Left = 'a';
    static constexpr char Right = 'd';
    static constexpr char Down = 's';
    static constexpr char Up = 'w';
};
