// The battlefield: taps through the interface reach the tower places and the units under them, a
// drag scrolls instead, the field shakes and comes back, the fast mode sets the board's time rate,
// and the field's tower places and objects are kept as the board asks.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/GameInterface.h"
#include "battle/Decoration.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/TowerPlace.h"
#include "board/GameBoard.h"
#include "core/ImageManager.h"
#include "core/TripleRoute.h"
#include "core/Config.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "units/Hero.h"
#include "tests/support/ScreensTest.h"

namespace game {
namespace {

using mg::Resource;

class GameLayerTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // A level with an active place at (200, 400) and a closed one at (500, 400).
        engine::FileSystem::shared().setSearchPaths({"battle_scene", "callees", "controller", "metagame", "player"});
        started();
        Config::shared()->params.set("useFuel", "no");
        LevelParams::shared()->loadLevelParams();
        ScoreCounter::shared()->setMoney(Resource::Crystals, 100, true);
        scene = GameScene::create(LevelDescriptor(0, GameMode::normal));
        host.run(scene.get());
        layer = scene->getGameLayer();
        // The first wave asks the interface for taps.
        host.step(2);
    }
    void TearDown() override {
        layer = nullptr;
        tower = nullptr;
        scene = nullptr;
        ScreensTest::TearDown();
    }
    // Taps the field point (in the field's coordinates) on the screen.
    void tapField(const engine::Vec2& point) { host.tap(layer->getObjectsNode()->convertToWorldSpace(point)); }
    // A tower standing on the field at the point (not on the board).
    void standTower(const engine::Vec2& at, const std::string& showmenu = "yes") {
        tower = Unit::create();
        tower->setType(UnitType::tower);
        tower->setName("tower");
        tower->getParamCollection().set("showmenu", showmenu);
        tower->setPosition(at);
        layer->addObject(tower.get(), 0);
    }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
    IntrusivePtr<Unit> tower;
};

TEST_F(GameLayerTest, TheLevelsTowerPlacesStandOnTheFieldInOrder) {
    const auto& places = layer->getTowerPlaces();
    ASSERT_EQ(places.size(), 2u);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i]->name(), "towerplace" + std::to_string(i));
        EXPECT_EQ(places[i]->getIndex(), static_cast<int>(i));
        EXPECT_EQ(places[i]->parent(), layer->getObjectsNode());
        EXPECT_EQ(places[i]->localZOrder(), -998 - 400);
    }
    EXPECT_TRUE(places[0]->getActive());
    EXPECT_FALSE(places[1]->getActive());
    EXPECT_EQ(layer->getTowerPlace("towerplace1"), places[1].get());
    // No second place where one stands; a place elsewhere joins at the end.
    TowerPlaseDef def;
    def.position = engine::Vec2(210, 400);
    EXPECT_EQ(layer->addTowerPlace(def), nullptr);
    def.position = engine::Vec2(800, 100);
    BoardTowerPlace* added = layer->addTowerPlace(def);
    ASSERT_TRUE(added);
    EXPECT_EQ(layer->getTowerPlace(2), added);
    EXPECT_EQ(layer->getTowerPlace(2)->name(), "towerplace2");
    // A built tower takes its place off the field; the others keep their order.
    IntrusivePtr<TowerPlace> first = places[0];
    layer->eraseTowerPlace(first.get());
    EXPECT_FALSE(first->parent());
    ASSERT_EQ(layer->getTowerPlaces().size(), 2u);
    EXPECT_EQ(layer->getTowerPlace(0)->name(), "towerplace1");
    EXPECT_EQ(layer->getTowerPlace(1), added);
}

TEST_F(GameLayerTest, TheLevelsDecorationsStandOnTheFieldByTheirHeight) {
    const std::vector<engine::Node*> trees = layer->getDecorations("tree");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(trees[0]->localZOrder(), -100);
    EXPECT_EQ(trees[0]->scale(), 2.0f);
    EXPECT_EQ(trees[1]->localZOrder(), 5);
    auto* turning = dynamic_cast<Decoration*>(trees[1]);
    ASSERT_TRUE(turning);
    EXPECT_EQ(turning->getActionDescription(), "RotateBy[1,90]");
    EXPECT_TRUE(turning->getAction());
    EXPECT_EQ(turning->runningActionCount(), 1u);
    EXPECT_EQ(turning->getStartPosition(), engine::Vec2(300, 100));
    // A height beyond every drawing order is drawn first, not undefined.
    EXPECT_EQ(trees[2]->localZOrder(), INT32_MIN);
    const std::vector<engine::Node*> base = layer->getDecorations("base_point");
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0]->position(), engine::Vec2(400, 600));
    EXPECT_TRUE(layer->getDecorations("rock").empty());
}

TEST_F(GameLayerTest, TapsReachTheTowerPlaceOrTheUnitUnderThem) {
    ASSERT_EQ(layer->getInterface()->getTouchMode(), GameInterface::TouchMode::normal);
    TowerPlace* active = layer->getTowerPlace(0);
    TowerPlace* closed = layer->getTowerPlace(1);

    tapField(engine::Vec2(205, 395));
    EXPECT_EQ(layer->getSelectedTowerPlaces(), active);
    // A second tap on the marked place unmarks it; so does empty ground.
    tapField(engine::Vec2(200, 400));
    EXPECT_EQ(layer->getSelectedTowerPlaces(), nullptr);
    tapField(engine::Vec2(500, 410));
    EXPECT_EQ(layer->getSelectedTowerPlaces(), closed);
    tapField(engine::Vec2(700, 650));
    EXPECT_EQ(layer->getSelectedTowerPlaces(), nullptr);

    // A tower is selected, tapped again deselected; one that shows no menu is never selected.
    standTower(engine::Vec2(800, 200));
    tapField(engine::Vec2(810, 200));
    EXPECT_EQ(layer->getSelectedUnit(), tower.get());
    tapField(engine::Vec2(800, 200));
    EXPECT_EQ(layer->getSelectedUnit(), nullptr);
    layer->removeObject(tower.get());
    standTower(engine::Vec2(800, 200), "no");
    tapField(engine::Vec2(800, 200));
    EXPECT_EQ(layer->getSelectedUnit(), nullptr);

    // A drag is no tap: nothing is marked where it ends.
    host.drag(0, layer->getObjectsNode()->convertToWorldSpace(engine::Vec2(100, 400)),
              layer->getObjectsNode()->convertToWorldSpace(engine::Vec2(200, 400)), 5);
    EXPECT_EQ(layer->getSelectedTowerPlaces(), nullptr);
    // Once the level is over the field takes no taps.
    layer->getInterface()->setTouchDisabled();
    host.step();
    tapField(engine::Vec2(200, 400));
    EXPECT_EQ(layer->getSelectedTowerPlaces(), nullptr);
}

TEST_F(GameLayerTest, TheUnitUnderAPointIsTheNearestCloserThanFifty) {
    standTower(engine::Vec2(600, 100));
    EXPECT_EQ(layer->getObjectInLocation(engine::Vec2(600, 149.9f)), tower.get());
    EXPECT_EQ(layer->getObjectInLocation(engine::Vec2(650, 100)), nullptr);
    IntrusivePtr<Unit> first = tower;
    standTower(engine::Vec2(620, 100));
    EXPECT_EQ(layer->getObjectInLocation(engine::Vec2(612, 100)), tower.get());
    EXPECT_EQ(layer->getObjectInLocation(engine::Vec2(605, 100)), first.get());
}

TEST_F(GameLayerTest, ADragScrollsALargeField) {
    Scroller* scroller = layer->getScroller();
    scroller->setContent(engine::Size(3000, 2000));
    const engine::Vec2 start = scroller->getScrollPosition();
    host.drag(0, engine::Vec2(600, 300), engine::Vec2(400, 200), 10);
    host.step();
    EXPECT_NE(scroller->getScrollPosition(), start);
    EXPECT_NE(scroller->position(), start);
}

TEST_F(GameLayerTest, AShakeMovesTheFieldAndBringsItBack) {
    const engine::Vec2 start = layer->position();
    layer->shake(10);
    // The first move of 0.5 s goes up by 20.
    host.advance(0.5);
    EXPECT_NEAR(layer->position().y - start.y, 20, 1.0f);
    host.advance(0.5);
    EXPECT_NEAR(layer->position().y - start.y, -20, 1.0f);
    // 15 moves of 0.5 s: 7.5 s in all.
    host.advance(6.6);
    EXPECT_NEAR(layer->position().x, start.x, 0.01f);
    EXPECT_NEAR(layer->position().y, start.y, 0.01f);
    // The property of the XML events does the same.
    layer->setProperty("shake", "4");
    host.advance(0.2);
    EXPECT_NEAR(layer->position().y - start.y, 8, 1.0f);
}

TEST_F(GameLayerTest, AWaveStartedEarlyPaysTheShareOfItsCountdownLeft) {
    ASSERT_EQ(layer->getMaxScoreForStartWave(), 100u);
    IntrusivePtr<engine::Node> icon = engine::Node::create();
    struct Row {
        bool withIcon;
        float elapsed, duration;
        int bonus;
    };
    const Row rows[] = {{true, 0, 10, 100}, {true, 2.5f, 10, 75}, {true, 10, 10, 0},
                        {true, 12, 10, 0},  {true, -1, 10, 100}, {true, 0, 0, 0},  {false, 0, 10, 0}};
    for (const Row& row : rows) {
        const int money = ScoreCounter::shared()->getMoney(Resource::Level);
        layer->startWave(row.withIcon ? icon.get() : nullptr, row.elapsed, row.duration);
        EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Level) - money, row.bonus)
            << row.withIcon << " " << row.elapsed << "/" << row.duration;
    }
}

TEST_F(GameLayerTest, AHeroIsSelectedByATapUnlessHeroesWaitForTheFirstWave) {
    IntrusivePtr<Hero> hero = Hero::create();
    hero->setType(UnitType::hero);
    hero->setName("hero1");
    hero->setPosition(engine::Vec2(700, 100));
    IntrusivePtr<engine::Node> selection = engine::Node::create();
    selection->setName("selection");
    hero->addChild(selection.get());
    layer->addObject(hero.get(), 0);

    Config::shared()->params.set("blockHeroesBeforeFirstWave", "yes");
    tapField(engine::Vec2(700, 100));
    EXPECT_EQ(layer->getSelectedHero(), nullptr);
    Config::shared()->params.set("blockHeroesBeforeFirstWave", "no");
    tapField(engine::Vec2(700, 100));
    EXPECT_EQ(layer->getSelectedHero(), hero.get());
    host.step();
    EXPECT_EQ(layer->getInterface()->getTouchMode(), GameInterface::TouchMode::hero);
    // A dying hero is let go.
    layer->onDeathUnit(hero.get());
    EXPECT_EQ(layer->getSelectedHero(), nullptr);
    layer->removeObject(hero.get());
}

TEST_F(GameLayerTest, TheFastModeSetsTheBoardsTimeRate) {
    Config::shared()->params.set("speedRate", "3");
    for (const auto& [on, rate] : {std::pair{true, 3.0f}, std::pair{false, 1.0f}, std::pair{true, 3.0f}}) {
        layer->setFastMode(on);
        EXPECT_EQ(layer->getTimeRate(), rate) << on;
    }
    layer->setFastMode(false);
    EXPECT_EQ(layer->getTimeRate(), 1.0f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A shot effect is drawn on the field between shooter and target and goes by itself: a laser beam
// in the shooter's colour, recorded by the renderer while it lasts (0.2 s) and gone after.
TEST_F(GameLayerTest, AShotEffectIsDrawnOnTheFieldAndGoesByItself) {
    engine::FileSystem::shared().addSearchPath("battle");  // the beam's picture
    standTower(engine::Vec2(300, 300));
    IntrusivePtr<Unit> aim = Unit::create();
    aim->setName("aim");
    aim->setPosition(engine::Vec2(400, 300));
    layer->addObject(aim.get(), 0);
    const size_t before = layer->getObjectsNode()->children().size();
    layer->createEffect(tower.get(), aim.get(), "type:laser,color:00FF00,width:2");
    ASSERT_EQ(layer->getObjectsNode()->children().size(), before + 1);
    host.step();
    auto beams = [] {
        int n = 0;
        for (const engine::DrawRecord& r : engine::Director::shared().renderer().records())
            if (r.texture.find("square.png") != std::string::npos && r.color == engine::Color3B(0, 255, 0)) ++n;
        return n;
    };
    EXPECT_EQ(beams(), 1);
    host.step(30);
    EXPECT_EQ(layer->getObjectsNode()->children().size(), before);
    EXPECT_EQ(beams(), 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Every kind of shot effect is drawn on the field between shooter and target, with its own frames
// or picture, and is gone once it has run its course or the effect on the target is over.
TEST_F(GameLayerTest, EachShotEffectIsDrawnAndGoesWhenItEnds) {
    engine::FileSystem::shared().addSearchPath("shot_effects");
    ImageManager& images = *ImageManager::shared();
    for (const char* sheet : {"splash", "gamescene", "lighting", "electro", "fire2"})
        images.load_plist(std::string("sheets/") + sheet + ".plist", sheet);
    images.load_plist("sheets/healing_blue.plist", "healing.blue");
    standTower(engine::Vec2(300, 300));
    // The ice patches need a road near the tower on the tower's board.
    IntrusivePtr<GameBoard> board = make_intrusive<GameBoard>();
    TripleRoute road;
    road.main = {engine::Vec2(100, 310), engine::Vec2(500, 310)};
    board->setCreepsRoutes({road});
    tower->setGameBoard(board.get());
    tower->setRadius(100);
    tower->getEffect().velocityTime = 0.5f;

    struct Row {
        const char* description;
        std::vector<const char*> drawn;  // a texture or frame name each drawn node shows
        std::function<void(qxEffect&)> affect, end;
        double seconds;  // after the end, the effect is gone within this time
    };
    auto none = [](qxEffect&) {};
    const Row rows[] = {
        {"type:bullet", {"splash1_00", "shot_splash/shot000"}, none, none, 0.6},
        {"type:medic,animation:blue", {"hill_blue_00"}, none, none, 1.1},
        {"type:laser", {"square.png"}, none, none, 0.3},
        {"type:lighting", {"white/lighting000", "electro_man_000"}, [](qxEffect& e) { e.electroAmount = 5; },
         [](qxEffect& e) { e.electroAmount = 0; }, 0.6},
        {"type:fire", {"fire2_00"}, [](qxEffect& e) { e.fireAmount = 5; }, [](qxEffect& e) { e.fireAmount = 0; }, 0.1},
        {"type:freezing", {"ice_block.png"},
         [](qxEffect& e) {
             e.velocityRate = 0.5f;
             e.velocityMoveTimeLeft = 100;
         },
         [](qxEffect& e) { e.velocityMoveTimeLeft = 0; }, 0.1},
        {"type:ice", {"images/effects/ice"}, none, none, 0.6},
    };
    auto drawn = [this](const char* name) {
        int n = 0;
        for (const engine::DrawRecord& r : host.draws())
            if (r.texture.find(name) != std::string::npos || r.frame.find(name) != std::string::npos) ++n;
        return n;
    };
    for (const Row& row : rows) {
        IntrusivePtr<Unit> aim = Unit::create();
        aim->setName("aim");
        aim->setCurrentHealth(100);
        aim->setPosition(engine::Vec2(400, 300));
        layer->addObject(aim.get(), 0);
        row.affect(aim->getEffect());
        const size_t before = layer->getObjectsNode()->children().size();
        layer->createEffect(tower.get(), aim.get(), row.description);
        EXPECT_GT(layer->getObjectsNode()->children().size(), before) << row.description;
        host.step();
        for (const char* name : row.drawn) EXPECT_GT(drawn(name), 0) << row.description << " " << name;
        row.end(aim->getEffect());
        host.advance(row.seconds);
        for (const char* name : row.drawn) EXPECT_EQ(drawn(name), 0) << row.description << " " << name;
        EXPECT_EQ(layer->getObjectsNode()->children().size(), before) << row.description;
        aim->removeFromParent();
    }
    tower->setGameBoard(nullptr);
}

}  // namespace
}  // namespace game
