// A unit's hits through the sample's unit files: damage less armour, resistances on the timed
// effects, critical hits, the shield skill, the hits of a shot on every target with the upgrade
// skills of every Nth hit, and a forced shot.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TripleRoute.h"
#include "tests/support/SampleBattleTest.h"
#include "units/Unit.h"

namespace game {
namespace {

using testing_support::journal;

class UnitDamageTest : public testing_support::SampleBattleTest {};

int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Health after the hits and after three seconds of the timed effects they left, and the critical
// hits among them (each runs the victim's "on_damaged_with_crit").
TEST_F(UnitDamageTest, DamageWithArmourResistancesAndCriticalHits) {
    const std::string crit = R"(<events><e name="on_damaged_with_crit"><record mark="crit"/></e></events>)";
    struct Row {
        const char* what;
        const char* attacker;
        const char* attributes;
        const char* victim;
        int hits;
        float afterHits;
        float afterTimed;
        int criticals;  // -1: between 30 % and 70 % of the hits
    };
    const Row rows[] = {
        {"plain hit", "crossbow1", "", "scout", 1, 52, 52, 0},
        {"armour 4 takes 4 off each hit", "crossbow1", "", "brute", 1, 316, 316, 0},
        {"critical chance 1: x5, every hit", "crossbow1", R"(critical="1")", "brute", 2, 280, 280, 2},
        {"critical chance 0: never", "crossbow1", R"(critical="0")", "brute", 20, 240, 240, 0},
        // A random integer mod 100 divided by 100 as a fraction: under whole-number division every
        // hit would be critical.
        {"critical chance 0.5: about half", "crossbow1", R"(critical="0.5")", "brute", 100, -1, -1, -1},
        // Each frame counts the effect's time down before it burns: 3 s of fire burn for 2.9 s in
        // frames of 0.1 s.
        {"fire 6 a second for 3 s, no resistance", "catapult3", R"(damagebysector="no")", "scout", 1, 8, -9.4f, 0},
        {"fire resistance 2 halves the burning", "catapult3", R"(damagebysector="no")", "brute", 1, 272, 263.3f, 0},
        {"the hero's shield halves the fourth hit", "paratrooper", "", "hero/hero1", 4, 379, 379, 0},
    };
    for (const Row& r : rows) {
        IntrusivePtr<Unit> attacker = over(r.attacker, r.attributes, "", "attacker");
        IntrusivePtr<Unit> victim = over(r.victim, "", crit, "victim");
        journal().clear();
        for (int i = 0; i < r.hits; ++i) attacker->applyDamageToTarget(victim);
        const std::vector<std::string> lines = journal();
        if (r.criticals < 0) {
            EXPECT_GT(count(lines, "crit"), 30) << r.what;
            EXPECT_LT(count(lines, "crit"), 70) << r.what;
            continue;
        }
        EXPECT_FLOAT_EQ(victim->getCurrentHealth(), r.afterHits) << r.what;
        EXPECT_EQ(count(lines, "crit"), r.criticals) << r.what;
        EXPECT_EQ(count(lines, "effect attacker victim "), r.hits) << r.what;
        EXPECT_EQ(victim->getCurrentDamager(), attacker) << r.what;
        for (int i = 0; i < 30; ++i) victim->applyDamageExtended(0.1f);
        EXPECT_NEAR(victim->getCurrentHealth(), r.afterTimed, 0.01f) << r.what;
    }
}

// A rage (the crossbow's, after ten calm seconds) doubles the hits; teslas within 1.25 times their
// range boost the towers near them by the product of their rates, and a tesla that goes takes its
// boost with it.
TEST_F(UnitDamageTest, RageAndTeslaBoostsMultiplyTheHit) {
    IntrusivePtr<Unit> raging = over("crossbow3", R"(critical="0")", "", "raging");
    IntrusivePtr<Unit> victim = over("scout", "", "", "victim");
    board->updateUnitSkills(raging.get(), 10);
    EXPECT_FLOAT_EQ(raging->getDamageDealtRate(), 2);
    raging->applyDamageToTarget(victim);
    EXPECT_FLOAT_EQ(victim->getCurrentHealth(), 60 - 36);

    IntrusivePtr<Unit> tower = board->createTower("crossbow", nullptr, {0, 0}, false);
    IntrusivePtr<Unit> weak = over("crossbow1", R"(skill_rate_nearest_towers="1.2")", "", "weak");
    IntrusivePtr<Unit> strong = over("crossbow1", R"(skill_rate_nearest_towers="1.5")", "", "strong");
    IntrusivePtr<Unit> away = over("crossbow1", R"(skill_rate_nearest_towers="3")", "", "away");
    weak->setPosition({150, 0});
    strong->setPosition({-180, 0});
    away->setPosition({1000, 0});
    for (const auto& t : {weak, strong, away}) board->addUnit(t);
    Unit::UpgradeSkillInfo::DamageRateFromNearestTesla::refresh(board.get());
    EXPECT_FLOAT_EQ(tower->getUpgradeSkills().damageRateFromNearestTesla.getRate(), 1.8f);
    IntrusivePtr<Unit> other = over("scout", "", "", "other");
    tower->applyDamageToTarget(other);
    EXPECT_FLOAT_EQ(other->getCurrentHealth(), 60 - 8 * 1.8f);

    board->remove(weak, true);
    Unit::UpgradeSkillInfo::DamageRateFromNearestTesla::refresh(board.get());
    EXPECT_FLOAT_EQ(tower->getUpgradeSkills().damageRateFromNearestTesla.getRate(), 1.5f);
}

// One shot hurts every target in list order; the fire bullet upgrade turns every third hit into a
// fire hit (which sets the target burning), and the explosion upgrade counts only the other hits.
TEST_F(UnitDamageTest, AShotHitsEachTargetAndTheUpgradesCountTheirHits) {
    IntrusivePtr<Unit> tower = over("crossbow3", R"(critical="0" bullet="" skill_fire_bullet_frequence="3" skill_fire_bullet_damage="5" skill_fire_explossion_frequence="2" skill_fire_explossion_damage_mul="3")",
                                    "", "tower");
    IntrusivePtr<Unit> a = over("scout", "", "", "a");
    IntrusivePtr<Unit> b = over("scout", "", "", "b");
    tower->capture_targets({a, b});
    journal().clear();
    tower->on_shoot(0);  // hits 1 (a, plain: the explosion counts 1) and 2 (b, explosion x3)
    EXPECT_FLOAT_EQ(a->getCurrentHealth(), 60 - 18);
    EXPECT_FLOAT_EQ(b->getCurrentHealth(), 60 - 54);
    EXPECT_TRUE(b->childByName("effect_crit"));  // the explosion's flash
    EXPECT_FALSE(a->childByName("effect_crit"));
    tower->on_shoot(1);  // hit 3 (a, fire: the explosion is not counted), hit 4 (b, plain)
    EXPECT_FLOAT_EQ(a->getCurrentHealth(), 60 - 36);
    EXPECT_GT(a->getEffect().fireTimeLeft, 0);
    EXPECT_FLOAT_EQ(b->getCurrentHealth(), 60 - 54 - 18);
    EXPECT_EQ(b->getEffect().fireTimeLeft, 0);
    const std::vector<std::string> lines = journal();
    EXPECT_EQ(count(lines, "effect tower a type:fire"), 1);
    EXPECT_EQ(count(lines, "effect tower b "), 2);
    // The shot leaves its fire values as they were.
    EXPECT_EQ(tower->getEffect().fireRate, 0);
    EXPECT_EQ(tower->getEffectOnShoot(), "");
}

// Upgrades that act on the first target of a shot: lightning every second shot; a unit with a
// bullet never runs them.
TEST_F(UnitDamageTest, FirstTargetUpgradesActOnlyWithoutABullet) {
    const std::string events = R"(<events><e name="on_shoot_skill_lightning"><record mark="lightning"/></e></events>)";
    IntrusivePtr<Unit> direct = over("crossbow1", R"(skill_lightning="2" bullet="")", events, "direct");
    IntrusivePtr<Unit> withBullet = over("crossbow1", R"(skill_lightning="2" bullet="ini/units/arrow.xml")", events, "bullet");
    IntrusivePtr<Unit> a = over("brute", "", "", "a");
    IntrusivePtr<Unit> b = over("brute", "", "", "b");
    direct->capture_targets({a, b});
    withBullet->capture_targets({a});
    journal().clear();
    for (unsigned i = 0; i < 4; ++i) {
        direct->on_shoot(i);
        withBullet->on_shoot(i);
    }
    EXPECT_EQ(count(journal(), "lightning"), 2);
    // The bullet shots are still in flight: only the direct shots have hurt so far.
    EXPECT_FLOAT_EQ(a->getCurrentHealth(), 320 - 4 * 4);
}

// A forced shot hits the given target with the given effect, then the unit's own come back.
TEST_F(UnitDamageTest, AForcedShotUsesItsOwnTargetAndEffect) {
    IntrusivePtr<Unit> tower = over("crossbow1", R"(bullet="")", "", "tower");
    IntrusivePtr<Unit> held = over("scout", "", "", "held");
    IntrusivePtr<Unit> aimed = over("scout", "", "", "aimed");
    tower->capture_targets({held});
    qxEffect strong;
    strong.damage = 30;
    for (bool direct : {true, false}) {
        tower->forceShoot(aimed.get(), strong, direct);
        EXPECT_EQ(tower->getTargets(), std::vector<IntrusivePtr<Unit>>{held});
        EXPECT_FLOAT_EQ(tower->getEffect().damage, 8);
        EXPECT_EQ(tower->getEffect().getUnit(), tower.get());
    }
    EXPECT_FLOAT_EQ(aimed->getCurrentHealth(), 0);
    EXPECT_FLOAT_EQ(held->getCurrentHealth(), 60);
}

// The land-mine upgrade lays a mine every mine duration while the tower waits for a target, on the
// earth route nearest to a point near the tower.
TEST_F(UnitDamageTest, TheLandMineUpgradeLaysMinesOnTheRoad) {
    TripleRoute road;
    road.main = {{-500, 100}, {500, 100}};
    board->setCreepsRoutes({road});
    IntrusivePtr<Unit> tower = over("crossbow1", R"(skill_mine_duration="1" skill_mine_path="ini/units/scout.xml")", "", "tower");
    board->addUnit(tower);
    tower->start(MachineUnit::state_waittarget);
    auto mines = [&] { return board->getAllUnits().count(GameBoard::UnitParty::creeps) ? board->getAllUnits().at(GameBoard::UnitParty::creeps) : std::vector<IntrusivePtr<Unit>>(); };
    tower->waittarget_update(0.6f);
    EXPECT_TRUE(mines().empty());
    tower->waittarget_update(0.6f);
    ASSERT_EQ(mines().size(), 1u);
    EXPECT_FLOAT_EQ(mines().front()->position().y, 100);
    EXPECT_LE(std::abs(mines().front()->position().x), 150 / 2 + 0.01f);
    tower->waittarget_update(0.6f);
    EXPECT_EQ(mines().size(), 1u);
}

}  // namespace
}  // namespace game
