#pragma once
#include "core/ScreenLayer.h"

// The home screen of the daily event: a route of eight event levels.
class Carnival : public ScreenLayer {
public:
    // A new scene holding one new route layer.
    static eng::Scene* createScene();
    static Carnival* create();
    bool init() override;

    // The live route layer, or null.
    static Carnival* myCarnivalScene;
    // A run of the route is in progress (cleared when the map is built).
    static bool m_isPlay;
    // The last event level was won and the route leads on to the next.
    static bool m_playNext;
    // The event level being played, 1 to 8.
    static int g_curLevel;

    // The route's top bar (lifted above the goods popup).
    eng::Node* topBar = nullptr;

    // The goods popup lifts the route's bar (its touches stay) and flies coins to its counter.
    eng::Node* coinBarNode() const override { return topBar; }
    bool coinBarKeepsTouches() const override { return true; }
    std::optional<eng::Vec2> coinTarget() const override { return eng::Vec2(130, 1200); }

protected:
    ~Carnival() override;
};
