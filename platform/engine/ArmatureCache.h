#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// The armatures exported by the UI editor, fed with file sets (image, property
// list, export file) while loading and looked up by name afterwards.
class ArmatureCache {
public:
    struct Animation {
        std::string name;
        float length = 0;  // seconds
        bool loop = false; // what the file asks for when the caller does not say
    };
    struct Armature {
        std::string name;
        std::string image;
        std::vector<Animation> animations;  // in file order
    };

    static constexpr float kFrameRate = 60;  // export files count durations in frames

    static ArmatureCache& instance();
    // Reads the export file (JSON) for the armatures it holds. One log line when it
    // cannot be read; names registered before stay as they were.
    void addFileSet(const std::string& image, const std::string& plist, const std::string& exportFile);
    // Null when no file set named it.
    const Armature* find(const std::string& name) const;
    size_t size() const { return armatures_.size(); }
    void clear() { armatures_.clear(); }

private:
    ArmatureCache() = default;
    std::unordered_map<std::string, Armature> armatures_;
};

} // namespace eng
