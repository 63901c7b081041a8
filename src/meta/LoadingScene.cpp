/*
 * Fills the shared caches in four chained phases behind a progress bar, then routes the player to
 * the title or into level 1. initUi builds the screen and, after a short delay, intro schedules
 * loadImage; the last image answer starts loadAnimature, which hands over to loadSpineAni, then
 * loadMusic, then loadComplete. The phases run on named schedules, and their counters feed setBar.
 * A few skeletons outside the tables are registered first, because the logo is drawn from one of
 * them. loadAllNow fills the same caches in one blocking call without a layer, and finishLoading
 * holds the steps that follow the filling.
 */
#include "meta/LoadingScene.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/ParticalPool.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "core/TimeRecorder.h"
#include "engine/Actions.h"
#include "engine/ArmatureCache.h"
#include "engine/Audio.h"
#include "engine/ImageCache.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LevelScene.h"
#include "meta/StartScene.h"
#include <string>

using namespace eng;

// The first twelve rows are chapter art that MapNode asks for as "level/<type>.png". Rows, array
// size and kItems belong together: one more row means raising both numbers. A size larger than the
// number of rows would leave null pointers at the end, which the loaders cannot use.
const std::array<const char*, 34> LoadingScene::imageNames = {
    "level/1.png", "level/2.png", "level/3.png", "level/4.png", "level/5.png", "level/6.png", "level/7.png",
    "level/8.png", "level/9.png", "level/10.png", "level/11.png", "level/12.png", "daoju/daojubg.png",
    "daoju/daoju1.png", "daoju/daoju2.png", "daoju/daoju3.png", "daoju/daoju4.png", "daoju/daoju5.png",
    "daoju/daoju6.png", "daoju/daoju7.png", "daoju/daoju8.png", "daoju/daoju9.png", "daoju/daoju10.png",
    "daoju/font_gold.png", "daoju/font_shu.png", "daoju/jintiao.png", "daoju/btn_claim.png", "game/heibg.png",
    "game/bluebg.png", "ui/fuhuo/btn_35_0.png", "ui/fuhuo/btn_45_15.png", "ui/fuhuo/btn_55_25.png",
    "ui/fuhuo/btn_55_30.png", "ui/win/winbgguang.png"
};

const std::array<const char*, 18> LoadingScene::aniNames = {
    "ani/ice/ice", "ani/jiangpingzhanshi02/jiangpingzhanshi02", "ani/qiqiubaozha/qiqiubaozha",
    "ani/sanjiaojiantou/sanjiaojiantou", "ani/yuansubiansheng/yuansubiansheng",
    "ani/guojiangcaochengse/guojiangcaochengse", "ani/guojiangcaofense/guojiangcaofense",
    "ani/guojiangcaohongse/guojiangcaohongse", "ani/guojiangcaohuangse/guojiangcaohuangse",
    "ani/guojiangcaolanse/guojiangcaolanse", "ani/guojiangcaolvse/guojiangcaolvse",
    "ani/guojiangcaoqianlanse/guojiangcaoqianlanse", "ani/guojiangcaozise/guojiangcaozise",
    "ani/guojiangcaodaocao/guojiangcaodaocao", "ani/guojiangcaoniunai/guojiangcaoniunai", "ani/jelly/jelly",
    "ani/yanhua2/yanhua2", "ani/yanhua2/baozha002"
};

// Row i is the cache key for row i of spineFiles, so insert or remove at the same place in both
// tables. Row 4 pairs "color" with "ani/qiu/skeleton": key and folder may differ, and a shift in
// one table would file the later skeletons under wrong keys.
const std::array<const char*, 50> LoadingScene::spineNames = {
    "hengshuxiao", "kala", "cage", "boom", "color", "daoju1", "daoju2", "daoju3", "paopaodiban",
    "facebooklink", "xiang_ani", "gift_box", "exp_baoxiang", "daoju_ad", "exp_win", "exp_lose", "exp_sale",
    "exp_prop", "exp_prop_out", "exp_combine", "exp_vip", "exp_men", "exp_vip_game", "exp_pai", "exp_pai_top",
    "exp_rate", "exp_guanqiabiao", "icon_vip", "icon_spin", "icon_pai", "icon_daily", "icon_sale", "role1_exp",
    "role2_exp", "role3_exp", "role4_exp", "getgift_exp", "xinsui", "live_exp", "exp_casting_win", "exp_xian",
    "shikong", "bonustime", "obstacle_51", "win_card", "beike", "daily_exp", "target_exp", "haidaochuanzhang",
    "nodig"
};

// The last part of a path is the base name of the files, which is not always "skeleton": row 32
// yields ani/role1_exp/haidaochuanzhang.atlas and .json.
const std::array<const char*, 50> LoadingScene::spineFiles = {
    "ani/hengshuxiao/skeleton", "ani/kala/skeleton", "ani/cage/skeleton", "ani/boom_zhadan/skeleton",
    "ani/qiu/skeleton", "ani/daoju1/skeleton", "ani/daoju2/skeleton", "ani/daoju3/skeleton",
    "ani/paopaodiban/skeleton", "ani/facebooklink/skeleton", "ani/xiang_ani/skeleton", "ani/gift_box/skeleton",
    "ani/exp_baoxiang/skeleton", "ani/daoju_ad/skeleton", "ani/exp_win/skeleton", "ani/exp_lose/skeleton",
    "ani/exp_sale/skeleton", "ani/exp_prop/skeleton", "ani/exp_prop_out/skeleton", "ani/exp_combine/skeleton",
    "ui/vip/exp_vip/skeleton", "ui/vip/exp_men/skeleton", "ui/vip/exp_vip_game/skeleton",
    "ani/exp_pai/skeleton", "ani/exp_pai_top/skeleton", "ani/exp_rate/skeleton",
    "ani/exp_guanqiabiao/skeleton", "ani/icon_vip/skeleton", "ani/icon_spin/skeleton", "ani/icon_pai/skeleton",
    "ani/icon_daily/skeleton", "ani/icon_sale/skeleton", "ani/role1_exp/haidaochuanzhang",
    "ani/role2_exp/nvhaidao", "ani/role3_exp/shuishou", "ani/role4_exp/houzi", "ani/getgift_exp/skeleton",
    "ani/expaysure/skeleton", "ani/live_exp/skeleton", "casting/exp_casting_win/skeleton",
    "ani/exp_xian/skeleton", "ani/shikong_exp/skeleton", "ani/bonustime/skeleton", "ani/obstacle_51/skeleton",
    "ani/win_card/skeleton", "ani/beike/skeleton", "ani/daily_exp/skeleton", "ani/target_exp/skeleton",
    "ani/target_exp/haidaochuanzhang", "newworld/nodig/skeleton"
};

const std::array<const char*, 89> LoadingScene::mucisNames = {
    "music/5left.mp3", "music/add5move.mp3", "music/bomb.mp3", "music/Boost2.mp3", "music/bubbles3.mp3",
    "music/build.mp3", "music/beike.mp3", "music/digshot.mp3", "music/zhenzhu.mp3", "music/voice_match3.mp3",
    "music/voice_match4.mp3", "music/click.mp3", "music/CollectTarget.mp3", "music/dan1.mp3",
    "music/daocao1.mp3", "music/daoju_1.mp3", "music/daoju_2.mp3", "music/digbox.mp3",
    "music/diamond_collect.mp3", "music/exchange.mp3", "music/fruit1.mp3", "music/fruit2.mp3",
    "music/get_coin.mp3", "music/get_life.mp3", "music/get_prop.mp3", "music/guochang.mp3",
    "music/hengshu.mp3", "music/hengshu2.mp3", "music/ice.mp3", "music/keyborad.mp3", "music/map_tip.mp3",
    "music/matchbonus1.mp3", "music/matchbonus2.mp3", "music/move_broad.mp3", "music/niba.mp3",
    "music/nice.mp3", "music/obstacle_1.mp3", "music/obstacle_2.mp3", "music/obstacle_3.mp3",
    "music/outoflives.mp3", "music/outofmove.mp3", "music/paoshuiguo.mp3", "music/perfect.mp3",
    "music/pk_lose.mp3", "music/pop_layer.mp3", "music/popup_star1.mp3", "music/reward.mp3",
    "music/runout.mp3", "music/soil.mp3", "music/songshu_tiao.mp3", "music/spin_1.mp3", "music/spin_2.mp3",
    "music/spin_3.mp3", "music/split.mp3", "music/swap.mp3", "music/target_1.mp3", "music/target_2.mp3",
    "music/task_1.mp3", "music/tool_0.mp3", "music/tool_1.mp3", "music/tool_2.mp3", "music/voice_amazing.mp3",
    "music/voice_good.mp3", "music/voice_great.mp3", "music/voice_nice.mp3", "music/voice_perfect.mp3",
    "music/voice_wonderful.mp3", "music/luodi.mp3", "music/yun_1.mp3", "music/yun_2.mp3",
    "music/voice_bomb.mp3", "music/voice_bonustime.mp3", "music/voice_fall.mp3", "music/voice_merge.mp3",
    "music/voice_rocket.mp3", "music/voice_match3.mp3", "music/voice_match4.mp3", "music/voice_kaixiang.mp3",
    "music/card_up.mp3", "music/combo1.mp3", "music/combo2.mp3", "music/combo3.mp3", "music/combo4.mp3",
    "music/shell_collect.mp3", "music/line_ready.mp3", "music/line.mp3", "music/bigreward.mp3",
    "music/appear.mp3", "music/laugh.mp3"
};

Scene* LoadingScene::createScene() {
    auto* scene = Scene::create();
    if (!scene) return nullptr;
    scene->setName("LoadingScene");
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() { return makeRef<LoadingScene>(); }

bool LoadingScene::init() {
    if (!initScreen("LoadingScene")) return false;
    // Images need two counters because requests run ahead of their answers. In the other three
    // phases one counter is both the next index and the number done, so it must start at 0.
    nextImage = imagesLoaded = aniLoaded = spineLoaded = musicLoaded = 0;
    initUi();
    return true;
}

// Outside the tables, so these do not count toward the bar. initUi must call this before it asks
// the cache for "logo_exp".
void LoadingScene::registerTitleSkeletons() {
    // The title screen shows these two again; the folder name holds a blank.
    auto* cache = SpinAnimation::getInstance();
    cache->addSkeletonData("index_chuan_exp", "ani/index_chuan_exp/skeleton.atlas", "ani/index_chuan_exp/skeleton.json");
    cache->addSkeletonData("logo_exp", "ani/index logo_exp/skeleton.atlas", "ani/index logo_exp/skeleton.json");
}

void LoadingScene::registerBoardSkeletons() {
    // Without them a large obstacle or a car stands on the board unseen.
    auto* cache = SpinAnimation::getInstance();
    cache->addSkeletonData("pizza", "ani/pizza/skeleton.atlas", "ani/pizza/skeleton.json");
    cache->addSkeletonData("banbanji", "ani/banbanji/skeleton.atlas", "ani/banbanji/skeleton.json");
}

// The order matters: the skeletons are registered before the logo is made. The pictures used here
// are not in imageNames, so the screen does not depend on the preload it reports on.
void LoadingScene::initUi() {
    const float w = winSize.width, h = winSize.height;
    registerTitleSkeletons();
    registerBoardSkeletons();

    auto* bg = Sprite::create("home1.png");
    bg->setPosition(w / 2, h / 2);
    bg->setScale(2);
    addChild(bg, 0);

    // The logo may be null, so it is tested here and again in intro. It stays hidden until intro
    // starts its animation.
    logo = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("logo_exp"));
    if (logo) {
        logo->setPosition(w / 2, h / 2 + 100);
        logo->setVisible(false);
        addChild(logo, 10);
    }

    // The bar grows from its left edge.
    loadingBar = ProgressTimer::create(Sprite::create("loading_top.png"));
    loadingBar->setName("loadingBar");
    loadingBar->setPosition(w / 2, 400);
    loadingBar->setType(ProgressTimer::Type::Bar);
    // A midpoint x of 0 pins the left edge, and a change rate of {1, 0} lets the percentage alter
    // the width only, so the bar keeps its full height.
    loadingBar->setMidpoint({0, 0.5f});
    loadingBar->setBarChangeRate({1, 0});
    loadingBar->setPercentage(0);
    addChild(loadingBar, 2);

    loadingText = Sprite::create("loading_txt.png");
    loadingText->setPosition(w / 2, 400);
    loadingText->setOpacity(0);
    addChild(loadingText, 12);

    // Added after the background, so drawn above it and below the bar.
    loadingUnder = Sprite::create("loading_under.png");
    loadingUnder->setPosition(w / 2, 400);
    loadingUnder->setOpacity(0);
    addChild(loadingUnder, 0);

    // Nothing from the tables loads before this fires: intro is where the first phase gets its
    // schedule.
    runAction(Sequence::create({Delay::create(0.1f), Call::create([this] { intro(); })}));
}

// At one step per 0.06 s the phases need 34 ticks for the images, then 19, 51 and 90 for the
// others, each with one closing tick. That is 194 ticks, or about 11.6 s when the image answers
// come promptly.
void LoadingScene::intro() {
    schedule([this](float dt) { loadImage(dt); }, kStep, "loadImage");
    if (logo) {
        logo->setVisible(true);
        // "animation" plays once, and "animation2" is queued behind it on the same track 0 and
        // loops until the scene goes.
        logo->setAnimation(0, "animation", false);
        logo->addAnimation(0, "animation2", true, 0);
    }
    loadingText->runAction(FadeIn::create(0.2f));
    loadingUnder->runAction(FadeIn::create(0.2f));
}

// Every item weighs the same, whatever its size. After 34 images and 18 armatures, 52 of 191 items
// give 27.2 percent; the last sound gives exactly 100.
void LoadingScene::setBar() {
    const int done = imagesLoaded + aniLoaded + spineLoaded + musicLoaded;
    loadingBar->setPercentage(float(done) * 100.f / float(kItems));
}

// ---- the four phases; each learns that it is done on the tick after its last
// item, and then starts the next one's schedule.

void LoadingScene::loadImage(float) {
    // This ends the requests only. Some answers may still be due, so the armature phase is started
    // by loadingCallBack and not here.
    if (nextImage > int(imageNames.size()) - 1) {
        unschedule("loadImage");
        return;
    }
    // The cursor moves on at once, before the answer arrives, so the next tick asks for the next
    // image. The callback gets its own copy of the index.
    const int index = nextImage++;
    // The answer comes in a later frame; the layer is kept until it has.
    RefPtr<LoadingScene> self(this);
    ImageCache::instance().addImageAsync(imageNames[index],
                                         [self, index](Texture* texture) { self->loadingCallBack(texture, index); });
}

// Counts answers, whatever their order; neither argument is used. The count rises by one per
// answer, so the equality holds once and the armature phase is scheduled once. An image that never
// answered would stop the loading here.
void LoadingScene::loadingCallBack(Texture*, int) {
    ++imagesLoaded;
    setBar();
    if (imagesLoaded == int(imageNames.size())) schedule([this](float dt) { loadAnimature(dt); }, kStep, "loadAnimature");
}

// The digit 0 belongs to the picture and its plist, not to the ExportJson. Row 0, "ani/ice/ice",
// gives ani/ice/ice0.png, ani/ice/ice0.plist and ani/ice/ice.ExportJson.
void LoadingScene::loadArmature(int index) {
    const std::string base = aniNames[index];
    // A missing file set is logged by the cache and counts as loaded.
    ArmatureCache::instance().addFileSet(base + "0.png", base + "0.plist", base + ".ExportJson");
}

// The end test comes before the load, so the index stays within 0 to 17. Tick 18 loads the last
// row, and tick 19 finds the counter at 18, stops this schedule and starts the skeletons.
void LoadingScene::loadAnimature(float) {
    if (aniLoaded > int(aniNames.size()) - 1) {
        unschedule("loadAnimature");
        schedule([this](float dt) { loadSpineAni(dt); }, kStep, "loadSpineAni");
        return;
    }
    loadArmature(aniLoaded);
    ++aniLoaded;
    setBar();
}

// Shared by the stepwise phase and loadAllNow, so both call initPool 50 times here; finishLoading
// adds one more call.
void LoadingScene::loadSkeleton(int index) {
    // One particle system per skeleton; a missing skeleton is logged and counts as loaded.
    ParticalPool::getInstance()->initPool();
    // The same index reads both tables: 37 registers "xinsui" from ani/expaysure/skeleton.atlas
    // and ani/expaysure/skeleton.json.
    const std::string base = spineFiles[index];
    SpinAnimation::getInstance()->addSkeletonData(spineNames[index], base + ".atlas", base + ".json");
}

// Works like loadAnimature: 50 loading ticks, then one that starts the sounds.
void LoadingScene::loadSpineAni(float) {
    if (spineLoaded > int(spineNames.size()) - 1) {
        unschedule("loadSpineAni");
        schedule([this](float dt) { loadMusic(dt); }, kStep, "loadMusic");
        return;
    }
    loadSkeleton(spineLoaded);
    ++spineLoaded;
    setBar();
}

// The last phase. The schedule is removed before loadComplete runs, so completion and its routing
// happen once, one tick after the bar has reached 100 percent.
void LoadingScene::loadMusic(float) {
    if (musicLoaded > int(mucisNames.size()) - 1) {
        unschedule("loadMusic");
        loadComplete();
        return;
    }
    Audio::instance().preloadEffect(mucisNames[musicLoaded]);
    ++musicLoaded;
    setBar();
}

// Blocks until all tables are through: images use addImage instead of the asynchronous call, and
// no counter or bar is touched. It does not call finishLoading, so the caller has to do that
// afterwards.
void LoadingScene::loadAllNow() {
    registerTitleSkeletons();
    registerBoardSkeletons();
    for (const char* image : imageNames) ImageCache::instance().addImage(image);
    for (int i = 0; i < int(aniNames.size()); ++i) loadArmature(i);
    for (int i = 0; i < int(spineNames.size()); ++i) loadSkeleton(i);
    for (const char* sound : mucisNames) Audio::instance().preloadEffect(sound);
}

// Both sound switches count as on when the store holds no value for them. The level configuration
// has to be read before the level count is copied from it.
void LoadingScene::finishLoading() {
    AudioUtils::init();
    auto& store = Store::instance();
    AudioUtils::music = store.getBool("music", true);
    AudioUtils::sound = store.getBool("sound", true);
    ParticalPool::getInstance()->initPool();
    TargetUtils::getInstance()->initXml();
    // The first level is played before any map has copied the level count.
    LevelScene::MAX_LEVEL = TargetUtils::Max_Levels;
}

// finishLoading runs before either route, so the next scene finds the switches and the level count
// set.
void LoadingScene::loadComplete() {
    log("------- loadComplete ------");
    finishLoading();
    auto& store = Store::instance();
    // A missing key reads as true, which marks the first run. Once false is stored, later starts
    // go to the title.
    if (!store.getBool("isOneComeOn1Level", true)) {
        Stage::instance().replaceScene(StartScene::createScene());
        return;
    }
    // The very first run: straight into level 1 once the iris has closed. An app
    // closed before then takes this path again on its next start.
    JumpScene::leaveUi([] {
        // Cleared inside the callback, not before leaveUi, so that the flag changes only when
        // level 1 is really about to open. curLevel is set before the game scene is created, so
        // nothing built there meets an older value.
        Store::instance().setBool("isOneComeOn1Level", false);
        LevelScene::curLevel = 1;
        Stage::instance().replaceScene(GameScene::createScene());
    });
    // These lines do not wait for the iris: they run as soon as leaveUi returns. An app closed
    // before the callback therefore stores and reports them again on its next start.
    store.setBool("vision-2.9.3", false);
    TimeRecorder::recordCurrentDate("new-login-time");
    store.setBool("new-player", true);
    auto* sdk = SDKUtil::getInstance();
    sdk->addUserEvent("LEVEL", "1");
    sdk->FireLevelUp("1", 1);
}
