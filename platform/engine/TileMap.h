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

// One tileset of a map, as written in the map or in its .tsx file.
struct TileSet {
    uint32_t firstGid = 1;
    std::string name;
    std::string source;              // the .tsx file it was read from; empty when written in the map
    int tileWidth = 0, tileHeight = 0;
    int tileCount = 0, columns = 0, margin = 0, spacing = 0;
    std::string image;               // the tileset's whole image, found like the map (empty: none)
    int imageWidth = 0, imageHeight = 0;
    bool singleTile = false;         // its image is exactly one tile
    std::vector<std::pair<uint32_t, std::string>> tileImages;  // image collections
    std::vector<std::pair<uint32_t, Value::Dict>> tileProperties;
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
// its object groups, tile layers and tilesets. A tileset may be written in the
// map or kept in a .tsx file of its own, which must lie in the map's folder
// (or below it). A file that is broken in any way (bad XML, a bad number, a
// tile layer of the wrong length or corrupt packing, a tileset file that is
// missing, broken or outside the map's folder) is refused as a whole, with a
// log line: create() then answers null.
class TileMap : public Node {
public:
    static constexpr uint32_t kFlipBits = 0xE0000000u;  // flip flags in the top bits of a gid

    // Reads a resource through the search paths.
    static TileMap* create(const std::string& file);
    // Reads TMX text; `what` names it in log lines, `folder` is where tile images
    // and tileset files are looked up.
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
    const std::vector<TileSet>& getTileSets() const { return tilesets_; }

    // Whether a tileset has a tile of this gid (flip bits ignored).
    bool hasTile(uint32_t gid) const;
    // The properties the tileset gives the tile of this gid; null when it gives none.
    const Value::Dict* getTileProperties(uint32_t gid) const;

    // Draws the tile layers: one-tile tilesets and image collections by their
    // images, the tiles of a tileset image by their part of it.
    void draw(Renderer& r, const Affine& transform) override;

private:
    struct TileRef {
        const TileSet* set = nullptr;
        uint32_t id = 0;  // within the set
        const std::string* image = nullptr;  // the tile's own image, when it has one
    };
    // Fills this map from TMX text; false (with the reason in `why`) when it is refused.
    bool read(const std::string& xml, const std::string& folder, std::string& why);
    TileRef tileOf(uint32_t gid) const;

    Size mapSize_, tileSize_;
    std::string orientation_;
    Value::Dict properties_;
    std::vector<TileObjectGroup> groups_;
    std::vector<TileLayer> layers_;
    std::vector<TileSet> tilesets_;
};

} // namespace eng
