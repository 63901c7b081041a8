#pragma once
#include "Node.h"
#include "Value.h"
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// One object of an object group, placed the way the game reads it: x is the
// distance of the object's left edge from the map's left edge, y is measured
// from the map's bottom edge (map height in points - file y - object height).
struct TileMapObject {
    std::string name;
    std::string type;
    uint32_t gid = 0;  // as written in the file, flip bits included; 0 for shape objects
    float x = 0, y = 0, width = 0, height = 0;
    Value::Dict properties;
};

struct TileObjectGroup {
    std::string name;
    Value::Dict properties;
    std::vector<TileMapObject> objects;  // in file order
};

// A grid of tile ids, row 0 at the top as in the file.
struct TileLayer {
    std::string name;
    int width = 0, height = 0;
    bool visible = true;
    float opacity = 1;
    Value::Dict properties;
    std::vector<uint32_t> gids;  // exactly width * height, row by row from the top

    // 0 outside the layer.
    uint32_t gidAt(int column, int rowFromTop) const;
};

// A level map in the TMX format of the Tiled editor: its size, its properties,
// its object groups and tile layers. A file that is broken in any way (bad XML,
// a bad number, a tile layer of the wrong length or corrupt packing) is refused
// as a whole, with a log line: create() then answers null.
class TileMap : public Node {
public:
    static constexpr uint32_t kFlipBits = 0xE0000000u;  // flip flags in the top bits of a gid

    // Reads a resource through the search paths.
    static TileMap* create(const std::string& file);
    // Reads TMX text; `what` names it in log lines, `folder` is where tile images are looked up.
    static TileMap* createWithXml(const std::string& xml, const std::string& what,
                                  const std::string& folder = "");

    // In tiles.
    Size getMapSize() const { return mapSize_; }
    // In points.
    Size getTileSize() const { return tileSize_; }
    const std::string& getOrientation() const { return orientation_; }

    const Value::Dict& getProperties() const { return properties_; }
    // Null when absent, so it reads as 0 or "".
    const Value& getProperty(const std::string& name) const;
    int getPropertyInt(const std::string& name) const { return getProperty(name).asInt(); }
    std::string getPropertyString(const std::string& name) const { return getProperty(name).asString(); }

    // Null when there is no group of that name.
    const TileObjectGroup* getObjectGroup(const std::string& name) const;
    const std::vector<TileObjectGroup>& getObjectGroups() const { return groups_; }
    const TileLayer* getLayer(const std::string& name) const;
    const std::vector<TileLayer>& getLayers() const { return layers_; }

    // Draws the tiles that have an image of their own (one-tile tilesets and image collections).
    void draw(Renderer& r, const Affine& transform) override;

private:
    struct Tileset {
        uint32_t firstGid = 1;
        std::string image;               // the tileset's whole image
        bool singleTile = false;         // its image is exactly one tile
        std::vector<std::pair<uint32_t, std::string>> tileImages;  // image collections
    };
    // Fills this map from TMX text; false (with the reason in `why`) when it is refused.
    bool read(const std::string& xml, const std::string& folder, std::string& why);
    std::string tileImage(uint32_t gid) const;

    Size mapSize_, tileSize_;
    std::string orientation_;
    Value::Dict properties_;
    std::vector<TileObjectGroup> groups_;
    std::vector<TileLayer> layers_;
    std::vector<Tileset> tilesets_;
};

} // namespace eng
