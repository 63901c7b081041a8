/*
 * Loads tile maps from fixture files and from XML strings, then checks the parsed result, what it
 * draws and how broken input is refused. One parameterised test puts the same map through several
 * layer encodings, and the others take one subject each. Drawing is observed through ImageLog, a
 * renderer that records image calls in order instead of painting. Refusals are read from the log
 * kept by the test base: create returns null and leaves a single line with the reason. Tile rows
 * count down from the top, while object and drawing positions count up from the bottom.
 */
#include "EngineTest.h"
#include "engine/Renderer.h"
#include "engine/TileMap.h"
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string fixture(const std::string& name) { return std::string(ZK_TEST_FIXTURES) + "/maps/" + name; }

class TileMapTest : public test::EngineTest {};

// The same 4 x 3 map written in every layer encoding.
class TileMapEncodingTest : public TileMapTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TileMapEncodingTest, ReadsSizePropertiesObjectsAndTiles) {
    eng::TileMap* map = eng::TileMap::create(fixture(GetParam()));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(logLines().empty());

    EXPECT_EQ(map->getMapSize(), eng::Size(4, 3));
    EXPECT_EQ(map->getTileSize(), eng::Size(78, 78));
    // Map size times tile size: 4 * 78 = 312 and 3 * 78 = 234.
    EXPECT_EQ(map->getContentSize(), eng::Size(312, 234));

    EXPECT_EQ(map->getPropertyInt("move"), 25);
    EXPECT_EQ(map->getPropertyString("condition"), "11:30,42:5");
    EXPECT_EQ(map->getPropertyString("star"), "500:900:1400");
    EXPECT_EQ(map->getPropertyInt("grow"), 1);
    EXPECT_EQ(map->getPropertyInt("mode"), 0);
    EXPECT_EQ(map->getPropertyString("show"), "");

    const eng::TileLayer* layer = map->getLayer("bg");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->gids.size(), 12u);
    // gidAt takes the column, then the row from the top. Cell (2, 2) is index 2 * 4 + 2 = 10 in
    // the row-by-row list, the eleventh entry, and holds gid 11.
    EXPECT_EQ(layer->gidAt(0, 0), 1u);
    EXPECT_EQ(layer->gidAt(3, 0), 4u);
    EXPECT_EQ(layer->gidAt(1, 1), 0u);
    EXPECT_EQ(layer->gidAt(2, 2), 11u);
    EXPECT_EQ(layer->gidAt(3, 2), 0x80000001u);  // flip bits kept
    // Outside the layer the answer is 0, the same as for an empty cell. Both coordinates need
    // their own check: with a bare y * width + x, column 4 of row 0 would read the first cell of
    // row 1.
    EXPECT_EQ(layer->gidAt(4, 0), 0u);
    EXPECT_EQ(layer->gidAt(-1, 0), 0u);
    EXPECT_EQ(layer->gidAt(0, 3), 0u);
}

INSTANTIATE_TEST_SUITE_P(Encodings, TileMapEncodingTest,
                         ::testing::Values("csv.tmx", "base64.tmx", "zlib.tmx", "gzip.tmx", "xml.tmx"));

TEST_F(TileMapTest, ReportsObjectsFromTheBottomLeft) {
    eng::TileMap* map = eng::TileMap::create(fixture("csv.tmx"));
    ASSERT_NE(map, nullptr);
    // An unknown group gives null, while a group that exists without objects gives a valid pointer
    // to an empty list.
    EXPECT_EQ(map->getObjectGroup("none"), nullptr);
    ASSERT_NE(map->getObjectGroup("deco"), nullptr);
    EXPECT_TRUE(map->getObjectGroup("deco")->objects.empty());

    const eng::TileObjectGroup* group = map->getObjectGroup("obj");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->objects.size(), 4u);

    // A tile object on tile (2, 1) from the bottom left: its file y is its bottom edge.
    const eng::TileMapObject& floor = group->objects[0];
    EXPECT_EQ(floor.name, "floor_12");
    EXPECT_EQ(floor.type, "tile");
    EXPECT_EQ(floor.gid, 1u);
    EXPECT_FLOAT_EQ(floor.x, 156);
    EXPECT_FLOAT_EQ(floor.y, 234 - 156 - 78);  // 78 * (1 - 1)
    EXPECT_FLOAT_EQ(floor.width, 78);
    EXPECT_FLOAT_EQ(floor.height, 78);

    // On the bottom row: y = 234 - 234 - 78, below the map's edge by one tile.
    const eng::TileMapObject& empty = group->objects[1];
    EXPECT_EQ(empty.name, "0");
    EXPECT_FLOAT_EQ(empty.x, 78);
    EXPECT_FLOAT_EQ(empty.y, -78);

    const eng::TileMapObject& box = group->objects[2];
    EXPECT_EQ(box.name, "box");
    EXPECT_EQ(box.gid, 0u);
    EXPECT_FLOAT_EQ(box.x, 10.5f);
    // File y runs down from the top, and the result is the height of the box's bottom edge: 234 -
    // 20 - 40 = 174. Tile objects go through the same subtraction although their file y is already
    // the bottom edge, which is why the one on the bottom row ends at -78.
    EXPECT_FLOAT_EQ(box.y, 234 - 20 - 40);
    EXPECT_EQ(box.properties.at("hp").asInt(), 3);

    // Nothing but a position: empty name and type, no size.
    const eng::TileMapObject& bare = group->objects[3];
    EXPECT_EQ(bare.name, "");
    EXPECT_EQ(bare.type, "");
    EXPECT_FLOAT_EQ(bare.y, 234);
}

TEST_F(TileMapTest, AMapWithNothingButItsSize) {
    eng::TileMap* map = eng::TileMap::create(fixture("bare.tmx"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), eng::Size(11, 13));
    EXPECT_TRUE(map->getProperties().empty());
    EXPECT_EQ(map->getPropertyInt("move"), 0);
    EXPECT_EQ(map->getObjectGroup("obj"), nullptr);
    EXPECT_TRUE(map->getLayers().empty());
}

TEST_F(TileMapTest, RefusesBrokenMapsWithOneLogLine) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // The expected counts come from a 4 x 3 layer: 12 cells, and 4 bytes for each gid make 48
    // bytes after decoding. Each reason is only part of the log line, enough to tell which check
    // refused the map.
    const Case cases[] = {
        {"short_base64.tmx", "expected 48"},
        {"long_base64.tmx", "expected 48"},
        {"short_zlib.tmx", "expected 48"},
        {"long_gzip.tmx", "longer than the layer"},
        {"corrupt_zlib.tmx", "corrupt"},
        {"cut_zlib.tmx", "corrupt"},
        {"bad_base64.tmx", "base64"},
        {"short_csv.tmx", "expected 12"},
        {"long_csv.tmx", "more than 12"},
        {"bad_csv.tmx", "bad CSV"},
        {"huge_gid_csv.tmx", "bad CSV"},
        {"zstd.tmx", "zstd"},
        {"bad_width.tmx", "bad width"},
        {"bad_object_x.tmx", "bad x"},
        {"bad_int_property.tmx", "not an integer"},
        {"zero_tile.tmx", "bad tile size"},
        {"huge_size.tmx", "bad map size"},
        {"broken_xml.tmx", "broken XML"},
        {"not_a_map.tmx", "no <map>"},
        {"missing.tmx", "cannot find"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The log must be emptied for each file, or the count of one line below would include
        // earlier refusals.
        clearLog();
        EXPECT_EQ(eng::TileMap::create(fixture(c.file)), nullptr);
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(c.reason), std::string::npos) << logLines()[0];
    }
}

// Records what a map draws.
class ImageLog : public eng::Renderer {
public:
    struct Call {
        std::string image;
        eng::Vec2 at;
        eng::Rect source;  // empty for a whole image
        eng::Size size;
    };
    std::vector<Call> calls;
    void fillRect(const eng::Affine&, const eng::Size&, eng::Color4B) override {}
    // A whole image leaves source and size empty; at is where the local origin (0, 0) lands after
    // the transform.
    void drawImage(const eng::Affine& t, const std::string& image, const eng::Size&, eng::Color3B,
                   uint8_t) override {
        calls.push_back({image, t.apply({0, 0}), {}, {}});
    }
    void drawImagePart(const eng::Affine& t, const eng::ImageDraw& d) override {
        calls.push_back({d.image, t.apply(d.dest.origin), d.source, d.dest.size});
    }
    void drawText(const eng::Affine&, const std::string&, const eng::TextStyle&, const eng::Size&,
                  uint8_t) override {}
    void pushClip(const eng::Rect&, bool) override {}
    void popClip() override {}
};

TEST_F(TileMapTest, DrawsOneTileTilesetsFromTheTop) {
    eng::TileMap* map = eng::TileMap::create(fixture("csv.tmx"));
    ASSERT_NE(map, nullptr);
    ImageLog r;
    map->draw(r, eng::Affine::identity());
    // gid 1 (the one-tile set) appears at the top left, and flipped at the bottom right.
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].image, std::string(ZK_TEST_FIXTURES) + "/maps/cell.png");
    // Row 0 of 3 sits at (3 - 1 - 0) * 78 = 156 from the bottom; row 2 gives 0, and column 3 gives
    // x = 3 * 78 = 234.
    EXPECT_EQ(r.calls[0].at, eng::Vec2(0, 156));
    EXPECT_EQ(r.calls[1].at, eng::Vec2(234, 0));
}

// A map with two tilesets: an image of four tiles written in the map (1 point
// of margin, 2 of spacing) and a .tsx file in a folder below the map's.
std::string twoTileSets(const std::string& external) {
    // The text of external goes in unescaped between the first tileset and the layer, so it must
    // be well-formed XML itself. Nothing may stand before the XML declaration, so it follows the
    // opening bracket directly. In the cells, 2147483654 is 0x80000006: gid 6 with the top flip
    // bit set.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.2" orientation="orthogonal" width="3" height="2" tilewidth="78" tileheight="78">
 <tileset firstgid="1" name="sheet" tilewidth="78" tileheight="78" tilecount="4" columns="2" margin="1" spacing="2">
  <image source="../art/sheet.png" width="161" height="161"/>
  <tile id="3"><properties><property name="object" value="floor_21"/></properties></tile>
 </tileset>
 )" + external + R"(
 <layer id="1" name="bg" width="3" height="2">
  <data encoding="csv">
1,4,6,
8,0,2147483654
</data>
 </layer>
</map>
)";
}

std::string tileSetFolder() { return std::string(ZK_TEST_FIXTURES) + "/maps/tilesets/level"; }

TEST_F(TileMapTest, ReadsATilesetFileBesideTheMapAndDrawsTilesFromTheirImages) {
    eng::TileMap* map = eng::TileMap::createWithXml(
        twoTileSets(R"(<tileset firstgid="5" source="sets/pieces.tsx"/>)"), "two.tmx", tileSetFolder());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(logLines().empty());
    ASSERT_EQ(map->getTileSets().size(), 2u);
    const eng::TileSet& pieces = map->getTileSets()[1];
    EXPECT_EQ(pieces.name, "pieces");
    EXPECT_EQ(pieces.source, tileSetFolder() + "/sets/pieces.tsx");
    EXPECT_EQ(pieces.firstGid, 5u);  // the map's, not the file's
    EXPECT_EQ(pieces.tileCount, 3);
    // The file's pictures are found from the file's own folder.
    EXPECT_EQ(pieces.image, tileSetFolder() + "/sets/pieces.png");
    // The ../ is folded away in the stored path. An image may lie outside the map's folder, while
    // the refusal test below shows that a tileset file may not.
    EXPECT_EQ(map->getTileSets()[0].image, std::string(ZK_TEST_FIXTURES) + "/maps/tilesets/art/sheet.png");

    // gids 1-4 are the sheet's, 5-7 the file's; 8 is no tile.
    for (uint32_t gid : {1u, 4u, 5u, 7u, 0x80000006u}) EXPECT_TRUE(map->hasTile(gid)) << gid;
    // The file's set ends at 5 + 3 - 1 = 7. Flip bits do not count in the lookup, so 0x80000006 is
    // found as gid 6 and 0x80000000 is gid 0, the empty cell.
    for (uint32_t gid : {0u, 8u, 0x80000000u}) EXPECT_FALSE(map->hasTile(gid)) << gid;
    // A tile's id within its set is the gid less the set's first gid: 6 - 5 = 1 in the file, 4 - 1
    // = 3 in the sheet.
    ASSERT_NE(map->getTileProperties(6), nullptr);
    EXPECT_EQ(map->getTileProperties(6)->at("object").asString(), "3,30");
    EXPECT_EQ(map->getTileProperties(6)->at("hits").asInt(), 2);
    ASSERT_NE(map->getTileProperties(4), nullptr);
    EXPECT_EQ(map->getTileProperties(4)->at("object").asString(), "floor_21");
    // A real tile without properties gives null, not an empty map, so callers must test the
    // pointer.
    EXPECT_EQ(map->getTileProperties(5), nullptr);

    ImageLog r;
    map->draw(r, eng::Affine::identity());
    ASSERT_EQ(r.calls.size(), 4u);  // gid 8 and the empty cell draw nothing
    struct Want {
        const char* image;
        eng::Vec2 at;
        eng::Rect source;
    };
    // These need names because want stores their c_str() pointers, and temporaries would be gone
    // before the loop reads them.
    const std::string sheet = "/maps/tilesets/art/sheet.png", set = "/maps/tilesets/level/sets/pieces.png";
    // Gid 4 is id 3 in the sheet; with 2 columns that is column 1, row 1, so each source
    // coordinate is 1 + 1 * (78 + 2) = 81. The flipped gid 6 takes the same source rect as the
    // plain one.
    const Want want[] = {
        {sheet.c_str(), {0, 78}, {1, 1, 78, 78}},      // gid 1, top left
        {sheet.c_str(), {78, 78}, {81, 81, 78, 78}},   // gid 4: second row, second column
        {set.c_str(), {156, 78}, {78, 0, 78, 78}},     // gid 6
        {set.c_str(), {156, 0}, {78, 0, 78, 78}},      // gid 6 flipped
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.calls[i].image, std::string(ZK_TEST_FIXTURES) + want[i].image);
        EXPECT_EQ(r.calls[i].at, want[i].at);
        EXPECT_EQ(r.calls[i].source.origin, want[i].source.origin);
        EXPECT_EQ(r.calls[i].source.size, want[i].source.size);
        EXPECT_EQ(r.calls[i].size, eng::Size(78, 78));
    }
}

TEST_F(TileMapTest, AnImageCollectionKnowsItsTilesByTheirIds) {
    // Tiles 0 and 5 are left of a collection of six: ids keep their numbers.
    eng::TileMap* map = eng::TileMap::createWithXml(R"(<map width="2" height="1" tilewidth="78" tileheight="78">
 <tileset firstgid="1" name="loose" tilewidth="78" tileheight="78" tilecount="2" columns="0">
  <tile id="0"><image source="a.png" width="78" height="78"/></tile>
  <tile id="5"><image source="f.png" width="78" height="78"/></tile>
 </tileset>
 <layer name="bg" width="2" height="1"><data encoding="csv">6,2</data></layer>
</map>)", "loose.tmx", "map");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->hasTile(1));
    EXPECT_TRUE(map->hasTile(6));
    // Gid 2 would be id 1, which the set does not list. Gid 6 is id 5 and valid although tilecount
    // is 2, so neither a count nor a range can decide this.
    EXPECT_FALSE(map->hasTile(2));
    ImageLog r;
    map->draw(r, eng::Affine::identity());
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].image, "map/f.png");
}

TEST_F(TileMapTest, RefusesATilesetFileItCannotReadOrThatLiesOutsideTheMapsFolder) {
    // A valid tileset outside the map's folder, by an absolute name too.
    const std::string outside = std::string(ZK_TEST_FIXTURES) + "/maps/tilesets/outside.tsx";
    // Makes sure that the refusals below come from the file's place and not from its absence.
    ASSERT_TRUE(std::filesystem::exists(outside));
    struct Case {
        std::string source;
        std::string reason;
    };
    // The first four sources fail the folder check: sets/../../outside.tsx starts inside the
    // folder but steps out again, so looking only at its beginning would miss it. The others point
    // inside and fail later, at finding the file, parsing it, its root element and a tile id.
    const Case cases[] = {
        {"../outside.tsx", "'../outside.tsx' is not inside the map's folder"},
        {"sets/../../outside.tsx", "'sets/../../outside.tsx' is not inside the map's folder"},
        {outside, "is not inside the map's folder"},
        {"", "'' is not inside the map's folder"},
        {"sets/none.tsx", "tileset file " + tileSetFolder() + "/sets/none.tsx cannot be found"},
        {"sets/broken.tsx", "sets/broken.tsx: broken XML"},
        {"sets/map.tsx", "sets/map.tsx: no <tileset>"},
        {"sets/bad_tile.tsx", "sets/bad_tile.tsx: <tile> line 4: bad tile id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        clearLog();
        std::string element = R"(<tileset firstgid="5" source=")" + c.source + R"("/>)";
        EXPECT_EQ(eng::TileMap::createWithXml(twoTileSets(element), "two.tmx", tileSetFolder()), nullptr);
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find("two.tmx refused"), std::string::npos) << logLines()[0];
        EXPECT_NE(logLines()[0].find(c.reason), std::string::npos) << logLines()[0];
    }
}

} // namespace
