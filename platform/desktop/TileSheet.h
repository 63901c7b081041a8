#pragma once
#include <string>
#include <vector>

struct SDL_Surface;

namespace desktop {

class FontBook;

// The tileset the level maps carry for the map editor: one tile for each thing
// a level file can place (pieces, specials, blockers of every kind and level,
// holes, spawn rules, portals, tutorial marks), drawn by the stand-in painter
// as the game draws it, so a designer sees the board the game will show.
// Tile 0 is the board cell the maps' "bg" layer is made of. Ids are what the
// maps store: a new tile goes at the end, never in between.
class TileSheet {
public:
    static constexpr int kTileSize = 78;
    static constexpr int kColumns = 16;
    static constexpr const char* kName = "zaffrimoke";

    struct Tile {
        // The object names it shows, separated by commas; one ending in '*'
        // shows every name that starts with the rest ("move_*"), and "*" alone
        // any name no other tile shows. Empty for the board cell.
        std::string objects;
        std::string shows;  // what it is, in words, for the editor's tile properties
    };
    static const std::vector<Tile>& tiles();

    // The id of the tile an object of this name shows: the tile that lists the
    // name itself, else the one with the longest family that the name starts
    // with (so "*" takes a name nothing else shows).
    static int tileFor(const std::string& objectName);

    static int imageWidth() { return kColumns * kTileSize; }
    static int imageHeight();
    // Every tile of the image, the clear ones after the last tile included:
    // the editor counts a tileset's tiles from its image.
    static int tileCount() { return imageHeight() / kTileSize * kColumns; }

    // The tileset's image, RGBA (the caller frees it); null when it cannot be made.
    static SDL_Surface* paint(FontBook& fonts);
    // The tileset file (.tsx) whose image is `image`: size, grid and each
    // tile's "object" and "shows" properties.
    static std::string tilesetXml(const std::string& image);
};

} // namespace desktop
