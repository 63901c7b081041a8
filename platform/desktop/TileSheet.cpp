#include "TileSheet.h"
#include "Canvas.h"
#include "FontBook.h"
#include "ImageBook.h"
#include "ImageKinds.h"
#include "StandInPainter.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <functional>

namespace desktop {

namespace {

using Shape = Canvas::Shape;

// The size as a plain int for pixel positions, and the tile's centre, 39, as a float for the
// shapes.
constexpr int kT = TileSheet::kTileSize;
constexpr float kMid = kT / 2.f;

// How a tile sits among the others on one cell. The editor draws a cell's
// objects in file order, and the game's loader reads them in file order, so
// the order cannot be changed for the pictures' sake: a floor written after
// its gem would hide it. Tiles that lie under pieces therefore keep their
// middle see-through; pieces and blockers stay whole; marks keep to the edges.
enum class Layer { Ground, Piece, Whole, Mark };

using Draw = std::function<void(Canvas&, FontBook&)>;

// One row of the table: the names and words that go into the XML, and the function that draws the
// tile. Of the layers, only Ground changes how paint treats the finished picture.
struct Entry {
    TileSheet::Tile tile;
    Layer layer;
    Draw draw;
};

const Rgba kWhite = Rgba::of(255, 255, 255);
const Rgba kInk = Rgba::of(35, 30, 55);

// The stand-in picture of an image the game names, at `size` pixels, with its top-left at (x, y).
void picture(Canvas& cv, FontBook& fonts, const std::string& image, int size = kT, int x = 0, int y = 0) {
    // A picture that cannot be made is left out and the rest of the tile is still drawn. The
    // surface belongs to this function, which frees it once the canvas has taken the picture.
    if (SDL_Surface* s = ImageBook::drawPlaceholder(image, size, size, fonts)) {
        cv.image(s, x, y);
        SDL_FreeSurface(s);
    }
}

// The same for a picture whose kind the name alone does not tell the way the game means it.
void pictureOf(Canvas& cv, FontBook& fonts, const ImageKind& kind, const std::string& image, int size = kT,
               int x = 0, int y = 0) {
    if (SDL_Surface* s = StandInPainter::paint(kind, image, size, size, fonts)) {
        cv.image(s, x, y);
        SDL_FreeSurface(s);
    }
}

// The text size and the rim follow the radius, with the rim never thinner than one pixel: a radius
// of 8.5 gives text of about 11.5 and a rim of 1.19.
void badge(Canvas& cv, FontBook& fonts, const std::string& text, P at, float r, Rgba back) {
    cv.fill([&](P p) { return sdf::circle(p, at, r); }, back);
    cv.stroke([&](P p) { return sdf::circle(p, at, r); }, std::max(1.f, 0.14f * r), kWhite.withAlpha(0.9f));
    cv.text(fonts, text, at, 1.35f * r, 1.7f * r, kWhite, 0, true);
}

// The number the editor shows and the game's picture does not (a jelly's
// hits, a carrot's stage), in the lower left corner: the painter's own
// numbers take the other corners and the middle.
void cornerNumber(Canvas& cv, FontBook& fonts, int n, Rgba back) {
    // The centre is (11, 67), so a badge of radius 8.5 stays 2.5 pixels clear of the left and the
    // bottom edge.
    badge(cv, fonts, std::to_string(n), {11, kT - 11.f}, 8.5f, back);
}

void words(Canvas& cv, FontBook& fonts, const std::string& text, P at, float size, Rgba colour = kWhite) {
    cv.text(fonts, text, at, size, kT - 6.f, colour, 1.5f, true);
}

// A triangle standing on its tip, with y growing downwards: tip (39, 30), width 12 and length 9
// put the other corners at (33, 21) and (45, 21). The points are captured by value because the
// shape is used after this function has returned.
Shape arrowDown(P tip, float width, float length) {
    std::vector<P> v{{tip.x, tip.y}, {tip.x - width / 2, tip.y - length}, {tip.x + width / 2, tip.y - length}};
    return [v](P p) { return sdf::polygon(p, v); };
}

// A cell that is no part of the board.
void hole(Canvas& cv) {
    Shape all = [](P p) { return sdf::box(p, {kMid, kMid}, kMid - 1, kMid - 1, 6); };
    cv.fill(all, Rgba::of(18, 16, 30, 0.7f));
    cv.stroke(all, 1.5f, kWhite.withAlpha(0.25f));
}

// A portal's mouth on the top or the bottom edge, with its number.
void portal(Canvas& cv, FontBook& fonts, int n, bool top) {
    // The mouth is 62 by 18 pixels, which leaves 8 on either side. On the top edge it covers y 0
    // to 18, on the bottom edge 60 to 78.
    P c{kMid, top ? 9.f : kT - 9.f};
    if (SDL_Surface* s = StandInPainter::paint(ImageKind{Kind::Portal, 0, -1, 0, ""}, "ani/shikong_exp/shikong.png", 62, 18,
                                               fonts)) {
        cv.image(s, 8, int(c.y) - 9);
        SDL_FreeSurface(s);
    }
    // At the top the arrow hangs below the mouth, from y 21 to 30. At the bottom it has to lie
    // across the mouth, from 68 to 77, so the number is drawn last to stay on top.
    P tip{kMid, top ? 30.f : kT - 1.f};
    cv.fill(arrowDown(tip, 12, 9), Rgba::of(240, 210, 255));
    words(cv, fonts, std::to_string(n), c, 12);
}

// A spawn rule: a tag on the right edge.
void spawnTag(Canvas& cv, FontBook& fonts, const std::string& text) {
    // The tag covers x 49 to 77 and y 30 to 48, which leaves most of the piece beside it in view.
    Shape tag = [](P p) { return sdf::box(p, {kT - 15.f, kMid}, 14, 9, 4); };
    cv.fill(tag, Rgba::of(60, 170, 80, 0.95f));
    cv.stroke(tag, 1.2f, kWhite);
    cv.text(fonts, text, {kT - 15.f, kMid}, 11, 25, kWhite, 0, true);
}

// A tutorial mask: a frame round the cell, yellow where the step lights the
// cell, green where the cell is part of the move it asks for.
void tutorialMark(Canvas& cv, FontBook& fonts, int step, int value) {
    // Colour and thickness both tell the two kinds of mask apart. The step's number sits at the
    // middle of the left edge.
    Rgba colour = value >= 2 ? Rgba::of(80, 220, 90) : Rgba::of(255, 214, 50);
    cv.stroke([](P p) { return sdf::box(p, {kMid, kMid}, kMid - 3, kMid - 3, 8); }, value >= 2 ? 4.f : 2.5f, colour);
    badge(cv, fonts, std::to_string(step), {9, kMid}, 7.5f, colour.lighter(-0.35f));
}

// Ground tiles keep a see-through middle, so a piece written before them in the file still shows.
void openMiddle(SDL_Surface* s) {
    // Within 25 pixels of the centre alpha drops to 40 percent; from there it climbs back to the
    // full value at 31. A pixel of alpha 200 becomes 80 at the centre and 140 at a distance of 28.
    // The surface must be one tile in size, with four bytes to a pixel and alpha as the last of
    // them.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, not by width times four, because a surface may pad its rows.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            float d = std::hypot(x + 0.5f - kMid, y + 0.5f - kMid);
            float keep = 0.4f + 0.6f * std::clamp((d - 25.f) / 6.f, 0.f, 1.f);
            row[x * 4 + 3] = uint8_t(std::lround(row[x * 4 + 3] * keep));
        }
    }
    SDL_UnlockSurface(s);
}

// Builds the comma list that split takes apart again, so a name must not contain a comma itself.
std::string join(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

// Colours count from 1, so the first word is only there to fill index 0.
const char* const kColourWords[] = {"", "yellow star", "orange cross", "red circle", "blue diamond",
                                    "green square", "purple triangle", "light blue drop", "pink heart"};

// The order of the add calls fixes the ids, and each turn of a loop takes one: the board cell is
// 0, the gems 1 to 8, the jam piece 9, the three specials 10 to 12. Lengthening a loop or adding a
// call in the middle therefore shifts every tile after it, and maps that store the old ids would
// show the wrong pictures.
std::vector<Entry> makeEntries() {
    std::vector<Entry> e;
    auto add = [&](std::string objects, std::string shows, Layer layer, Draw draw) {
        e.push_back({{std::move(objects), std::move(shows)}, layer, std::move(draw)});
    };
    // The name is captured by value because the recipe stays in the table long after makeEntries
    // has returned.
    auto image = [](std::string name) {
        return [name](Canvas& cv, FontBook& f) { picture(cv, f, name); };
    };
    auto num = [](int n) { return std::to_string(n); };

    // The board cell: the tile of the maps' "bg" layer, under everything.
    add("", "board cell (the bg layer's tile)", Layer::Whole, image("map/cell.png"));

    // Pieces.
    for (int c = 1; c <= 8; ++c)
        add(c == 1 ? "1" : num(c) + "," + num(c) + "0", std::string("gem of colour ") + num(c) + ", " + kColourWords[c],
            Layer::Piece, image("box/box" + num(c) + ".png"));
    add("9", "jam piece", Layer::Piece, image("box/box9.png"));
    const char* const specials[] = {"row beam", "column beam", "bomb"};
    const char* const specialImages[] = {"box/box_row.png", "box/box_col.png", "ani/boom_zhadan/boom.png"};
    // One tile serves all eight colours of a special: the row beam lists 11, 21 and so on to 81.
    for (int s = 1; s <= 3; ++s) {
        std::vector<std::string> names;
        for (int c = 1; c <= 8; ++c) names.push_back(num(c * 10 + s));
        add(join(names), specials[s - 1],
            Layer::Piece, image(specialImages[s - 1]));
    }
    {
        // The gem loop gives colours 2 to 8 their second name, such as 20, but leaves 10 out for
        // colour 1, as it belongs here. If both tiles listed it, tileFor would return the gem,
        // which has the lower id.
        std::vector<std::string> names{"10"};
        for (int c = 1; c <= 8; ++c) names.push_back(num(c * 10 + 4));
        add(join(names), "colour bomb", Layer::Piece, image("box/box_cai.png"));
    }
    for (int l = 0; l <= 9; ++l)
        add(num(100 + l), "levelled box, level " + num(l), Layer::Piece, image("box/box10" + num(l) + ".png"));
    add("sugar_box", "sugar box", Layer::Piece, image("box/sugar_box.png"));
    // Names and pictures count in opposite directions: nut_0 shows dan4 and nut_3 shows dan1.
    for (int l = 0; l <= 3; ++l)
        add("nut_" + num(l), "egg, " + num(l) + " hits left", Layer::Piece, image("box/dan" + num(4 - l) + ".png"));
    for (int l = 1; l <= 3; ++l)
        add("jelly_" + num(l), "jelly, level " + num(l), Layer::Piece, [l](Canvas& cv, FontBook& f) {
            // The same picture serves all three levels, so only the badge tells them apart.
            picture(cv, f, "box/jelly_1.png");
            cornerNumber(cv, f, l, Rgba::of(40, 120, 55));
        });
    add("coin_1", "coin", Layer::Piece, image("box/box_coin.png"));
    add("0", "a cell that starts empty", Layer::Piece, [](Canvas& cv, FontBook& f) {
        picture(cv, f, "box/aocao.png");
        words(cv, f, "empty", {kMid, kMid}, 12);
    });

    // Under the pieces.
    const char* const floorKinds[] = {"", "jam floor", "floor", "biscuit floor", "floor", "ice", "floor"};
    // The two digits are kind and level, floor_11 to floor_63, which makes 18 tiles with the
    // levels of a kind side by side.
    for (int k = 1; k <= 6; ++k)
        for (int l = 1; l <= 3; ++l)
            add("floor_" + num(k) + num(l), std::string(floorKinds[k]) + " of kind " + num(k) + ", level " + num(l),
                Layer::Ground, image("box/floor_" + num(k) + num(l) + ".png"));
    add("sugar_bg", "sugar floor", Layer::Ground, image("box/sugar_bg.png"));
    add("double_bg", "double-count tile", Layer::Ground, image("box/double_bg.png"));
    add("move_*", "conveyor step (move_PATH_STEP)", Layer::Ground, image("box/move_bg.png"));
    // Each of these is a family that matches any group number after the picture's own.
    for (int t : {11, 21, 31, 41})
        add("task_" + num(t) + "_*", "task group with picture " + num(t) + " (task_" + num(t) + "_GROUP)", Layer::Ground,
            image("box/task_" + num(t) + ".png"));
    add("pk_1", "the player's ownership tile", Layer::Ground, image("box/bgdi.png"));
    add("pk_2", "the rival's ownership tile", Layer::Ground, image("box/bgfen.png"));
    const char* const dyes[] = {"", "huangse", "chengse", "hongse", "lanse", "lvse", "zise", "qianlanse", "fense"};
    for (int c = 1; c <= 8; ++c)
        add("ranse_" + num(c), "dye cell of colour " + num(c), Layer::Ground,
            image(std::string("ani/guojiangcao") + dyes[c] + "/dye.png"));
    add("ranse_10", "straw dye cell (makes levelled boxes)", Layer::Ground, image("ani/guojiangcaodaocao/dye.png"));
    {
        // Ten names share this one tile. They are listed in full, so ranse_10 and the single
        // colours keep tiles of their own.
        std::vector<std::string> names;
        for (int c = 11; c <= 20; ++c) names.push_back("ranse_" + num(c));
        add(join(names), "milk dye cell (makes line beams)", Layer::Ground, image("ani/guojiangcaoniunai/dye.png"));
    }
    add("pp_bg", "bubble generator", Layer::Ground, image("ani/paopaodiban/paopaodiban.png"));

    // Over the pieces.
    for (int l = 1; l <= 3; ++l)
        add("cage_1" + num(l), "cage, level " + num(l), Layer::Piece, image("box/cage_1" + num(l) + ".png"));
    for (int l = 1; l <= 3; ++l)
        add("paopao_" + num(l) + ",paopao_1" + num(l), "bubble, level " + num(l), Layer::Piece,
            image("box/paopao_1" + num(l) + ".png"));
    for (int l = 1; l <= 3; ++l)
        add("paopao_2" + num(l), "generated bubble, level " + num(l), Layer::Piece,
            image("box/paopao_2" + num(l) + ".png"));

    // Obstacles, standing in a cell in place of a piece.
    const char* const looks[] = {"", "wooden case", "sweet ring", "soil", "stone"};
    for (int t = 1; t <= 4; ++t)
        for (int l = 1; l <= 3; ++l) {
            std::string name = "box/obstacle_" + num(t) + num(l) + ".png";
            // The kind is spelled out with type and level, so the painter does not have to work it
            // out from the file name.
            ImageKind k{Kind::Obstacle, t, l, 0, ""};
            add("obstacle_" + num(t) + num(l), std::string(looks[t]) + ", level " + num(l), Layer::Whole,
                [k, name](Canvas& cv, FontBook& f) { pictureOf(cv, f, k, name); });
        }
    add("obstacle_51", "cloud (spreads when the level grows)", Layer::Whole,
        [](Canvas& cv, FontBook& f) { pictureOf(cv, f, ImageKind{Kind::Obstacle, 5, -1, 0, ""}, "ani/obstacle_51/x.png"); });
    for (int l = 1; l <= 3; ++l) {
        // The image name is the same for all three levels; the level reaches the painter only
        // through the kind.
        ImageKind k{Kind::Obstacle, 6, l, 0, ""};
        add("obstacle_6" + num(l), "ink, level " + num(l) + " (spreads when the level grows)", Layer::Whole,
            [k](Canvas& cv, FontBook& f) { pictureOf(cv, f, k, "box/obstacle_6x.png"); });
    }
    add("luobo_11", "carrot at stage 1", Layer::Whole, [](Canvas& cv, FontBook& f) {
        picture(cv, f, "ani/kala/kala.png");
        cornerNumber(cv, f, 1, Rgba::of(200, 95, 20));
    });
    add("luobo_12,luobo_13", "carrot at stage 2 (counts on its first hit)", Layer::Whole, [](Canvas& cv, FontBook& f) {
        picture(cv, f, "ani/kala/kala.png");
        cornerNumber(cv, f, 2, Rgba::of(200, 95, 20));
    });
    // Without a '*' at the end, "milk_" is a whole name and not the start of a family: "milk_1"
    // would not match it. The same holds for "car_" further down.
    add("milk_,luobo_21", "milk barrel", Layer::Whole, image("box/milk.png"));
    for (int n = 1; n <= 4; ++n)
        add("popcorn_" + num(n), "popcorn machine, charge " + num(n), Layer::Whole, [n](Canvas& cv, FontBook& f) {
            picture(cv, f, "ani/beike/beike.png");
            cornerNumber(cv, f, n, Rgba::of(150, 30, 30));
        });
    for (int c = 1; c <= 9; ++c)
        add("bottle_" + num(c), c == 9 ? std::string("jam bottle") : "bottle of colour " + num(c), Layer::Whole,
            image("box/bottle_" + num(c) + "1.png"));
    add("sugar_bottle", "sugar bottle", Layer::Whole, image("box/sugar_bottle_1.png"));
    for (int g = 1; g <= 4; ++g)
        for (int l = 1; l <= 3; ++l)
            add("gift_box_" + num(g) + "_" + num(l), "gift box of group " + num(g) + ", " + num(l) + " covers",
                Layer::Whole, [g, l](Canvas& cv, FontBook& f) {
                    // The game shows the covers; the small gift tells the group.
                    pictureOf(cv, f, ImageKind{Kind::Obstacle, 3, l, 0, ""}, "box/obstacle_3" + std::to_string(l) + ".png");
                    // Drawn after the covers so that it lies on them, 28 pixels wide in the lower
                    // left corner, from y 50 down.
                    pictureOf(cv, f, ImageKind{Kind::GiftOpen, g, -1, 0, ""}, "box/gift_box.png", 28, 0, kT - 28);
                });
    add("car_", "car", Layer::Whole, image("ani/banbanji/banbanji.png"));
    // The second digit picks the tile and the first one is ignored: bigobj_11 to bigobj_91 share
    // the first tile. The badge shows one less than the digit, 0 to 7.
    for (int d = 1; d <= 8; ++d) {
        std::vector<std::string> names;
        for (int t = 1; t <= 9; ++t) names.push_back("bigobj_" + num(t) + num(d));
        add(join(names), "one of the four cells of a large obstacle at stage " + num(d - 1), Layer::Whole,
            [d](Canvas& cv, FontBook& f) {
                picture(cv, f, "ani/pizza/pizza.png");
                cornerNumber(cv, f, d - 1, Rgba::of(130, 85, 40));
            });
    }

    // Marks the game does not draw: holes, spawn rules, portals, tutorial masks.
    add("-1,-*", "no cell: pieces fall through it", Layer::Whole, [](Canvas& cv, FontBook& f) {
        hole(cv);
        // The head spans y 36 to 52 and the shaft 18 to 38, so the two overlap by two pixels and
        // no gap shows between them.
        cv.fill(arrowDown({kMid, 52}, 22, 16), kWhite.withAlpha(0.6f));
        cv.fill([](P p) { return sdf::box(p, {kMid, 28}, 4, 10, 1); }, kWhite.withAlpha(0.6f));
        words(cv, f, "gap", {kMid, kT - 12.f}, 11);
    });
    add("-2", "no cell: the cell below it is a spawn cell", Layer::Whole, [](Canvas& cv, FontBook& f) {
        hole(cv);
        // The tip ends three pixels above the lower edge, pointing at the cell that spawns.
        cv.fill(arrowDown({kMid, kT - 3.f}, 30, 18), Rgba::of(80, 220, 90));
        words(cv, f, "spawn", {kMid, 24}, 12);
    });
    add("-3", "no cell: stops pieces from falling through", Layer::Whole, [](Canvas& cv, FontBook& f) {
        hole(cv);
        cv.fill([](P p) { return sdf::box(p, {kMid, 44}, 28, 5, 2); }, Rgba::of(235, 90, 70));
        words(cv, f, "wall", {kMid, 22}, 12);
    });
    add("only_*", "spawn cell's fixed kind (only_KIND)", Layer::Mark,
        [](Canvas& cv, FontBook& f) { spawnTag(cv, f, "only"); });
    add("first_*", "spawn cell's scripted queue (first_QUEUE)", Layer::Mark,
        [](Canvas& cv, FontBook& f) { spawnTag(cv, f, "list"); });
    // Each number is listed as a name of its own, so tp_up_12 cannot be taken for tp_up_1.
    for (int n = 1; n <= 19; ++n)
        add("tp_up_" + num(n), "receives the pieces of portal " + num(n), Layer::Mark,
            [n](Canvas& cv, FontBook& f) { portal(cv, f, n, true); });
    for (int n = 1; n <= 19; ++n)
        add("tp_down_" + num(n), "gives its pieces to portal " + num(n), Layer::Mark,
            [n](Canvas& cv, FontBook& f) { portal(cv, f, n, false); });
    for (int s = 0; s <= 8; ++s)
        for (int v = 1; v <= 2; ++v)
            add("grade_" + num(s) + "_" + num(v),
                "tutorial step " + num(s) + (v == 1 ? ": the cell is lit" : ": the cell is part of the move"), Layer::Mark,
                [s, v](Canvas& cv, FontBook& f) { tutorialMark(cv, f, s, v); });
    add("*", "a name the game does not read", Layer::Whole, [](Canvas& cv, FontBook& f) {
        // The recipe for "*", whose fixed part is empty. Any longer family beats it and so does an
        // exact name, wherever they stand in the table, so new tiles can follow it without harm.
        Shape all = [](P p) { return sdf::box(p, {kMid, kMid}, kMid - 3, kMid - 3, 8); };
        cv.fill(all, Rgba::of(230, 40, 160, 0.35f));
        cv.stroke(all, 2, Rgba::of(230, 40, 160));
        words(cv, f, "?", {kMid, kMid}, 40);
    });
    return e;
}

// Built on the first call and never changed, so references into the table stay valid while the
// program runs.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = makeEntries();
    return table;
}

// Empty parts are dropped: "13,,23," gives two names, and an empty list gives none, which is why
// no name leads to the board cell. tileFor relies on never getting an empty string from here.
std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < list.size()) {
        size_t j = list.find(',', i);
        if (j == std::string::npos) j = list.size();
        if (j > i) out.push_back(list.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// Makes text fit for an XML attribute in double quotes, which is why an apostrophe can stay. Pass
// raw text only: a second pass would turn "&amp;" into "&amp;amp;".
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

// A copy of the table without the recipes, in the same order, so an index here is the tile id as
// well.
const std::vector<TileSheet::Tile>& TileSheet::tiles() {
    static const std::vector<Tile> list = [] {
        std::vector<Tile> t;
        for (auto& e : entries()) t.push_back(e.tile);
        return t;
    }();
    return list;
}

// Adding one less than the column count rounds up to whole rows: 197 tiles in 16 columns need 13
// rows, which is 1014 pixels.
int TileSheet::imageHeight() { return int((tiles().size() + kColumns - 1) / kColumns) * kTileSize; }

// An exact name ends the search at once, while families are only remembered until the whole table
// has been seen. "task_11_3" is matched by "*" and by "task_11_*"; the second wins with eight
// fixed characters against none. "-2" finds its own tile although "-*" stands before it. Each call
// splits every list again, so the cost grows with the table.
int TileSheet::tileFor(const std::string& objectName) {
    const auto& list = tiles();
    int family = -1;
    size_t longest = 0;
    for (size_t id = 0; id < list.size(); ++id) {
        for (const std::string& entry : split(list[id].objects)) {
            if (entry == objectName) return int(id);
            if (entry.back() != '*') continue;
            std::string head = entry.substr(0, entry.size() - 1);
            // A name shorter than the fixed part compares as different, so it needs no length
            // check. A name equal to the fixed part does match. Between equally long families the
            // first one stays.
            if (objectName.compare(0, head.size(), head) == 0 && (family < 0 || head.size() > longest)) {
                family = int(id);
                longest = head.size();
            }
        }
    }
    // Would be -1 if no family matched, but "*" takes every name, even an empty one.
    return family;
}

// Draws all tiles or returns null: a sheet with a tile missing is freed and not handed out.
SDL_Surface* TileSheet::paint(FontBook& fonts) {
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, imageWidth(), imageHeight(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) return nullptr;
    // Clears the whole sheet, which matters for the places after the last tile: with 197 tiles,
    // the last 11 of the bottom row.
    SDL_FillRect(sheet, nullptr, 0);
    const auto& list = entries();
    for (size_t id = 0; id < list.size(); ++id) {
        Canvas cv(kTileSize, kTileSize);
        list[id].draw(cv, fonts);
        SDL_Surface* tile = cv.surface();
        if (!tile) {
            SDL_FreeSurface(sheet);
            return nullptr;
        }
        if (list[id].layer == Layer::Ground) openMiddle(tile);
        // Ids run along the rows: tile 20 goes to column 4 of row 1, at (312, 78).
        SDL_Rect at{int(id % kColumns) * kTileSize, int(id / kColumns) * kTileSize, kTileSize, kTileSize};
        // Copies colour and alpha as they are. Blending onto the clear sheet would darken the
        // see-through pixels.
        SDL_SetSurfaceBlendMode(tile, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(tile, nullptr, sheet, &at);
        SDL_FreeSurface(tile);
    }
    return sheet;
}

// Sizes, counts and ids come from the same table and functions that paint uses, so the two outputs
// must be made by the same build to fit together.
std::string TileSheet::tilesetXml(const std::string& image) {
    const auto& list = tiles();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"" + std::string(kName) + "\" tilewidth=\"" +
           std::to_string(kTileSize) + "\" tileheight=\"" + std::to_string(kTileSize) + "\" tilecount=\"" +
           std::to_string(tileCount()) + "\" columns=\"" + std::to_string(kColumns) + "\">\n";
    out += " <image source=\"" + escaped(image) + "\" width=\"" + std::to_string(imageWidth()) + "\" height=\"" +
           std::to_string(imageHeight()) + "\"/>\n";
    for (size_t id = 0; id < list.size(); ++id) {
        out += " <tile id=\"" + std::to_string(id) + "\">\n  <properties>\n";
        // The board cell has no object name and so gets no "object" property.
        if (!list[id].objects.empty())
            out += "   <property name=\"object\" value=\"" + escaped(list[id].objects) + "\"/>\n";
        out += "   <property name=\"shows\" value=\"" + escaped(list[id].shows) + "\"/>\n";
        out += "  </properties>\n </tile>\n";
    }
    out += "</tileset>\n";
    return out;
}

} // namespace desktop
