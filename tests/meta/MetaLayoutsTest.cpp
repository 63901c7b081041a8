// The layouts and stand-in skeletons the map's popups read: every widget the
// code looks up is there, buttons do not overlap, the timelines have their
// ranges and events, and the banners have the animations the popups play.
#include "EngineTest.h"
#include "engine/SkeletonData.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Timeline.h"
#include <functional>

using namespace eng;

namespace {

// Loads layouts and skeletons straight from their files and checks what popup code depends on,
// without creating a popup. Two tests inspect a layout tree that is never added to a scene, the
// timeline test puts each layout into the scene so that its frames advance, and the last test
// reads skeleton data alone. The cases are tables, and SCOPED_TRACE names the failing row. A
// widget, event or animation that is renamed in the resources has to be renamed in these tables
// too.
class MetaLayouts : public test::EngineTest {
protected:
    // The box of `n` in the coordinates of the layout's root.
    static Rect boxInRoot(Node* n) {
        // The bounding box is in the parent's coordinates, so both corners go through the parent:
        // a button from x 10 to 30 in a parent at x 100 gives 110 to 130. The node needs a parent,
        // and the result is exact for parents that are moved or scaled, not turned. With the root
        // outside any scene, world space goes no higher than the root.
        Rect b = n->getBoundingBox();
        Vec2 lo = n->getParent()->convertToWorldSpace(b.origin);
        Vec2 hi = n->getParent()->convertToWorldSpace({b.getMaxX(), b.getMaxY()});
        return {lo, Size(hi.x - lo.x, hi.y - lo.y)};
    }
    // Walks the tree depth first, `n` included, and appends to `out`. Visibility is not asked, so
    // hidden buttons count in the overlap check as well.
    static void buttons(Node* n, std::vector<Button*>& out) {
        if (auto* b = dynamic_cast<Button*>(n)) out.push_back(b);
        for (Node* c : n->getChildren()) buttons(c, out);
    }
};

struct LayoutCase {
    const char* layout;
    std::vector<std::string> widgets;
};

TEST_F(MetaLayouts, EveryWidgetIsThereAndNoButtonsOverlap) {
    const LayoutCase cases[] = {
        {"ui/shop_layer.csb", {"ScrollView_1", "ScrollView_2", "xiabuding_26", "Button_more", "ding_1", "Button_2"}},
        {"ui/life_layer.csb", {"Button_1", "Button_2", "Button_3"}},
        {"ui/sale_layer.csb", {"Button_2"}},
        {"ui/freegold_1.csb", {"Button_1", "Button_2"}},
        {"ui/remove_ad.csb", {"Button_4"}},
        {"csb/freegif.csb", {"bg_1", "Button_1", "Button_2"}},
        {"csb/AD.csb", {"diban_4", "Button_1", "Button_2", "ad_6"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // The tree has no parent to hold it; this reference keeps it, and the raw button pointers
        // collected below, valid for the whole pass.
        RefPtr<Node> root = LayoutLoader::createNode(c.layout);
        ASSERT_NE(root.get(), nullptr);
        for (auto& w : c.widgets) EXPECT_NE(LayoutLoader::seekByName(root.get(), w), nullptr) << w;
        std::vector<Button*> all;
        buttons(root.get(), all);
        EXPECT_FALSE(all.empty());
        // Each pair is compared once: three buttons give 0-1, 0-2 and 1-2. The check above makes
        // sure that a layout without buttons does not pass for want of pairs.
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(boxInRoot(all[i]).intersectsRect(boxInRoot(all[j])))
                    << all[i]->getName() << " overlaps " << all[j]->getName();
    }
    // Asked once after the loop, as the log then covers the loading of every layout in the table.
    EXPECT_FALSE(logged("no file or manifest entry")) << "every picture has its size";
}

TEST_F(MetaLayouts, TheShopsListsHoldTheirPacks) {
    RefPtr<Node> root = LayoutLoader::createNode("ui/shop_layer.csb");
    ASSERT_NE(root.get(), nullptr);
    auto* list1 = LayoutLoader::seek<ScrollView>(root.get(), "ScrollView_1");
    auto* list2 = LayoutLoader::seek<ScrollView>(root.get(), "ScrollView_2");
    ASSERT_TRUE(list1 && list2);
    for (int k = 1; k <= 5; ++k) EXPECT_NE(list1->getChildByName("shop_" + std::to_string(k)), nullptr) << k;
    for (int k = 1; k <= 6; ++k) EXPECT_NE(list2->getChildByName("shop_" + std::to_string(k)), nullptr) << k;
    for (int k = 1; k <= 5; ++k) EXPECT_NE(list2->getChildByName("zhuan_" + std::to_string(k)), nullptr) << k;
    EXPECT_FALSE(list2->isVisible()) << "the second list waits below, hidden";
    // The first test accepts Button_more anywhere in the layout; here it has to be below
    // xiabuding_26.
    EXPECT_NE(LayoutLoader::seekByName(LayoutLoader::seekByName(root.get(), "xiabuding_26"), "Button_more"), nullptr);
}

TEST_F(MetaLayouts, TheTimelinesHaveTheirFramesAndEvents) {
    struct Case {
        const char* layout;
        int frames;
        std::vector<std::pair<int, std::string>> events;
    };
    // Frames count from 0, so the close event stands on the last frame of each timeline: 85 of 86
    // and 67 of 68.
    const Case cases[] = {
        {"csb/freegif.csb", 86, {{85, "close"}}},
        {"csb/AD.csb", 68, {{30, "enter"}, {67, "close"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.layout);
        RefPtr<Node> root = LayoutLoader::createNode(c.layout);
        Timeline* t = LayoutLoader::createTimeline(c.layout);
        ASSERT_TRUE(root && t);
        EXPECT_EQ(t->getFrameCount(), c.frames);
        std::vector<std::pair<int, std::string>> seen;
        // Set before play(), so that no event can pass unheard.
        t->setFrameEventCallback([&](const std::string& e, int frame) { seen.emplace_back(frame, e); });
        scene()->addChild(root.get());
        root->runAction(t);
        t->play(0, c.frames - 1, false);
        EXPECT_TRUE(runUntil([&] { return !t->isPlaying(); }, 3));
        // Comparing the whole lists also catches an event that comes twice, out of order or
        // without being listed.
        EXPECT_EQ(seen, c.events);
    }
}

TEST_F(MetaLayouts, TheStandInBannersHaveEveryAnimationThePopupsPlay) {
    struct Case {
        const char* base;
        std::vector<std::string> animations;
    };
    // One skeleton serves several popups: the super sale, the special offer and the sale popup
    // each play their own pair of animations from exp_sale.
    const Case cases[] = {
        {"ani/exp_sale/skeleton",
         {"super sale1", "super sale2", "special sale1", "special sale2", "refull_live1", "refull_live2", "Totems1",
          "Totems2"}},
        {"ani/live_exp/skeleton", {"animation", "animation2"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.base);
        RefPtr<SkeletonData> data = SkeletonData::load(std::string(c.base) + ".atlas", std::string(c.base) + ".json");
        // Success is read from isLoaded(), and the test stops here on failure, since the checks
        // below would only repeat it.
        ASSERT_TRUE(data->isLoaded());
        EXPECT_FALSE(data->getTextureName().empty());
        for (auto& a : c.animations) EXPECT_TRUE(data->hasAnimation(a)) << a;
    }
}

} // namespace
