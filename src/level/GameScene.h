#pragma once
#include "core/CoinChase.h"
#include "core/ScreenLayer.h"
#include "core/Screens.h"

namespace eng {
class Button;
class Label;
} // namespace eng

// The layer that hosts one level: it builds the board controller the scene type
// asks for, opens the iris over it, shows the coin bar and carries the level's
// state for the result screens and panels.
class GameScene : public ScreenLayer {
public:
    // The kinds of level a level scene builds (g_sceneType).
    enum SceneType { kNormal = Screens::kNormalLevel, kEvent = Screens::kEventLevel, kTimed = Screens::kTimedLevel };
    // The level's state (gameState).
    enum State { kPlaying = 0, kWon = 1, kLost = 2, kSettingsOpen = 3 };

    // Where the board controller and the coin bar stand on the layer.
    static constexpr int kBoardZ = 2;
    static constexpr int kCoinBarZ = 0;
    // The coin shop the coin bar opens.
    static constexpr int kShopZ = 500;
    static constexpr int kShopTag = 10002;
    // Seconds between two steps of the coin counter.
    static constexpr float kCoinTick = 0.05f;
    // How the coin counter chases the stock: a drop at once, a rise in steps.
    static const CoinChase kCoinChase;

    // A new scene holding one new level layer.
    static eng::Scene* createScene();
    static GameScene* create();
    // The start of a level: the board, the iris, the coin bar, the music.
    bool init() override;
    // Builds the board controller of the scene type, opens the iris and reports the start.
    void initUi();
    // Builds the coin bar.
    void initTop();
    // One step of the coin counter toward the stock.
    void updataCoin(float dt);

    // The live level layer, or null; set when a level is built, cleared by the
    // map and the event route, and by the layer's destructor if it still points
    // to that layer.
    static GameScene* myGameScene;
    // 0 normal, 1 event, 2 timed (kept in core as Screens::levelKind, where the
    // music reads it).
    static int& g_sceneType;
    // The automatic level test is on; never cleared once set.
    static bool g_automaticMode;
    // The run was given its seed: a level keeps the random numbers as they run
    // instead of reseeding from the clock, so the seed replays the whole run.
    static bool keepSeed;

    // The coin bar at the top right (z 0 under the board until a screen raises it).
    eng::Button* coinBar = nullptr;
    // 0 playing, 1 won, 2 lost, 3 settings panel open.
    int gameState = kPlaying;
    // The coin count the coin bar shows.
    int shownCoin = 0;
    // The coin count inside the bar.
    eng::Label* coinLabel = nullptr;

    // ---- what core asks of the running level
    bool isLevel() const override { return true; }
    eng::Node* coinBarNode() const override;
    bool levelInPlay() const override { return gameState == kPlaying; }
    GameKernel* levelBoard() const override;

protected:
    ~GameScene() override;

private:
    void showCoin();
};
