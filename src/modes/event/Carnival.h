#pragma once
#include "engine/Scene.h"

// The home screen of the daily event: a route of eight event levels.
class Carnival : public eng::Layer {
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

protected:
    ~Carnival() override;
};
