// The level maps' tileset: the tile each object name shows, the shipped
// tileset being the one the code draws, and every shipped map carrying it
// with each object on the tile of its name.
#include "DesktopFixture.h"
#include "desktop/FontBook.h"
#include "desktop/TileSheet.h"
#include "engine/Files.h"
#include "engine/TileMap.h"
#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <map>
#include <string>

using desktop::TileSheet;

namespace {

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need the desktop
// set-up have this one and the pure table checks use TileSheet.
class TileSheetTest : public test::DesktopTest {};

// Turns a lookup into the tile's description. A negative id becomes a text of its own, so a failed
// lookup shows as a mismatch instead of indexing outside the list.
std::string shows(const std::string& objectName) {
    int id = TileSheet::tileFor(objectName);
    return id < 0 ? "(none)" : TileSheet::tiles()[size_t(id)].shows;
}

// Descriptions are compared, not ids, so tiles can change places without touching this table.
TEST(TileSheet, EveryObjectNameFindsItsTile) {
    struct Case {
        const char* name;
        const char* shows;
    };
    const Case cases[] = {
        {"3", "gem of colour 3, red circle"},
        {"30", "gem of colour 3, red circle"},  // type 3, no special
        {"10", "colour bomb"},
        {"64", "colour bomb"},
        {"52", "column beam"},
        {"103", "levelled box, level 3"},
        {"nut_0", "egg, 0 hits left"},
        {"floor_52", "ice of kind 5, level 2"},
        {"paopao_2", "bubble, level 2"},  // one digit: kind 1
        {"paopao_12", "bubble, level 2"},
        {"paopao_23", "generated bubble, level 3"},
        {"luobo_21", "milk barrel"},
        {"ranse_12", "milk dye cell (makes line beams)"},
        {"bigobj_23", "one of the four cells of a large obstacle at stage 2"},
        {"move_2_17", "conveyor step (move_PATH_STEP)"},
        {"task_21_3", "task group with picture 21 (task_21_GROUP)"},
        {"first_12a3", "spawn cell's scripted queue (first_QUEUE)"},
        {"-2", "no cell: the cell below it is a spawn cell"},
        {"-7", "no cell: pieces fall through it"},
        {"tp_up_19", "receives the pieces of portal 19"},
        {"grade_0_2", "tutorial step 0: the cell is part of the move"},
        // What the game ignores or reads as something else gets the question mark.
        {"xfloor_12", "a name the game does not read"},
        {"95", "a name the game does not read"},
        {"", "a name the game does not read"},
    };
    for (const Case& c : cases) EXPECT_EQ(shows(c.name), c.shows) << c.name;
}

// Each tile lists its object names separated by commas, and a name ending in a star is a pattern.
// Every entry is noted with its tile, so a second tile claiming the same entry is caught.
TEST(TileSheet, NoNameIsShownByTwoTiles) {
    std::map<std::string, size_t> owner;
    const auto& tiles = TileSheet::tiles();
    EXPECT_TRUE(tiles[0].objects.empty());  // the board cell of the bg layers
    for (size_t id = 0; id < tiles.size(); ++id) {
        size_t i = 0;
        const std::string& list = tiles[id].objects;
        // Cuts the list at its commas. For "a,b" the first pass takes 0 to 1, the second finds no
        // comma and takes the rest, and i then passes the end. An empty list runs no pass at all.
        while (i < list.size()) {
            size_t j = list.find(',', i);
            if (j == std::string::npos) j = list.size();
            std::string name = list.substr(i, j - i);
            EXPECT_FALSE(name.empty()) << "tile " << id;
            // emplace leaves an existing entry alone, so on a clash it->second is still the first
            // tile with that name.
            auto [it, fresh] = owner.emplace(name, id);
            EXPECT_TRUE(fresh) << name << " is on tiles " << it->second << " and " << id;
            // A listed name finds its own tile.
            if (name.back() != '*') {
                // Patterns are skipped because they are not object names themselves. A plain name
                // must come back to its own tile even where a pattern would match it too.
                EXPECT_EQ(TileSheet::tileFor(name), int(id)) << name;
            }
            i = j + 1;
        }
    }
    // The bare star is the catch-all for unread names. The map test looks it up to recognise them,
    // so exactly one tile must carry it.
    EXPECT_EQ(owner.count("*"), 1u);
}

// The tileset's text must equal the generated one byte for byte, while the shipped picture is
// compared by its size only. The drawing itself is then checked on a freshly painted sheet.
TEST_F(TileSheetTest, TheShippedTilesetIsTheOneTheCodeDraws) {
    const std::string folder = std::string(ZK_TEST_RES) + "/map";
    auto tsx = eng::Files::readFile(folder + "/tiles.tsx");
    ASSERT_TRUE(tsx.has_value());
    EXPECT_EQ(*tsx, TileSheet::tilesetXml("tiles.png")) << "run scripts/make-tiles";
    SDL_Surface* png = IMG_Load((folder + "/tiles.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, TileSheet::imageWidth());
    EXPECT_EQ(png->h, TileSheet::imageHeight());
    SDL_FreeSurface(png);

    // Drawn again, every tile has something to show, and the unused end of the last row is clear.
    desktop::FontBook fonts;
    SDL_Surface* sheet = TileSheet::paint(fonts);
    ASSERT_NE(sheet, nullptr);
    SDL_LockSurface(sheet);
    const int n = TileSheet::kTileSize;
    // tileCount() covers the whole grid and can exceed the number of tiles, the rest being the
    // spare places of the last row.
    for (int id = 0; id < TileSheet::tileCount(); ++id) {
        int covered = 0;
        for (int y = 0; y < n; ++y) {
            // Tiles fill the sheet row by row. If there were 10 columns, tile 23 would sit in row
            // 2, column 3; the + 3 below picks the alpha byte of a pixel.
            auto* row = static_cast<const uint8_t*>(sheet->pixels) + (id / TileSheet::kColumns * n + y) * sheet->pitch;
            for (int x = 0; x < n; ++x) covered += row[(id % TileSheet::kColumns * n + x) * 4 + 3] > 100;
        }
        if (size_t(id) < TileSheet::tiles().size()) {
            EXPECT_GT(covered, 150) << "tile " << id << " (" << TileSheet::tiles()[size_t(id)].shows << ")";
        } else {
            EXPECT_EQ(covered, 0) << "spare tile " << id;
        }
    }
    SDL_UnlockSurface(sheet);
    SDL_FreeSurface(sheet);
}

// Every map the game ships, as the editor opens it.
TEST_F(TileSheetTest, EveryShippedMapShowsEachObjectOnTheTileOfItsName) {
    namespace fs = std::filesystem;
    // With the resource folder as search path, the maps load by the same relative names that the
    // loop builds.
    eng::Files::instance().setSearchPaths({ZK_TEST_RES});
    const int unknown = TileSheet::tileFor("*");
    int maps = 0;
    for (const char* folder : {"map", "jiannianhua/map", "casting/map"}) {
        for (auto& entry : fs::directory_iterator(fs::path(ZK_TEST_RES) / folder)) {
            if (entry.path().extension() != ".tmx") continue;
            std::string file = std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(file);
            ++maps;
            eng::TileMap* map = eng::TileMap::create(file);
            // This has to stop the test, because the lines below use the map and its first
            // tileset.
            ASSERT_NE(map, nullptr);
            ASSERT_EQ(map->getTileSets().size(), 1u);
            const eng::TileSet& set = map->getTileSets()[0];
            EXPECT_EQ(set.name, TileSheet::kName);
            EXPECT_EQ(set.firstGid, 1u);
            // The path comes out the same for maps in all three folders, so they share one sheet.
            EXPECT_EQ(set.image, "map/tiles.png");
            EXPECT_EQ(set.tileCount, TileSheet::tileCount());
            EXPECT_EQ(set.columns, TileSheet::kColumns);
            EXPECT_EQ(set.imageWidth, TileSheet::imageWidth());
            EXPECT_EQ(set.imageHeight, TileSheet::imageHeight());
            // A gid of 0 is an empty cell in the Tiled format and needs no tile.
            for (auto& layer : map->getLayers())
                for (uint32_t gid : layer.gids) EXPECT_TRUE(gid == 0 || map->hasTile(gid)) << "bg gid " << gid;
            for (auto& group : map->getObjectGroups()) {
                for (auto& o : group.objects) {
                    int tile = TileSheet::tileFor(o.name);
                    EXPECT_NE(tile, unknown) << "no picture for the object " << o.name;
                    // Tile ids start at 0 and gids at firstGid, which is 1 here, so tile 7 is
                    // stored as gid 8.
                    EXPECT_EQ(o.gid, uint32_t(tile + 1)) << o.name;
                    EXPECT_TRUE(map->hasTile(o.gid)) << o.name;
                }
            }
        }
    }
    // Without a lower bound, folders holding no maps would let the test pass having checked
    // nothing.
    EXPECT_GT(maps, 300);
}

} // namespace
