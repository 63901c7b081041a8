#include "DesktopFixture.h"
#include "desktop/FontBook.h"
#include "desktop/ImageBook.h"
#include "desktop/OffscreenFrame.h"
#include "desktop/SdlRenderer.h"
#include "engine/Files.h"
#include <SDL_image.h>
#include <memory>

using desktop::SdlRenderer;

namespace {

// Draws at half size: 360 x 640 pixels for the 720 x 1280 design.
class RendererTest : public test::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        stage().setFrameSize(360, 640);
        std::string error;
        ASSERT_TRUE(frame.open(360, 640, error)) << error;
        r = std::make_unique<SdlRenderer>(frame.renderer(), fonts);
        r->begin({0, 0, 0});
    }
    void TearDown() override {
        r.reset();
        DesktopTest::TearDown();
    }
    Rgb at(int x, int y) { return pixel(frame.surface(), x, y); }
    static eng::Affine move(float x, float y) {
        eng::Affine a;
        a.tx = x;
        a.ty = y;
        return a;
    }
    int countNot(Rgb background, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!(at(x, y) == background)) ++n;
        return n;
    }

    desktop::OffscreenFrame frame;
    desktop::FontBook fonts;
    std::unique_ptr<SdlRenderer> r;
};

TEST_F(RendererTest, TheDesignSpaceIsScaledToTheHeightWithYUp) {
    EXPECT_FLOAT_EQ(r->scale(), 0.5f);
    r->fillRect(move(0, 0), {100, 100}, {255, 0, 0, 255});          // bottom left
    r->fillRect(move(620, 1180), {100, 100}, {0, 255, 0, 255});     // top right
    EXPECT_EQ(at(10, 630), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(49, 591), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(51, 589), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(350, 10), (Rgb{0, 255, 0}));

    // Half opacity blends with what is below.
    r->fillRect(move(0, 0), {100, 100}, {0, 0, 255, 128});
    EXPECT_TRUE(near(at(10, 630), {127, 0, 128}));
}

TEST_F(RendererTest, RotationAndScaleComeThroughTheTransform) {
    // A 200 x 20 bar turned 90 degrees clockwise about its own origin at (360, 640):
    // it then runs downwards from there.
    eng::Affine t = move(360, 640);
    eng::Affine turn;
    turn.a = 0;
    turn.b = -1;
    turn.c = 1;
    turn.d = 0;
    r->fillRect(t * turn, {200, 20}, {255, 255, 255, 255});
    EXPECT_EQ(at(185, 360), (Rgb{255, 255, 255}));  // (370, 560) in design points
    EXPECT_EQ(at(200, 300), (Rgb{0, 0, 0}));        // where it would be unturned
}

TEST_F(RendererTest, MissingImagesGetAStandInColouredByTheirName) {
    r->drawImage(move(0, 1000), "game/gem_red.png", {200, 200}, eng::Color3B::white(), 255);
    r->drawImage(move(400, 1000), "game/gem_blue.png", {200, 200}, eng::Color3B::white(), 255);
    // Sample away from the name written in the middle.
    Rgb red = at(20, 55), blue = at(220, 55);
    eng::Color3B c1 = desktop::ImageBook::colourFor("game/gem_red.png");
    eng::Color3B c2 = desktop::ImageBook::colourFor("game/gem_blue.png");
    EXPECT_TRUE(near(red, {c1.r, c1.g, c1.b}));
    EXPECT_TRUE(near(blue, {c2.r, c2.g, c2.b}));
    EXPECT_FALSE(c1 == c2);
    EXPECT_TRUE(desktop::ImageBook::colourFor("game/gem_red.png") == c1);  // always the same
    // Rounded corners leave the corner pixel as it was.
    EXPECT_EQ(at(0, 139), (Rgb{0, 0, 0}));
    // The short name is written on it: the middle holds more than one colour.
    EXPECT_GT(countNot(red, 10, 90, 90, 110), 20);

    EXPECT_EQ(desktop::ImageBook::shortName("game/gem_red.png"), "gem_red");
    EXPECT_EQ(desktop::ImageBook::shortName("loading.png"), "loading");
    EXPECT_EQ(desktop::ImageBook::shortName("a/b.c/noext"), "noext");
}

TEST_F(RendererTest, ImagesFromResAreDrawnTintedAndByParts) {
    // A 2 x 2 image: red, green / blue, white.
    std::string dir = eng::Files::instance().getWritablePath() + "res/";
    ASSERT_TRUE(eng::Files::makeDirs(dir));
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* p = static_cast<uint32_t*>(img->pixels);
    int stride = img->pitch / 4;
    p[0] = 0xffff0000;
    p[1] = 0xff00ff00;
    p[stride] = 0xff0000ff;
    p[stride + 1] = 0xffffffff;
    ASSERT_EQ(IMG_SavePNG(img, (dir + "quad.png").c_str()), 0);
    SDL_FreeSurface(img);
    eng::Files::instance().addSearchPath(dir, true);

    r->drawImage(move(0, 0), "quad.png", {200, 200}, eng::Color3B::white(), 255);
    EXPECT_EQ(at(20, 560), (Rgb{255, 0, 0}));   // top left of the picture
    EXPECT_EQ(at(80, 630), (Rgb{255, 255, 255}));  // bottom right
    r->drawImage(move(400, 0), "quad.png", {200, 200}, {255, 0, 0}, 255);  // tinted red
    EXPECT_EQ(at(280, 630), (Rgb{255, 0, 0}));

    // Only the picture's top-right pixel, as an atlas frame would ask.
    eng::ImageDraw d;
    d.image = "quad.png";
    d.source = eng::Rect(1, 0, 1, 1);
    d.dest = eng::Rect(0, 0, 100, 100);
    r->drawImagePart(move(0, 600), d);
    EXPECT_EQ(at(25, 320), (Rgb{0, 255, 0}));
    d.flipX = true;  // mirrored: still one pixel, so the same colour
    r->drawImagePart(move(200, 600), d);
    EXPECT_EQ(at(125, 320), (Rgb{0, 255, 0}));
    // The top half, stored turned in the atlas: the left column of the image.
    d.flipX = false;
    d.source = eng::Rect(0, 0, 1, 2);
    d.rotated = true;
    d.dest = eng::Rect(0, 0, 200, 100);
    r->drawImagePart(move(400, 600), d);
    EXPECT_EQ(at(210, 320), (Rgb{255, 0, 0}));  // the picture's left half: the column's top
    EXPECT_EQ(at(290, 320), (Rgb{0, 0, 255}));  // its right half
}

TEST_F(RendererTest, ClipsShowOnlyInsideOrOnlyOutsideTheirRectangle) {
    r->pushClip(eng::Rect(100, 100, 200, 200), false);
    r->fillRect(move(0, 0), {720, 1280}, {255, 0, 0, 255});
    r->pushClip(eng::Rect(200, 200, 400, 400), false);  // nested: only the overlap
    r->fillRect(move(0, 0), {720, 1280}, {0, 255, 0, 255});
    r->popClip();
    r->popClip();
    EXPECT_EQ(at(60, 580), (Rgb{255, 0, 0}));   // (120, 120)
    EXPECT_EQ(at(120, 520), (Rgb{0, 255, 0}));  // (240, 240)
    EXPECT_EQ(at(200, 520), (Rgb{0, 0, 0}));    // (400, 240): outside the first
    EXPECT_EQ(r->clipDepth(), 0u);

    r->pushClip(eng::Rect(400, 800, 100, 100), true);
    r->fillRect(move(360, 720), {360, 560}, {0, 0, 255, 200});
    r->popClip();
    EXPECT_TRUE(near(at(190, 220), {0, 0, 200}));  // outside the hole: drawn once, at its opacity
    EXPECT_EQ(at(225, 215), (Rgb{0, 0, 0}));     // (450, 850): in the hole
}

TEST_F(RendererTest, AnEmptyClipDrawsNothingAndAStrayPopIsHarmless) {
    r->pushClip(eng::Rect(100, 100, 0, 0), false);
    r->fillRect(move(0, 0), {720, 1280}, {255, 0, 0, 255});
    r->drawText(move(0, 0), "hidden", eng::TextStyle(), {720, 100}, 255);
    r->popClip();
    EXPECT_EQ(countNot({0, 0, 0}, 0, 0, 360, 640), 0);
    r->popClip();
    EXPECT_TRUE(logged("never opened"));
}

TEST_F(RendererTest, TextIsDrawnInItsBoxAndMeasuredByTheRealFont) {
    eng::TextStyle s;
    s.size = 40;
    s.align = eng::TextAlign::Center;
    s.valign = eng::TextVAlign::Center;
    r->drawText(move(0, 600), "Zaffrimoke", s, {720, 80}, 255);
    EXPECT_GT(countNot({0, 0, 0}, 90, 300, 270, 340), 100);   // around the box's middle
    EXPECT_EQ(countNot({0, 0, 0}, 0, 300, 60, 340), 0);       // centred: nothing at the far left

    eng::Size one = fonts.measure("Zaffrimoke", s);
    EXPECT_GT(one.width, 100);
    EXPECT_GT(fonts.measure("Zaffrimoke Zaffrimoke", s).width, one.width * 1.8f);
    eng::TextStyle big = s;
    big.size = 80;
    EXPECT_GT(fonts.measure("Zaffrimoke", big).height, one.height * 1.8f);
    eng::TextStyle wrapped = s;
    wrapped.wrapWidth = one.width * 1.2f;
    eng::Size w = fonts.measure("Zaffrimoke Zaffrimoke Zaffrimoke", wrapped);
    EXPECT_LE(w.width, wrapped.wrapWidth);
    EXPECT_NEAR(w.height, one.height * 3, 1);
    EXPECT_NEAR(fonts.measure("a\nb", s).height, one.height * 2, 1);
    // A font the game does not ship falls back to DejaVu.
    EXPECT_EQ(fonts.resolve("fonts/missing.ttf"), desktop::FontBook::kFallback);
    EXPECT_EQ(fonts.resolve("fonts/score.fnt"), desktop::FontBook::kFallbackBold);
}

TEST_F(RendererTest, ARadialProgressSweepsClockwiseFromTwelve) {
    eng::ImageDraw d;
    d.image = "bar.png";  // a stand-in picture
    d.dest = eng::Rect(0, 0, 400, 400);
    r->drawRadialImage(move(160, 440), d, {200, 200}, 25, false);
    // Design centre (360, 640) = pixel (180, 320). A quarter: only the upper right.
    EXPECT_GT(countNot({0, 0, 0}, 190, 240, 250, 310), 3000);  // upper right
    EXPECT_EQ(countNot({0, 0, 0}, 100, 240, 170, 310), 0);     // upper left
    EXPECT_EQ(countNot({0, 0, 0}, 190, 330, 250, 400), 0);     // lower right
}

} // namespace
