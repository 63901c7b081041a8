#pragma once
#include "engine/Action.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// The animation of a layout file, run on the layout's root node: a number of
// frames at a frame rate (60 by default), named frame ranges, named events on
// frames, and optional key-framed tracks that move, scale, turn, fade, show or
// hide nodes of the layout (found by name). Nothing plays until play() is
// called; then it advances on the engine clock from the next frame on, fires
// every event whose frame it reaches, and stops at the end of the range (or
// starts it again when looping). It stays on its node until the node goes.
class Timeline : public Action {
public:
    enum class Property { Position, Scale, Rotation, Opacity, Visible };
    struct Key {
        int frame = 0;
        float a = 0, b = 0;  // x and y for position and scale; a alone otherwise
    };
    struct Track {
        std::string node;  // empty: the node the timeline runs on
        Property property = Property::Position;
        std::vector<Key> keys;  // by frame
    };
    using EventFn = std::function<void(const std::string& event, int frame)>;

    static Timeline* create(int frameCount, float fps = 60);

    int getFrameCount() const { return frames_; }
    float getFps() const { return fps_; }

    void addAnimation(const std::string& name, int from, int to);
    bool hasAnimation(const std::string& name) const { return animations_.count(name) > 0; }
    void addFrameEvent(int frame, const std::string& name);
    void addTrack(Track track);

    // Plays frames `from` to `to` (kept within the timeline).
    void play(int from, int to, bool loop);
    void gotoFrameAndPlay(int from, int to, bool loop) { play(from, to, loop); }
    // Plays a named range; false (with a log line) when there is none.
    bool play(const std::string& animation, bool loop);
    // Shows one frame and stops there.
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    bool isPlaying() const { return playing_; }
    int getCurrentFrame() const { return current_; }
    int getStartFrame() const { return from_; }
    int getEndFrame() const { return to_; }

    // Called for every event frame reached, with the event's name.
    void setFrameEventCallback(EventFn fn) { onEvent_ = std::move(fn); }
    // Called when a range that does not loop has played to its end.
    void setLastFrameCallback(std::function<void()> fn) { onLastFrame_ = std::move(fn); }

    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    // Fires the events on frames after `after` up to `upTo`; false when a
    // callback took the timeline off its node.
    bool fire(int after, int upTo);
    void applyTracks(float frame);

    int frames_ = 0;
    float fps_ = 60;
    std::map<std::string, std::pair<int, int>> animations_;
    std::multimap<int, std::string> events_;
    std::vector<Track> tracks_;
    EventFn onEvent_;
    std::function<void()> onLastFrame_;

    bool playing_ = false, loop_ = false;
    int from_ = 0, to_ = 0, current_ = 0, fired_ = -1;
    double elapsed_ = 0;
};

} // namespace eng
