// A tower place: the touch ellipse of radius 50 (flattened by the isometric ratio), the plain
// distance that picks the nearest of several hits, and the state and look a definition gives it.

#include <gtest/gtest.h>

#include "battle/GameLayer.h"
#include "battle/TowerPlace.h"
#include "board/GameBoard.h"
#include "core/Config.h"
#include "core/ImageManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "tests/support/GameTest.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

class TowerPlaceTest : public testing_support::GameTest {
protected:
    static IntrusivePtr<TowerPlace> place(engine::Vec2 at, bool active = true) {
        TowerPlaseDef def;
        def.position = at;
        def.active = active;
        def.angles = {0, 90};
        return TowerPlace::create(def);
    }
};

TEST_F(TowerPlaceTest, ATouchWithinFiftyHitsAndTheDistanceIsThePlainOne) {
    // Read once: vertical distances count half.
    Config::shared()->params.set("isometricValue", "0.5");
    IntrusivePtr<TowerPlace> p = place(engine::Vec2(100, 100));
    ASSERT_TRUE(p);
    struct Row {
        engine::Vec2 touch;
        bool hit;
        float distance;
    };
    const Row rows[] = {
        {{150, 100}, true, 50},     {{150.01f, 100}, false, 50.01f}, {{100, 199}, true, 99},
        {{100, 1}, true, 99},       {{100, 201}, false, 101},        {{99, 100}, true, 1},
    };
    for (const Row& row : rows) {
        float distance = -1;
        EXPECT_EQ(p->checkClick(row.touch, distance), row.hit) << row.touch.x << "x" << row.touch.y;
        EXPECT_NEAR(distance, row.distance, 0.001f);
    }
}

TEST_F(TowerPlaceTest, ThePlaceTakesTheDefinitionsStateAndOpens) {
    IntrusivePtr<TowerPlace> closed = place(engine::Vec2(300, 200), false);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->position(), engine::Vec2(300, 200));
    EXPECT_EQ(closed->getPlacePosition(), engine::Vec2(300, 200));
    EXPECT_FALSE(closed->getActive());
    EXPECT_FALSE(closed->isActive());
    EXPECT_EQ(closed->getPossibleAngles(), (std::set<int>{0, 90}));
    EXPECT_FALSE(closed->isLoadedFromXml());
    closed->setActive(true);
    EXPECT_TRUE(closed->getActive());
    closed->setCost(40);
    closed->setIndex(3);
    EXPECT_EQ(closed->getCost(), 40u);
    EXPECT_EQ(closed->getIndex(), 3);
}

// Without its description an active place turns through its fifteen frames, one cycle in 0.4 to
// 0.6 s drawn for each place; a closed place shows one still image.
TEST_F(TowerPlaceTest, WithoutItsDescriptionAnActivePlaceAnimatesAtItsOwnSpeed) {
    engine::FileSystem::shared().setSearchPaths({"tower_places"});
    ImageManager::shared()->load_plist("slots.plist", "slots");
    Config::shared()->params.set("resourceGameSceneFolder", "slots::");
    std::set<float> durations;
    for (bool opponent : {false, true}) {
        for (int i = 0; i < 3; ++i) {
            TowerPlaseDef def;
            def.active = true;
            def.opponent = opponent;
            IntrusivePtr<TowerPlace> p = TowerPlace::create(def);
            ASSERT_TRUE(p);
            EXPECT_FALSE(p->isLoadedFromXml());
            ASSERT_EQ(p->runningActionCount(), 1u);
            auto* forever = dynamic_cast<engine::RepeatForever*>(p->actionByTag(0x7a1e));
            ASSERT_TRUE(forever);
            auto* animate = dynamic_cast<engine::Animate*>(forever->inner());
            ASSERT_TRUE(animate);
            EXPECT_EQ(animate->animation()->frames().size(), 15u);
            EXPECT_GE(animate->duration(), 0.4f - 1e-4f);
            EXPECT_LE(animate->duration(), 0.6f + 1e-4f);
            durations.insert(animate->duration());
        }
    }
    EXPECT_GT(durations.size(), 1u) << "each place draws its own speed";
    IntrusivePtr<TowerPlace> closed = place(engine::Vec2(), false);
    EXPECT_EQ(closed->runningActionCount(), 0u);
    EXPECT_EQ(closed->spriteFrame(), ImageManager::shared()->spriteFrame("slots::unactive_slot.png"));
    ImageManager::shared()->unload_plist("slots");
}

// The battlefield picks the nearest hit place, the earlier one on a tie, and none (-1) for a miss.
TEST_F(TowerPlaceTest, TheNearestHitPlaceIsChosenAndTheEarlierOnATie) {
    IntrusivePtr<GameBoard> board = make_intrusive<GameBoard>();
    IntrusivePtr<GameLayer> layer = GameLayer::create(nullptr, board);
    ASSERT_TRUE(layer);
    for (float x : {100.0f, 200.0f, 300.0f}) {
        TowerPlaseDef def;
        def.position = engine::Vec2(x, 100);
        def.active = true;
        ASSERT_TRUE(layer->addTowerPlace(def));
    }
    // A second place where one stands already is not made.
    TowerPlaseDef again;
    again.position = engine::Vec2(110, 100);
    EXPECT_FALSE(layer->addTowerPlace(again));
    struct Row {
        float x;
        int index;
    };
    const Row rows[] = {{150, 0}, {151, 1}, {250, 1}, {260, 2}, {351, -1}, {49, -1}};
    for (const Row& row : rows)
        EXPECT_EQ(layer->getTowerPlaceIndex(engine::Vec2(row.x, 100)), row.index) << row.x;
    layer->cleanup();
}

class SampleTowerPlaceTest : public testing_support::SampleAssetsTest {};

// With the sample's description the place's events set its look: a closed place is dimmed until it
// opens.
TEST_F(SampleTowerPlaceTest, WithItsDescriptionThePlacesEventsSetItsLook) {
    TowerPlaseDef def;
    def.position = engine::Vec2(10, 10);
    def.active = false;
    IntrusivePtr<TowerPlace> place = TowerPlace::create(def);
    ASSERT_TRUE(place);
    EXPECT_TRUE(place->isLoadedFromXml());
    EXPECT_EQ(place->opacity(), 96);
    EXPECT_EQ(place->runningActionCount(), 0u);
    place->setActive(true);
    EXPECT_EQ(place->opacity(), 255);
    EXPECT_EQ(place->runningActionCount(), 0u);
}

}  // namespace
}  // namespace game
