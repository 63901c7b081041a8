#pragma once
#include "Geometry.h"
#include "Ref.h"
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// What the game needs of a skeletal animation's files (an atlas and a skeleton
// JSON file): the animations' names and lengths, the bones' setup positions and
// the bounds. Without a readable skeleton file the data accepts any animation
// name with a length of one second, so that completion callbacks still come.
// Shared: the same pair of files is read once and handed out again.
class SkeletonData : public Ref {
public:
    static constexpr float kPlaceholderLength = 1.0f;

    // Never null. A missing or broken file gives placeholder data and one log line.
    static SkeletonData* load(const std::string& atlasFile, const std::string& jsonFile);
    // Forgets the shared data (nodes keep what they hold).
    static void clearCache();
    static size_t cacheSize();

    // The skeleton file was read.
    bool isLoaded() const { return loaded_; }
    bool hasAnimation(const std::string& name) const;
    // Seconds: the longest key time of the animation; nothing for an unknown name.
    std::optional<float> getAnimationLength(const std::string& name) const;
    // In file order; empty for placeholder data.
    const std::vector<std::string>& getAnimationNames() const { return names_; }
    // The bone's setup position in the skeleton's space.
    std::optional<Vec2> getBonePosition(const std::string& bone) const;
    // The setup pose's bounds in the skeleton's space; empty when the file gives none.
    const Rect& getBounds() const { return bounds_; }
    // The atlas's first page image, empty when the atlas could not be read.
    const std::string& getTextureName() const { return texture_; }
    const std::string& getAtlasFile() const { return atlasFile_; }
    const std::string& getJsonFile() const { return jsonFile_; }

private:
    SkeletonData() = default;
    void readAtlas();
    void readSkeleton();

    std::string atlasFile_, jsonFile_, texture_;
    bool loaded_ = false;
    std::vector<std::string> names_;
    std::unordered_map<std::string, float> lengths_;
    std::unordered_map<std::string, Vec2> bones_;
    Rect bounds_;
};

} // namespace eng
