#pragma once
#include "ArmatureCache.h"
#include "Node.h"
#include <functional>
#include <string>
#include <vector>

namespace eng {

// An armature from the UI editor's export, made by name from the armature cache.
// It plays one of its animations at a time by the engine clock. An unknown name
// still makes a node, which plays nothing. Draws its image as a placeholder.
class Armature : public Node {
public:
    // How often to play: as the file says, once, or for ever.
    enum class Loop { AsExported, Once, Forever };
    // armature, animation name
    using CompleteListener = std::function<void(Armature* armature, const std::string& animation)>;

    // Never null for a non-empty name; an unknown name is logged.
    static Armature* create(const std::string& name);

    void onEnter() override;
    void update(float dt) override;

    bool play(const std::string& animation, Loop loop = Loop::AsExported);
    // 0 is the first animation of the export.
    bool playByIndex(int index, Loop loop = Loop::AsExported);
    void stop();
    bool isPlaying() const { return playing_; }
    const std::string& getCurrentAnimation() const { return current_; }
    float getCurrentTime() const { return float(time_); }
    std::vector<std::string> getAnimationNames() const;
    bool isKnown() const { return known_; }
    const std::string& getArmatureName() const { return armatureName_; }

    // Multiplies the speed of play.
    void setSpeedScale(float s) { speed_ = s < 0 ? 0 : s; }
    float getSpeedScale() const { return speed_; }

    // Called when an animation ends a run: once for a one-shot, every round for a loop.
    void setCompleteListener(CompleteListener listener) { onComplete_ = std::move(listener); }

    void draw(Renderer& r, const Affine& transform) override;

private:
    bool start(const ArmatureCache::Animation& anim, Loop loop);

    std::string armatureName_, image_;
    std::vector<ArmatureCache::Animation> animations_;
    bool known_ = false;
    std::string current_;
    double length_ = 0, time_ = 0;
    bool loop_ = false, playing_ = false;
    float speed_ = 1;
    uint64_t startFrame_ = 0, serial_ = 0;
    int roundsDone_ = 0;
    CompleteListener onComplete_;
};

} // namespace eng
