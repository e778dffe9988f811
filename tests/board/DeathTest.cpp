// How units leave the fight on the sample's creeps and towers: one kill per unit whatever hits it,
// the bounty once, the death state, the score when it is over; a creep at the end of its route costs
// health; a unit that leaves is dropped by every attacker, also one that is aiming.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/SampleBattleTest.h"

namespace game {
namespace {

using testing_support::journal;

class DeathTest : public testing_support::SampleBattleTest {
protected:
    int kills() { return board->getFinishParams().kills; }
    static int count(const std::string& line) {
        return static_cast<int>(std::count(journal().begin(), journal().end(), line));
    }
};

// The board hears of a kill once per unit, on the hit that takes it from above 0 to 0 or below,
// whether direct, by area or by timed damage; a hit on a unit already at 0 and a scripted death are
// no kills.
TEST_F(DeathTest, EachUnitIsKilledOnce) {
    struct Row {
        const char* what;
        int kills;
        void (*play)(DeathTest&, Unit& creep);
    };
    const Row rows[] = {
        {"two towers' hits in one frame", 1,
         [](DeathTest& t, Unit& creep) {
             IntrusivePtr<Unit> a = t.over("crossbow1", "", "", "a");
             IntrusivePtr<Unit> b = t.over("crossbow1", "", "", "b");
             creep.setCurrentHealth(5);
             a->applyDamageToTarget(IntrusivePtr<Unit>(&creep));
             b->applyDamageToTarget(IntrusivePtr<Unit>(&creep));
         }},
        {"an area hit, then a direct hit on the dead", 1,
         [](DeathTest& t, Unit& creep) {
             IntrusivePtr<Unit> catapult = t.over("catapult1", R"(sectorangle="180")", "", "catapult");
             IntrusivePtr<Unit> crossbow = t.over("crossbow1", "", "", "crossbow");
             creep.setCurrentHealth(20);
             catapult->applyDamageToTarget(IntrusivePtr<Unit>(&creep));
             catapult->applyDamageToTarget(IntrusivePtr<Unit>(&creep));
             crossbow->applyDamageToTarget(IntrusivePtr<Unit>(&creep));
         }},
        {"burning to death after the hit", 1,
         [](DeathTest& t, Unit& creep) {
             IntrusivePtr<Unit> catapult = t.over("catapult3", R"(damagebysector="no")", "", "catapult");
             catapult->applyDamageToTarget(IntrusivePtr<Unit>(&creep));
             for (int i = 0; i < 30; ++i) creep.update(0.1f);
         }},
        {"a scripted death", 0, [](DeathTest&, Unit& creep) { creep.setCurrentHealth(0); }},
    };
    for (const Row& r : rows) {
        board->getFinishParams().kills = 0;
        IntrusivePtr<Unit> creep = add("scout", {50, 0}, "creep");
        r.play(*this, *creep);
        EXPECT_EQ(kills(), r.kills) << r.what;
        EXPECT_FALSE(creep->getCurrentHealth() > 0) << r.what;
        board->remove(creep, true);
    }
}

// Through the frames: a crossbow sees a scout, aims, fires its bursts of arrows and kills it; the
// scout pays its bounty, dies and leaves. The arrows that landed are no deaths.
TEST_F(DeathTest, ATowerShootsACreepDead) {
    IntrusivePtr<Unit> creep = add("scout", {100, 0}, "creep");
    creep->setCost(5);
    IntrusivePtr<Unit> tower = add("crossbow1", {0, 0}, "tower");
    std::vector<std::string> states;
    for (int frame = 0; frame < 600 && creep->parent(); ++frame) {
        board->update(1.0f / 60);
        if (states.empty() || states.back() != tower->currentStateName()) states.push_back(tower->currentStateName());
    }
    EXPECT_EQ(creep->parent(), nullptr);
    EXPECT_EQ(board->getFinishParams().kills, 1);
    EXPECT_EQ(board->getDeathCount(), 1u);
    EXPECT_EQ(money(mg::Resource::Level), 5);
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 4),
              (std::vector<std::string>{"sleep", "cocking", "readyfire", "charging"}));
}

// A creep killed by two attackers in one frame pays its bounty once, begins dying once, plays its
// death state on the field and leaves once with its score.
TEST_F(DeathTest, AKilledCreepPaysOnceDiesAndLeavesOnce) {
    IntrusivePtr<Unit> creep = add("scout", {50, 0}, "creep");
    creep->setCost(12);
    IntrusivePtr<Unit> a = add("crossbow1", {0, 0}, "a");
    IntrusivePtr<Unit> b = add("crossbow1", {0, 10}, "b");
    creep->setCurrentHealth(10);
    journal().clear();
    a->applyDamageToTarget(creep);
    b->applyDamageToTarget(creep);
    board->update(0.01f);
    EXPECT_EQ(money(mg::Resource::Level), 12);
    EXPECT_EQ(board->getDeathCount(), 1u);
    EXPECT_EQ(count("dying creep"), 1);
    EXPECT_EQ(creep->currentStateName(), "death");
    EXPECT_TRUE(board->getAllUnits().at(GameBoard::UnitParty::creeps).empty());

    for (int i = 0; i < 10; ++i) board->update(0.1f);
    EXPECT_EQ(money(mg::Resource::Level), 12);
    EXPECT_EQ(count("remove creep"), 1);
    EXPECT_EQ(creep->parent(), nullptr);
    EXPECT_TRUE(board->getDyingUnits().empty());
    EXPECT_TRUE(creep->getTargetFor().empty());
    // Its full health, divided by its damager's level + 1, times 3.
    EXPECT_EQ(board->getFinishParams().score, 60 / 2 * 3);
    EXPECT_EQ(board->getFinishParams().kills, 1);
}

// A creep at the end of its route leaves at once and costs its life cost in health (none without
// one); one killed in the frame it arrives counts as dead and costs none.
TEST_F(DeathTest, ACreepThatGetsThroughCostsHealth) {
    struct Row {
        const char* what;
        const char* file;
        bool killed;
        int healthLeft;
        int bounty;
    };
    const Row rows[] = {
        {"a scout costs 1", "scout", false, 19, 0},
        {"a brute costs 3", "brute", false, 17, 0},
        {"killed as it arrives: its bounty, no health", "brute", true, 20, 7},
    };
    for (const Row& r : rows) {
        ScoreCounter::shared()->setMoney(mg::Resource::Health, 20, false);
        ScoreCounter::shared()->setMoney(mg::Resource::Level, 0, false);
        IntrusivePtr<Unit> creep = add(r.file, {0, 0}, "creep");
        creep->setCost(7);
        creep->getMover().setRoute({{0, 0}, {5, 0}});
        creep->move();
        if (r.killed) creep->setCurrentHealth(0);
        journal().clear();
        board->update(0.5f);
        ASSERT_TRUE(creep->getMoveFinished()) << r.what;
        EXPECT_EQ(money(mg::Resource::Health), r.healthLeft) << r.what;
        EXPECT_EQ(money(mg::Resource::Level), r.bounty) << r.what;
        EXPECT_EQ(count("remove creep"), r.killed ? 0 : 1) << r.what;
        EXPECT_TRUE(board->getAllUnits().at(GameBoard::UnitParty::creeps).empty()) << r.what;
        EXPECT_TRUE(creep->isRemovedFromGameBoard() != r.killed) << r.what;
    }
}

// A creep dragged off the board (a harpoon) is lost by every tower holding it: one that is still
// aiming at it (which keeps its targets against the target pass) loses it, and one between bursts
// loses all its targets and takes new ones in the next pass.
TEST_F(DeathTest, AHarpoonedCreepIsNoLongerHeldByAnAimingTower) {
    IntrusivePtr<Unit> creep = add("scout", {50, 0}, "creep");
    IntrusivePtr<Unit> other = add("scout", {60, 0}, "other");
    IntrusivePtr<Unit> aiming = add("crossbow1", {0, 0}, "aiming");
    IntrusivePtr<Unit> firing = over("crossbow3", "", "", "firing");
    board->addUnit(firing);
    board->refreshTargetsForTowers(board->getTargetInterval());
    ASSERT_EQ(aiming->currentStateName(), "cocking");
    ASSERT_EQ(aiming->getTargets(), std::vector<IntrusivePtr<Unit>>{creep});
    ASSERT_EQ(firing->getTargets().size(), 2u);
    firing->start(MachineUnit::state_waittarget);  // between bursts

    board->remove(creep, true);
    EXPECT_TRUE(aiming->getTargets().empty());
    EXPECT_EQ(aiming->get_target(), nullptr);
    EXPECT_TRUE(firing->getTargets().empty());
    board->refreshTargetsForTowers(board->getTargetInterval());
    EXPECT_EQ(firing->getTargets(), std::vector<IntrusivePtr<Unit>>{other});
    EXPECT_EQ(money(mg::Resource::Health), 19);
}

// A destroyed tower of the tower table leaves a free, active place where it stood and adds no
// score; it pays nothing back.
TEST_F(DeathTest, ADestroyedTowerLeavesAFreePlaceAndNoScore) {
    IntrusivePtr<Unit> tower = board->createTower("crossbow", nullptr, {40, 30}, false);
    ASSERT_TRUE(tower);
    IntrusivePtr<Unit> creep = add("scout", {60, 30}, "creep");
    creep->capture_targets({});
    tower->capture_targets({creep});
    tower->setCurrentHealth(0);
    board->dispatchDeathUnits();
    ASSERT_EQ(board->getDyingUnits(), std::vector<IntrusivePtr<Unit>>{tower});
    journal().clear();

    board->death(tower);
    EXPECT_TRUE(board->getDyingUnits().empty());
    EXPECT_EQ(board->getFinishParams().score, 0);
    EXPECT_EQ(money(mg::Resource::Level), 0);
    ASSERT_EQ(layer->places.size(), 1u);
    EXPECT_EQ(layer->places.front()->def.position, engine::Vec2(40, 30));
    EXPECT_TRUE(layer->places.front()->def.active);
    EXPECT_EQ(count("remove crossbow"), 1);
    EXPECT_TRUE(creep->getTargetFor().empty());
}

// Planned loot falls at its death numbers, one drop per death at most: with no creeps planned both
// drops fall due at once, and come one death after the other.
TEST_F(DeathTest, PlannedLootFallsOneDropPerDeath) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<loot count="2"><score_gold amount="5"/></loot>)"));
    board->loadLoot(doc.document_element());
    board->planLoot();
    ASSERT_EQ(board->getPlannedLoot().size(), 2u);
    for (size_t death = 1; death <= 3; ++death) {
        IntrusivePtr<Unit> creep = add("scout", {0, 0}, "creep" + std::to_string(death));
        creep->setCurrentHealth(0);
        board->dispatchDeathUnits();
        EXPECT_EQ(board->getPlannedLoot().size(), death < 2 ? 2 - death : 0u) << death;
    }
}

}  // namespace
}  // namespace game
