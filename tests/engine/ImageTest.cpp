// Image sizes (file, manifest, default), atlas frames, sprites and the image cache.
#include "EngineTest.h"
#include "engine/Actions.h"
#include "engine/Files.h"
#include "engine/ImageCache.h"
#include "engine/ImageSizes.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrames.h"
#include <algorithm>

using namespace eng;

namespace {

const std::string kImages = std::string(ZK_TEST_FIXTURES) + "/engine/images";

class ImageTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The path is set before the lookups start, so names resolve in the fixture folder. The
        // size table, the frames and the image cache are shared by the whole process, so what an
        // earlier test left there is dropped.
        Files::instance().setSearchPaths({kImages});
        ImageSizes::instance().forget();
        SpriteFrames::instance().removeAll();
        ImageCache::instance().removeAll();
    }
    // Counts the log lines that contain `part`, for tests where logged() is not enough because a
    // message must appear exactly once.
    size_t logCount(const std::string& part) const {
        return size_t(std::count_if(logLines().begin(), logLines().end(),
                                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
};

TEST_F(ImageTest, SizesComeFromTheFileThenTheManifestThenTheDefault) {
    struct Case {
        const char* name;
        Size size;
    } cases[] = {
        {"wide.png", {120, 40}},                   // the file wins over its manifest entry
        {"photo.jpg", {57, 33}},                   // JPEG frame header after other segments
        {"listed.png", {200, 100}},                // no file: the manifest
        {"folder with blanks/icon.png", {64, 32}}, // names may hold blanks
        {"broken.png", {78, 78}},                  // unreadable header, not listed
        {"nowhere.png", {78, 78}},
    };
    for (auto& c : cases) EXPECT_EQ(ImageSizes::instance().sizeOf(c.name), c.size) << c.name;
    // An empty name is no missing image: it gets an empty size and not the default of 78 by 78.
    EXPECT_EQ(ImageSizes::instance().sizeOf(""), Size());
    // A bad manifest line is reported by its number and skipped, and the entry for listed.png
    // still counts.
    EXPECT_TRUE(logged("images.manifest line 5"));
    EXPECT_TRUE(logged("cannot read the size of"));
}

TEST_F(ImageTest, AManifestLineCanSizeAWholePrintfForm) {
    // A %d takes digits, so floor_21 fits "%d%d" and floor_x1 does not. "%02d" wants two digits:
    // tx_03 fits, tx_3 does not. box103 fits both box%d (103) and box10%d (3), and the longer form
    // gives it 20 by 20. The plus sign is no repetition, so "aab (7).png" fits nothing.
    ImageSizes::instance().setManifest("78 78 box/floor_%d%d.png\n"
                                       "90 90 box/floor_52.png\n"    // a name listed whole wins
                                       "10 10 box/box%d.png\n"
                                       "20 20 box/box10%d.png\n"     // the longer form wins
                                       "40 40 facebook/tx_%02d.png\n"
                                       "30 30 a+b (%d).png\n");     // other characters stand for themselves
    struct Case {
        const char* name;
        Size size;
    } cases[] = {
        {"box/floor_21.png", {78, 78}}, {"box/floor_52.png", {90, 90}}, {"box/box4.png", {10, 10}},
        {"box/box103.png", {20, 20}},   {"facebook/tx_03.png", {40, 40}}, {"a+b (7).png", {30, 30}},
        {"box/floor_x1.png", {78, 78}}, {"facebook/tx_3.png", {78, 78}}, {"aab (7).png", {78, 78}},
    };
    for (auto& c : cases) EXPECT_EQ(ImageSizes::instance().sizeOf(c.name), c.size) << c.name;
    // The three last are not of any form: the default, with its log line.
    EXPECT_TRUE(logged("'box/floor_x1.png'"));
    EXPECT_TRUE(logged("'facebook/tx_3.png'"));
    // A name that fits a form counts as listed, so it leaves no log line.
    EXPECT_FALSE(logged("'box/floor_21.png'"));
    // A form can be asked for by its own name.
    EXPECT_EQ(ImageSizes::instance().find("box/floor_%d%d.png"), Size(78, 78));
}

TEST_F(ImageTest, AMissingImageIsLoggedOncePerName) {
    // Three rounds over two names ask for each image three times, so a log line per request would
    // give 3 and one shared by all missing images would leave a name out.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sprite::create("a.png")->getContentSize(), Size(78, 78));
        Sprite::create("b.png");
    }
    EXPECT_EQ(logCount("'a.png'"), 1u);
    EXPECT_EQ(logCount("'b.png'"), 1u);
}

TEST_F(ImageTest, ASpriteTakesItsImagesSizeAndFollowsAChangeOfImage) {
    auto* s = Sprite::create("wide.png");
    EXPECT_EQ(s->getContentSize(), Size(120, 40));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The content size is taken again from the new image, so a layout built on the old size has to
    // be redone after this call.
    s->setImage("listed.png");
    EXPECT_EQ(s->getContentSize(), Size(200, 100));
    EXPECT_EQ(s->getImageName(), "listed.png");
}

TEST_F(ImageTest, AtlasFramesGiveSpritesTheirOriginalSize) {
    // One malformed frame does not fail the atlas: it is logged, and the other frames are added.
    ASSERT_TRUE(SpriteFrames::instance().addAtlas("atlas.plist"));
    EXPECT_TRUE(logged("frame 'broken.png' of atlas.plist is malformed"));
    const SpriteFrame* f = SpriteFrames::instance().find("game/turn.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->image, "atlas.png");
    EXPECT_TRUE(f->rotated);
    // The frame is stored turned, so it takes 30 by 50 in the atlas and is drawn 50 by 30, width
    // and height exchanged.
    EXPECT_EQ(f->sourceRect(), Rect(2, 4, 30, 50));
    EXPECT_EQ(f->destRect(), Rect(8, 2, 50, 30));

    auto* s = Sprite::createWithSpriteFrameName("game/turn.png");
    // The size is that of the untrimmed picture. The drawn part lies inside it, from 8 to 58
    // across the 60 and from 2 to 32 across the 36.
    EXPECT_EQ(s->getContentSize(), Size(60, 36));
    ASSERT_NE(s->getSpriteFrame(), nullptr);
    // A frame named like an existing file: the file for create(), the frame when asked for.
    EXPECT_EQ(Sprite::create("wide.png")->getContentSize(), Size(120, 40));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("wide.png")->getContentSize(), Size(7, 7));
    // No file of that name: create() finds the frame.
    EXPECT_EQ(Sprite::create("plain.png")->getContentSize(), Size(20, 20));
    // No frame of that name: taken as a file.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("listed.png")->getContentSize(), Size(200, 100));
}

TEST_F(ImageTest, AMissingOrBrokenAtlasIsLoggedAndAddsNothing) {
    EXPECT_FALSE(SpriteFrames::instance().addAtlas("none.plist"));
    // -1 reports failure both for text that does not parse and for a well-formed list without
    // frames. The second argument is the name used in the log.
    EXPECT_EQ(SpriteFrames::instance().addAtlasText("<plist><dict>", "bad.plist"), -1);
    EXPECT_EQ(SpriteFrames::instance().addAtlasText("<plist><dict><key>x</key><string/></dict></plist>", "x.plist"), -1);
    EXPECT_EQ(SpriteFrames::instance().count(), 0u);
    EXPECT_TRUE(logged("atlas none.plist not found"));
    EXPECT_TRUE(logged("bad.plist"));
    EXPECT_TRUE(logged("x.plist has no frames"));
}

TEST_F(ImageTest, FrameAnimationsShowAtlasFrames) {
    SpriteFrames::instance().addAtlas("atlas.plist");
    auto* s = Sprite::create("listed.png");
    scene()->addChild(s);
    // The two frames last 0.1 s each. The checks come at 0.05 s in the first, at 0.15 s in the
    // second and at 0.25 s after the end, when the last argument, true, has put the sprite's own
    // image back.
    s->runAction(FrameAnimation::create({"plain.png", "game/turn.png"}, 0.1f, true));
    seconds(0.05);
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    seconds(0.1);
    EXPECT_EQ(s->getContentSize(), Size(60, 36));
    seconds(0.1);
    EXPECT_EQ(s->getImageName(), "listed.png");
}

namespace {
// Writes down which draw call was made and for which image, in order. Text and clips are ignored,
// so a test can compare the whole list of image calls.
struct RecordingRenderer : Renderer {
    std::vector<std::string> calls;
    void fillRect(const Affine&, const Size&, Color4B) override { calls.push_back("rect"); }
    void drawImage(const Affine&, const std::string& image, const Size&, Color3B, uint8_t) override {
        calls.push_back("image " + image);
    }
    void drawImagePart(const Affine&, const ImageDraw& d) override {
        // The suffix makes the blend mode part of the compared text, so a sprite that lost its
        // blending would show up.
        calls.push_back("part " + d.image + (d.blend == BlendFunc::additive() ? " additive" : ""));
    }
    void drawText(const Affine&, const std::string&, const TextStyle&, const Size&, uint8_t) override {}
    void pushClip(const Rect&, bool) override {}
    void popClip() override {}
};
} // namespace

TEST_F(ImageTest, SpritesDrawFramesAndBlendingThroughTheImagePartCall) {
    SpriteFrames::instance().addAtlas("atlas.plist");
    auto* plain = Sprite::create("listed.png");
    auto* framed = Sprite::createWithSpriteFrameName("plain.png");
    auto* glow = Sprite::create("listed.png");
    glow->setBlendFunc(BlendFunc::additive());
    scene()->addChild(plain);
    scene()->addChild(framed);
    scene()->addChild(glow);
    RecordingRenderer r;
    stage().visit(r);
    // A whole image with normal blending takes the simple call. An atlas frame needs a part of an
    // image and the glow needs a blend mode, so both take the other one. The order is that in
    // which the children were added.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"image listed.png", "part atlas.png", "part listed.png additive"}));
}

TEST_F(ImageTest, AsyncLoadsAnswerInALaterFrameInOrderAlsoOnFailure) {
    std::vector<std::string> answers;
    auto note = [&](const std::string& name) {
        // The name is copied because the callback runs in a later frame, when note()'s parameter
        // is gone. `answers` is held by reference and outlives the frames stepped here. A null
        // texture stands for a failed load.
        return [&answers, name](Texture* t) {
            answers.push_back(name + (t ? " " + std::to_string(int(t->getContentSize().width)) : " failed"));
        };
    };
    ImageCache::instance().addImageAsync("wide.png", note("wide"));
    ImageCache::instance().addImageAsync("nowhere.png", note("nowhere"));
    ImageCache::instance().addImageAsync("listed.png", note("listed"));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(ImageCache::instance().pending(), 3u);
    frames(1);
    // One frame answers the whole queue in the order of the requests, and the failure in the
    // middle does not hold up the one after it.
    EXPECT_EQ(answers, (std::vector<std::string>{"wide 120", "nowhere failed", "listed 200"}));
    EXPECT_EQ(ImageCache::instance().pending(), 0u);
    EXPECT_TRUE(logged("image cache: cannot load 'nowhere.png'"));
    EXPECT_NE(ImageCache::instance().getTexture("wide.png"), nullptr);

    // A request made inside a frame is answered in the next one.
    answers.clear();
    scene()->runAction(Call::create([&] { ImageCache::instance().addImageAsync("photo.jpg", note("photo")); }));
    frames(1);
    EXPECT_TRUE(answers.empty());
    frames(1);
    EXPECT_EQ(answers, std::vector<std::string>{"photo 57"});
}

TEST_F(ImageTest, TheProjectManifestParses) {
    auto text = Files::readFile(std::string(ZK_TEST_RES) + "/images.manifest");
    ASSERT_TRUE(text.has_value());
    clearLog();
    // The second argument is the name that begins the parser's messages, and the search below
    // relies on it.
    ImageSizes::instance().setManifest(*text, "images.manifest");
    EXPECT_FALSE(logged("images.manifest line"));
}

} // namespace
