#pragma once
#include "board/GameKernel.h"
#include <string>

// The board of an event level: a normal board played on the event's own maps
// ("jiannianhua/map/map<level>_<variant>.tmx", a variant drawn at random at
// every start) and backgrounds, won on the event's own win screen. The level
// scene builds it while the scene type is 1.
class CarnivalGame : public GameKernel {
public:
    static constexpr int kVariants = 3;

    static CarnivalGame* create();
    bool init() override;
    // Loads the event map of Carnival::g_curLevel, then the level's properties.
    void initData() override;
    // The board's display with the event's backgrounds.
    void initUi() override;
    // The win music and the event's win screen.
    void showWin() override;

    // The map file of a route level's variant.
    static std::string mapFile(int level, int variant);
};
