#pragma once
#include "Node.h"
#include "Ref.h"
#include "SkeletonData.h"
#include <deque>
#include <functional>
#include <map>
#include <string>

namespace eng {

// A skeletal animation on the screen. It plays named animations on numbered
// tracks by the engine clock: each track has the animation it plays now and a
// queue of what comes next. It draws the atlas's page as a placeholder over the
// skeleton's bounds.
class SkeletonNode : public Node {
public:
    // track, animation name
    using CompleteListener = std::function<void(int track, const std::string& animation)>;

    // Null (with a log line) when there is no data.
    static SkeletonNode* create(SkeletonData* data);
    // Reads the files through the shared data, so they are read once.
    static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile);

    void onEnter() override;
    void update(float dt) override;

    // Replaces what the track plays and drops what was queued on it. False, with
    // a log line, for an animation the skeleton does not have.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues an animation after the last one of the track. delay > 0: seconds after
    // that one starts; delay <= 0: when its first run ends, plus delay. On an empty
    // track it starts after `delay` (at once for 0).
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTrack(int track = 0);
    void clearTracks();
    // The animation the track plays now ("" when none); a finished one-shot stays
    // there, holding its last pose.
    std::string getCurrentAnimation(int track = 0) const;
    // Seconds the track's current animation has played (time scale applied).
    float getTrackTime(int track = 0) const;

    // Multiplies the speed of every track.
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }
    // Cross-fades are kept but have no effect on this stand-in.
    void setMix(const std::string& from, const std::string& to, float seconds);
    float getMix(const std::string& from, const std::string& to) const;

    // Called when an animation ends a run: once for a one-shot, every round for a loop.
    void setCompleteListener(CompleteListener listener) { onComplete_ = std::move(listener); }

    // The bone's setup position in the node's space; the node's origin when the bone is unknown.
    Vec2 getBonePosition(const std::string& bone) const;
    // The skeleton's bounds in the parent's space.
    Rect getBoundingBox() const override;

    SkeletonData* getData() const { return data_.get(); }
    void draw(Renderer& r, const Affine& transform) override;

private:
    struct Entry {
        std::string name;
        bool loop = false;
        double length = 0;
        double delay = 0;     // while queued: when it starts, in the previous entry's time
        double time = 0;
        bool completed = false;
        uint64_t createdFrame = 0;
        uint64_t serial = 0;
    };
    struct Track {
        bool hasCurrent = false;
        Entry current;
        double idle = 0;  // time on a track without a current entry, for a delayed first entry
        std::deque<Entry> queue;
    };

    bool makeEntry(const std::string& name, bool loop, Entry& out) const;
    // Advances one track; false when a listener changed the track (stop for this frame).
    void advance(int index, double dt);
    bool complete(int index, const Entry& e, int times);

    RefPtr<SkeletonData> data_;
    std::map<int, Track> tracks_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float timeScale_ = 1;
    CompleteListener onComplete_;
    uint64_t nextSerial_ = 1;
};

} // namespace eng
