// Flying resource icons: how a burst splits its amount, the macros each icon is loaded with, the
// staggered lifetimes, where bursts fly (providers in registration order, the fallback corners), and
// "on_destroy" running at clean-up on a node that is still whole.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "engine/actions/TransformActions.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/EventBase.h"
#include "framework/Factory.h"
#include "framework/Macros.h"
#include "tests/support/GameTest.h"
#include "widgets/ScoreEntityNode.h"

namespace game {
namespace {

using engine::Vec2;
using Provider = ScoreEntityNode::ScorePositionProvider;

// What "grab" saw: the icons it kept alive, and whether each still had its parent.
struct Grabbed {
    std::vector<IntrusivePtr<engine::Node>> nodes;
    std::vector<bool> hadParent;
};
Grabbed& grabbed() {
    static Grabbed g;
    return g;
}

// Keeps its target alive past the event and starts an action on it, as an "on_destroy" that leaves
// a last effect on the icon would.
class GrabEvent : public EventBase {
public:
    TDG_CREATE_FUNC(GrabEvent)
    std::string getParam(const std::string&) override { return std::string(); }
    void execute(NodeExt* owner) override {
        engine::Node* target = getTarget(owner);
        if (!target) return;
        grabbed().nodes.emplace_back(target);
        grabbed().hadParent.push_back(target->parent() != nullptr);
        target->runAction(engine::MoveBy::create(1.f, {5, 5}));
    }
};

class FixedProvider : public Provider {
public:
    FixedProvider(mg::Resource r, Vec2 p) : resource(r), point(p) {}
    bool providePosition(mg::Resource r, Vec2& position) const override {
        if (!(r == resource)) return false;
        position = point;
        return true;
    }
    mg::Resource resource;
    Vec2 point;
};

class ScoreEntityNodeTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"score"});
        Factory::shared()->book<GrabEvent>("grab");
        scene = engine::Scene::create();
        host.run(scene);
    }
    void TearDown() override {
        // Icons still on the scene run their "on_destroy" now, while grabbed() can still let go.
        scene->removeAllChildren();
        grabbed() = Grabbed{};
        EngineTest::TearDown();
    }
    std::vector<ScoreEntityNode*> icons() const {
        std::vector<ScoreEntityNode*> list;
        for (engine::Node* child : scene->children())
            if (auto* icon = dynamic_cast<ScoreEntityNode*>(child)) list.push_back(icon);
        return list;
    }
    engine::Scene* scene = nullptr;
};

TEST_F(ScoreEntityNodeTest, TheAmountChoosesTheIconCount) {
    struct Row {
        int amount, icons;
    };
    const Row rows[] = {{-3, -3}, {0, 0}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {10, 8}, {20, 12}, {50, 17}, {100, 20}, {1000, 31}};
    for (const Row& r : rows) EXPECT_EQ(ScoreEntityNode::autoIconCount(r.amount), r.icons) << r.amount;
}

TEST_F(ScoreEntityNodeTest, ABurstSplitsItsAmountAmongItsIcons) {
    struct Row {
        int amount, count;
        std::vector<int> amounts;
    };
    const std::vector<Row> rows = {
        {3, -1, {1, 1, 1}},
        {10, -1, {2, 2, 1, 1, 1, 1, 1, 1}},
        {100, -1, std::vector<int>(20, 5)},
        {4, 10, {1, 1, 1, 1}},  // no more icons than the amount
        {7, 3, {3, 2, 2}},
        {0, -1, {}},
        {-5, -1, {}},
        {5, 0, {}},
    };
    for (const Row& r : rows) {
        scene->removeAllChildren();
        ScoreEntityNode::createBurst(scene, mg::Resource::Crystals, r.amount, {10, 20}, {300, 400}, r.count);
        std::vector<int> amounts;
        for (ScoreEntityNode* icon : icons()) {
            amounts.push_back(icon->getAmount());
            EXPECT_EQ(icon->getKind(), ScoreEntityNode::resourceIcon);
            // The icon's file saw its own amount.
            EXPECT_EQ(icon->getParamCollection().get("amount"), std::to_string(icon->getAmount()));
        }
        EXPECT_EQ(amounts, r.amounts) << r.amount << " in " << r.count;
    }
}

TEST_F(ScoreEntityNodeTest, EachIconIsLoadedWithTheBurstsMacros) {
    Macros::set("score", "kept");
    ScoreEntityNode::createBurst(scene, mg::Resource::Fuel, 4, {10, 20}, {300, 400}, -1);
    const std::vector<ScoreEntityNode*> list = icons();
    ASSERT_EQ(list.size(), 4u);
    const char* delays[] = {"0.00", "0.12", "0.25", "0.38"};
    for (size_t i = 0; i < list.size(); ++i) {
        const ParamCollection& p = list[i]->getParamCollection();
        EXPECT_EQ(list[i]->name(), "fuel_1");
        EXPECT_EQ(list[i]->position(), Vec2(10, 20));
        EXPECT_EQ(p.get("start"), "10.00x20.00");
        EXPECT_EQ(p.get("finish"), "300.00x400.00");
        EXPECT_EQ(p.get("score"), "fuel");
        EXPECT_EQ(p.get("delay"), delays[i]);
        const Vec2 shift = strTo<Vec2>(p.get("shift"));
        EXPECT_TRUE(shift.x >= -1 && shift.x < 1 && shift.y >= -1 && shift.y < 1) << p.get("shift");
    }
    EXPECT_NE(list[0]->getParamCollection().get("shift"), list[1]->getParamCollection().get("shift"));
    // The scopes end with the burst: an outer value comes back, the others are gone.
    EXPECT_EQ(Macros::get("score"), "kept");
    EXPECT_EQ(Macros::parse("##pos_finish##|##amount##|##delay##"), "pos_finish|amount|delay");
}

TEST_F(ScoreEntityNodeTest, IconsLeaveOneAfterAnotherAndLiveNineTenths) {
    host.setDt(0.05f);
    ScoreEntityNode::createBurst(scene, mg::Resource::Crystals, 4, {0, 0}, {100, 100}, 4);
    // Removals at 0.9, 1.025, 1.15 and 1.275 s.
    struct Check {
        int frames;  // to run before looking
        size_t left;
    };
    const Check checks[] = {{17, 4}, {2, 3}, {3, 2}, {2, 1}, {1, 1}, {1, 0}};
    int total = 0;
    for (const Check& c : checks) {
        host.step(c.frames);
        total += c.frames;
        EXPECT_EQ(icons().size(), c.left) << "after " << total << " frames";
    }
}

TEST_F(ScoreEntityNodeTest, BurstsFlyToTheOldestProviderThatShowsTheResource) {
    // The later provider lives at the lower address: registration order, not memory order, counts.
    std::optional<FixedProvider> slots[2];
    slots[1].emplace(mg::Resource::Crystals, Vec2(11, 11));
    slots[0].emplace(mg::Resource::Crystals, Vec2(22, 22));
    FixedProvider fuel(mg::Resource::Fuel, {33, 33});

    Vec2 at;
    ASSERT_TRUE(Provider::getPosition(mg::Resource::Crystals, at));
    EXPECT_EQ(at, Vec2(11, 11));
    ASSERT_TRUE(Provider::getPosition(mg::Resource::Fuel, at));
    EXPECT_EQ(at, Vec2(33, 33));
    EXPECT_FALSE(Provider::getPosition(mg::Resource::Ticket, at));

    ScoreEntityNode::createBurst(mg::Resource::Crystals, 1, {5, 5}, -1);
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_EQ(icons()[0]->getParamCollection().get("finish"), "11.00x11.00");

    // Gone, it is asked no more; a copy is a provider of its own.
    slots[1].reset();
    FixedProvider copy = *slots[0];
    copy.point = {44, 44};
    slots[0].reset();
    ASSERT_TRUE(Provider::getPosition(mg::Resource::Crystals, at));
    EXPECT_EQ(at, Vec2(44, 44));
}

TEST_F(ScoreEntityNodeTest, WithoutAProviderBurstsFlyToTheirCorners) {
    ScoreEntityNode::createBurst(mg::Resource::Ticket, 1, {5, 5}, -1);
    ScoreEntityNode::createBurst("bonusitem_ice", 1, {5, 5}, -1);
    FixedProvider ice(mg::Resource::Crystals, {1, 1});  // never asked for bonus items
    ScoreEntityNode::createBurst("bonusitem_ice", 2, {5, 5}, 1);
    const std::vector<ScoreEntityNode*> list = icons();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->getParamCollection().get("finish"), "512.00x768.00");  // middle of the top edge
    EXPECT_EQ(list[0]->getParamCollection().get("score"), "tickets");
    EXPECT_EQ(list[1]->getKind(), ScoreEntityNode::bonusItemIcon);
    EXPECT_EQ(list[1]->getBonusItem(), "bonusitem_ice");
    EXPECT_EQ(list[1]->name(), "bonus_bonusitem_ice_1");
    EXPECT_EQ(list[1]->getParamCollection().get("finish"), "1024.00x0.00");  // bottom right
    EXPECT_EQ(list[2]->getAmount(), 2);
    EXPECT_EQ(list[2]->getParamCollection().get("finish"), "1024.00x0.00");
}

TEST_F(ScoreEntityNodeTest, OnDestroyRunsAtCleanUpOnAWholeNode) {
    host.setDt(0.1f);
    ScoreEntityNode::createBurst(scene, mg::Resource::Crystals, 3, {0, 0}, {50, 50}, -1);
    host.step(15);
    EXPECT_TRUE(icons().empty());
    // Each icon ran its event once, still in the tree, and the event's hold keeps it usable.
    ASSERT_EQ(grabbed().nodes.size(), 3u);
    EXPECT_EQ(grabbed().hadParent, (std::vector<bool>{true, true, true}));
    for (const auto& node : grabbed().nodes) {
        EXPECT_EQ(node->parent(), nullptr);
        node->setPosition({1, 2});
        scene->addChild(node.get());
    }
    host.step(2);
    // Taken out again with clean-up, an icon does not run the event a second time.
    for (const auto& node : grabbed().nodes) node->removeFromParent();
    EXPECT_EQ(grabbed().nodes.size(), 3u);
}

TEST_F(ScoreEntityNodeTest, TheSampleIconsReachTheirCountersBeforeTheyGo) {
    engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
    engine::FileSystem::shared().setSearchPaths({""});
    host.setDt(0.05f);
    ScoreEntityNode::createBurst(scene, mg::Resource::Crystals, 2, {100, 100}, {900, 700}, -1);
    ScoreEntityNode::createBurst(scene, "bonusitem_ice", 1, {100, 100}, {1000, 20}, -1);
    std::vector<ScoreEntityNode*> list = icons();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->name(), "score_gold");
    EXPECT_EQ(list[2]->name(), "bonus_bonusitem_ice");
    host.step(17);  // 0.85 s: the first of each burst has landed and faded; the second is on its way
    EXPECT_TRUE(list[0]->position().fuzzyEquals({900, 700}, 0.01f));
    EXPECT_EQ(list[0]->opacity(), 0);
    EXPECT_FALSE(list[1]->position().fuzzyEquals({900, 700}, 1.f));
    EXPECT_TRUE(list[2]->position().fuzzyEquals({1000, 20}, 0.01f));
    host.step(6);  // 1.15 s: the second has landed too, and every icon is gone
    EXPECT_TRUE(icons().empty());
}

TEST_F(ScoreEntityNodeTest, NoSceneNoIcons) {
    engine::testkit::LogCapture log;
    ScoreEntityNode::createBurst(nullptr, mg::Resource::Crystals, 10, {0, 0}, {1, 1}, -1);
    ScoreEntityNode::createBurst(nullptr, "bonusitem_ice", 10, {0, 0}, {1, 1}, -1);
    EXPECT_TRUE(log.contains("no scene"));
}

}  // namespace
}  // namespace game
