// Building, upgrading and selling the sample game's towers on the board at the prices and refunds of
// its tower table (ini/towers.xml), on places the layer holds; what a sale leaves behind; the
// targets of a replaced tower; opening a closed place.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameBoard.h"
#include "engine/testkit/LogCapture.h"
#include "player/ScoreCounter.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleAssetsTest.h"

namespace game {
namespace {

using testing_support::AnalyticsRecorder;
using testing_support::RecordingLayer;
using testing_support::RecordingPlace;

// A layer whose places can be selected, found at a point, closed and opened.
class PlacesLayer : public RecordingLayer {
public:
    class Place : public RecordingPlace {
    public:
        using RecordingPlace::RecordingPlace;
        bool isActive() const override { return def.active; }
        void setActive(bool on) override { def.active = on; }
    };
    BoardTowerPlace* addTowerPlace(const TowerPlaseDef& def) override {
        for (const auto& place : places) {
            const engine::Vec2 d = place->def.position - def.position;
            if (d.x * d.x + d.y * d.y < 1) return nullptr;
        }
        return places.emplace_back(std::make_unique<Place>(def)).get();
    }
    BoardTowerPlace* getSelectedTowerPlace() override { return selected; }
    BoardTowerPlace* getTowerPlaceInLocation(const engine::Vec2& point) override {
        for (const auto& place : places) {
            const engine::Vec2 d = place->def.position - point;
            if (d.x * d.x + d.y * d.y < 400) return place.get();
        }
        return nullptr;
    }
    void eraseTowerPlace(BoardTowerPlace* place) override {
        if (selected == place) selected = nullptr;
        RecordingLayer::eraseTowerPlace(place);
    }
    RecordingPlace* placeAt(const engine::Vec2& point) {
        return static_cast<RecordingPlace*>(getTowerPlaceInLocation(point));
    }
    BoardTowerPlace* selected = nullptr;
};

class TowerOpsTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        layer = std::make_unique<PlacesLayer>();
        newBoard();
    }
    void TearDown() override {
        board = nullptr;
        layer.reset();
        testing_support::SampleAssetsTest::TearDown();
    }
    void newBoard() {
        board = nullptr;
        layer->places.clear();
        board = make_intrusive<GameBoard>();
        board->setLayer(layer.get());
        board->setLevel(LevelDescriptor(0, GameMode::normal));
        board->setStartHealth(20);
    }
    static int money() { return ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Level)); }
    static void setMoney(int n) { ScoreCounter::shared()->setMoney(mg::Resource(mg::Resource::Level), n, false); }
    int spent() const { return board->getFinishParams().spentOnTowers; }
    GameBoard::Units towers() const { return board->getPartyUnits(static_cast<int>(GameBoard::UnitParty::others)); }
    BoardTowerPlace* place(const engine::Vec2& at, bool active = true) {
        TowerPlaseDef def;
        def.position = at;
        def.active = active;
        return layer->addTowerPlace(def);
    }
    // The tower events among the payloads, as "event tower level".
    static std::vector<std::string> towerEvents(const std::vector<std::string>& sent) {
        std::vector<std::string> out;
        for (const std::string& e : sent) {
            if (e.find("event:Turret") == std::string::npos) continue;
            ParamCollection p(e);
            out.push_back(p.get("event") + " " + p.get("tower") + " " + p.get("level"));
        }
        return out;
    }

    std::unique_ptr<PlacesLayer> layer;
    IntrusivePtr<GameBoard> board;
};

// The build price is the table's first cost, the upgrade the next level's, the refund the sell rate
// of the sold level's price only.
TEST_F(TowerOpsTest, PricesAndRefundsOfTheTowerTable) {
    struct Row {
        const char* tower;
        int money;
        unsigned upgrades;  // paid upgrades wanted after the build
        int spentBeforeSale;
        int refund;
    };
    const Row rows[] = {
        {"crossbow", 70, 0, 70, 42},         // 0.6 x 70
        {"crossbow", 180, 1, 180, 66},       // 70 + 110; 0.6 x 110
        {"crossbow", 340, 2, 340, 96},       // 70 + 110 + 160; 0.6 x 160
        {"catapult", 250, 1, 250, 75},       // 100 + 150; 0.5 x 150
    };
    AnalyticsRecorder analytics;
    for (const Row& r : rows) {
        const std::string name = std::string(r.tower) + " " + std::to_string(r.upgrades);
        newBoard();
        analytics.take();
        setMoney(r.money);
        BoardTowerPlace* at = place(engine::Vec2(200, 100));
        IntrusivePtr<Unit> tower = board->createTower(r.tower, at, engine::Vec2(), true);
        ASSERT_TRUE(tower) << name;
        EXPECT_EQ(tower->position(), engine::Vec2(200, 100)) << name;
        EXPECT_TRUE(layer->places.empty()) << name << ": the place leaves the field";
        for (unsigned i = 0; i < r.upgrades; ++i) {
            tower = board->upgradeTower(tower, false, true);
            ASSERT_TRUE(tower) << name;
        }
        EXPECT_EQ(tower->getLevel(), r.upgrades + 1) << name;
        EXPECT_EQ(money(), 0) << name;
        EXPECT_EQ(spent(), r.spentBeforeSale) << name;
        // Nothing left to pay the next level with (or no next level).
        EXPECT_FALSE(board->upgradeTower(tower, false, true)) << name;
        EXPECT_EQ(tower->getLevel(), r.upgrades + 1) << name;

        board->removeTower(tower, true, false);
        EXPECT_EQ(money(), r.refund) << name;
        EXPECT_EQ(spent(), r.spentBeforeSale - r.refund) << name;
        EXPECT_TRUE(towers().empty()) << name;
        EXPECT_FALSE(tower->parent()) << name << ": the tower's node leaves the field";
        // A free, active place where it stood.
        RecordingPlace* left = layer->placeAt(engine::Vec2(200, 100));
        ASSERT_TRUE(left) << name;
        EXPECT_TRUE(left->def.active) << name;
        EXPECT_TRUE(left->def.angles.empty() && left->def.prebuiltTower.empty()) << name;

        std::vector<std::string> expected{"TurretAtPlace " + std::string(r.tower) + " 1"};
        for (unsigned i = 1; i <= r.upgrades; ++i)
            expected.push_back("TurretUpgrade " + std::string(r.tower) + " " + std::to_string(i));
        expected.push_back("TurretSell " + std::string(r.tower) + " " + std::to_string(r.upgrades + 1));
        EXPECT_EQ(towerEvents(analytics.take()), expected) << name;
    }
}

TEST_F(TowerOpsTest, AnUnaffordableBuildOrUpgradeChangesNothing) {
    setMoney(69);
    EXPECT_FALSE(board->createTower("crossbow", nullptr, engine::Vec2(10, 10), true));
    EXPECT_EQ(money(), 69);
    EXPECT_EQ(spent(), 0);
    EXPECT_TRUE(towers().empty());
    // Unpaid (a level's prebuilt tower): no money, no spending; the event only on a place.
    AnalyticsRecorder analytics;
    IntrusivePtr<Unit> free = board->createTower("crossbow", nullptr, engine::Vec2(10, 10), false);
    ASSERT_TRUE(free);
    EXPECT_TRUE(towerEvents(analytics.take()).empty());
    EXPECT_TRUE(board->createTower("catapult", place(engine::Vec2(300, 0)), engine::Vec2(), false));
    EXPECT_EQ(towerEvents(analytics.take()), std::vector<std::string>{"TurretAtPlace catapult 1"});
    EXPECT_EQ(money(), 69);
    EXPECT_EQ(spent(), 0);
    setMoney(109);
    EXPECT_FALSE(board->upgradeTower(free, false, true));
    EXPECT_EQ(money(), 109);
    EXPECT_EQ(free->getLevel(), 1u);
}

// The battle's cap stops a player's upgrade; level loading goes past it to the last level, never
// beyond. The new tower keeps the old one's id and goes to the end of party 2.
TEST_F(TowerOpsTest, UpgradesStopAtTheCapOrTheLastLevel) {
    IntrusivePtr<Unit> first = board->createTower("crossbow", nullptr, engine::Vec2(0, 0), false);
    IntrusivePtr<Unit> second = board->createTower("catapult", nullptr, engine::Vec2(300, 0), false);
    first->setMaxLevelForLevel(2);
    const int id = first->getId();
    IntrusivePtr<Unit> up = board->upgradeTower(first, false, false);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->getId(), id);
    EXPECT_EQ(towers(), (GameBoard::Units{second, up}));
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(up->getMaxLevelForLevel(), 2u);
    EXPECT_FALSE(board->upgradeTower(up, false, false));
    IntrusivePtr<Unit> top = board->upgradeTower(up, true, false);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->getLevel(), 3u);
    EXPECT_FALSE(board->upgradeTower(top, true, false));
    // A tower that is not on the board is neither upgraded nor removed.
    EXPECT_FALSE(board->upgradeTower(first, true, false));
    setMoney(0);
    board->removeTower(first, true, false);
    board->removeTower(top, true, true);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(towers(), (GameBoard::Units{second, top}));
}

// The player's build goes on the selected place or the place at the point; at a bare point without
// a place the tower stands there.
TEST_F(TowerOpsTest, ThePlaceSelectedOrAtThePoint) {
    setMoney(1000);
    EXPECT_FALSE(board->createTower("crossbow", true));
    layer->selected = place(engine::Vec2(100, 100));
    IntrusivePtr<Unit> onSelected = board->createTower("crossbow", true);
    ASSERT_TRUE(onSelected);
    EXPECT_EQ(onSelected->position(), engine::Vec2(100, 100));
    place(engine::Vec2(400, 100));
    IntrusivePtr<Unit> near = board->createTower("catapult", engine::Vec2(405, 95), true);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->position(), engine::Vec2(400, 100));
    EXPECT_TRUE(layer->places.empty());
    IntrusivePtr<Unit> bare = board->createTower("crossbow", engine::Vec2(700, 50), true);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->position(), engine::Vec2(700, 50));
    EXPECT_EQ(money(), 1000 - 70 - 100 - 70);

    EXPECT_EQ(board->getTowerInLocation(engine::Vec2(405, 105)), near.get());
    EXPECT_EQ(board->getTowerInLocation(engine::Vec2(410, 100)), nullptr);  // exactly 10 away
    EXPECT_FALSE(board->isTowerPlace(engine::Vec2(100, 100)));
    board->removeTower(onSelected, true, false);
    EXPECT_TRUE(board->isTowerPlace(engine::Vec2(100, 100)));
}

// A sale where a place already stands makes no second place and still pays back, its coins flying
// from where the tower stood.
TEST_F(TowerOpsTest, SellWhereAPlaceAlreadyStands) {
    setMoney(70);
    IntrusivePtr<Unit> tower = board->createTower("crossbow", nullptr, engine::Vec2(250, 250), true);
    ASSERT_TRUE(tower);
    place(engine::Vec2(250, 250));
    board->removeTower(tower, true, false);
    EXPECT_EQ(money(), 42);
    EXPECT_EQ(layer->places.size(), 1u);
    EXPECT_TRUE(towers().empty());
}

// The replaced tower lets go of its creep: a creep that only one tower may aim at is free for the
// next target pass.
TEST_F(TowerOpsTest, AnUpgradedTowersCreepIsTargetableAgain) {
    IntrusivePtr<Unit> first = board->createTower("crossbow", nullptr, engine::Vec2(0, 0), false);
    IntrusivePtr<Unit> second = board->createTower("crossbow", nullptr, engine::Vec2(0, 60), false);
    // Only an attacker that can be a target itself counts against the creep's limit.
    first->setCanBeTarget(true);
    second->setCanBeTarget(true);
    IntrusivePtr<Unit> creep = Unit::create();
    creep->load("ini/units/scout.xml");
    creep->setGameBoard(board.get());
    creep->setPosition(engine::Vec2(60, 30));
    creep->setMaxTargetable(1);
    board->addUnit(creep);
    board->refreshTargetsForTowers(1);
    ASSERT_EQ(creep->getTargetFor(), std::set<Unit*>{first.get()});
    EXPECT_TRUE(second->getTargets().empty());

    IntrusivePtr<Unit> up = board->upgradeTower(first, false, false);
    ASSERT_TRUE(up);
    EXPECT_TRUE(creep->getTargetFor().empty());
    EXPECT_TRUE(first->getTargets().empty());
    board->refreshTargetsForTowers(1);
    EXPECT_EQ(creep->getTargetFor().size(), 1u);
    EXPECT_EQ(creep->getTargetFor().count(first.get()), 0u);

    // A sold tower lets go of it the same way.
    Unit* holder = *creep->getTargetFor().begin();
    board->removeTower(IntrusivePtr<Unit>(holder), true, false);
    EXPECT_TRUE(creep->getTargetFor().empty());
}

// Opening a closed place costs the table's dig cost; the balance is the caller's to check.
TEST_F(TowerOpsTest, AClosedPlaceOpensForTheDigCost) {
    setMoney(60);
    BoardTowerPlace* closed = place(engine::Vec2(0, 0), false);
    board->activateTowerPlace(closed);
    EXPECT_TRUE(closed->isActive());
    EXPECT_EQ(money(), 10);
    board->activateTowerPlace(closed);
    board->activateTowerPlace(nullptr);
    EXPECT_EQ(money(), 10);
}

// A tower file that does not parse builds nothing and charges nothing: no money, no spending, no
// sound of a purchase, no analytics (the test fixtures' "cracked").
class BrokenTowerFileTest : public testing_support::BattleTest {};

TEST_F(BrokenTowerFileTest, BuildsNothingAndChargesNothing) {
    board = makeBoard();
    AnalyticsRecorder analytics;
    ScoreCounter::shared()->setMoney(mg::Resource(mg::Resource::Level), 100, false);
    analytics.take();
    engine::testkit::LogCapture log;
    EXPECT_FALSE(board->createTower("cracked", nullptr, engine::Vec2(10, 10), true));
    EXPECT_TRUE(log.contains("cracked1.xml does not load"));
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Level)), 100);
    EXPECT_EQ(board->getFinishParams().spentOnTowers, 0);
    EXPECT_TRUE(board->getPartyUnits(static_cast<int>(GameBoard::UnitParty::others)).empty());
    const std::vector<std::string> sent = analytics.take();
    EXPECT_TRUE(sent.empty()) << sent.front();
}

}  // namespace
}  // namespace game
