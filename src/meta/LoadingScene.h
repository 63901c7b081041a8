#pragma once
#include "core/ScreenLayer.h"
#include <array>

namespace eng {
class ProgressTimer;
class SkeletonNode;
class Sprite;
class Texture;
} // namespace eng

// The first scene of the app: the title picture, the logo and a progress bar
// while the caches that every later screen draws from fill, one item per tick
// (images, armatures, skeletons with the particle pool, sounds). Then it reads
// the sound switches and the level configuration and routes the player: the
// very first run goes straight into level 1, every later one to the title.
class LoadingScene : public ScreenLayer {
public:
    // The preload tables, in the order of loading.
    static const std::array<const char*, 34> imageNames;
    // Armature base paths B, each loaded from B + "0.png", B + "0.plist", B + ".ExportJson".
    static const std::array<const char*, 18> aniNames;
    // Skeleton cache keys and the base paths F of their files (F + ".atlas", F + ".json").
    static const std::array<const char*, 50> spineNames;
    static const std::array<const char*, 50> spineFiles;
    // Sound effects; two rows repeat earlier ones and count toward the bar all the same.
    static const std::array<const char*, 89> mucisNames;
    // Every item of the four tables: the bar's denominator.
    static constexpr int kItems = 34 + 18 + 50 + 89;
    // Seconds between two loading steps.
    static constexpr float kStep = 0.06f;

    // A new scene holding one new loading layer (empty when the layer cannot be built).
    static eng::Scene* createScene();
    static LoadingScene* create();
    bool init() override;
    // Builds the screen and starts the intro.
    void initUi();

    // The four steps, each on a schedule of its own every 0.06 s.
    void loadImage(float dt);
    void loadAnimature(float dt);
    void loadSpineAni(float dt);
    void loadMusic(float dt);
    // One image has loaded (or failed).
    void loadingCallBack(eng::Texture* texture, int index);
    // The end of loading and the routing.
    void loadComplete();

    // ---- loading without the screen, for a level opened straight from the
    // command line: every table at once, then what completion reads.
    // Fills the caches from the tables now (the title's two skeletons too).
    static void loadAllNow();
    // The common steps of completion: the music, the sound switches, the last
    // particle system and the level configuration (and the map's level count).
    static void finishLoading();

    int nextImage = 0;
    int imagesLoaded = 0;
    int aniLoaded = 0;
    int spineLoaded = 0;
    int musicLoaded = 0;

    eng::ProgressTimer* loadingBar = nullptr;
    eng::SkeletonNode* logo = nullptr;

private:
    void intro();
    void setBar();
    static void registerTitleSkeletons();
    // The large obstacle and the car play skeletons that the list above leaves out.
    static void registerBoardSkeletons();
    static void loadArmature(int index);
    static void loadSkeleton(int index);

    eng::Sprite* loadingText = nullptr;
    eng::Sprite* loadingUnder = nullptr;
};
