// The board's target pass over the sample's towers, creeps, heroes and paratroopers: who may target
// whom, on the pass's timer, in list order and within the limits of each side; and the area hit by
// radius and sector.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TowerRadius.h"
#include "tests/support/SampleBattleTest.h"

namespace game {
namespace {

using testing_support::journal;
using Units = std::vector<IntrusivePtr<Unit>>;

class TargetsTest : public testing_support::SampleBattleTest {
protected:
    // One target pass now.
    void pass() { board->refreshTargetsForTowers(board->getTargetInterval()); }
    static std::string names(const Unit& attacker) {
        std::string out;
        for (const IntrusivePtr<Unit>& t : attacker.getTargets()) out += (out.empty() ? "" : ",") + t->name();
        return out;
    }
};

// Which attacker takes which target, by type, layer, range, state, health and visibility (one
// attacker and one candidate per row, the candidate at 100 to the right).
TEST_F(TargetsTest, WhoMayTargetWhom) {
    struct Row {
        const char* what;
        const char* attacker;
        const char* attackerAttributes;
        const char* candidate;
        const char* candidateAttributes;
        const char* candidateBody;
        bool taken;
    };
    const char* landed = R"(<machine_unit start_state="stop"/>)";
    const Row rows[] = {
        {"a tower takes a creep in range", "crossbow1", "", "scout", "", "", true},
        {"out of range (radius 90)", "crossbow1", R"(radius="90")", "scout", "", "", false},
        {"an earth-only tower never takes a flyer", "catapult1", "", "wasp", "", "", false},
        {"a tower that allows the sky does", "crossbow1", "", "wasp", "", "", true},
        {"a tower never takes a hero", "crossbow1", "", "hero/hero1", "", "", false},
        {"a creep takes a hero", "scout", R"(radius="150")", "hero/hero1", "", "", true},
        {"a creep takes a paratrooper that has landed", "scout", R"(radius="150")", "paratrooper", "", landed, true},
        {"but not while it comes down (state enter)", "scout", R"(radius="150")", "paratrooper", "", "", false},
        {"a creep never takes a tower", "scout", R"(radius="150")", "crossbow1", R"(can_be_target="yes")", "", false},
        {"unless its extra target type is tower", "scout", R"(radius="150" extraTargetType="tower")", "crossbow1",
         R"(can_be_target="yes")", "", true},
        {"nor a unit that cannot be a target", "scout", R"(radius="150" extraTargetType="tower")", "crossbow1", "", "", false},
        {"an invisible creep is not chosen", "crossbow1", "", "scout", R"(invisible="yes")", "", false},
        {"nor one at no health", "crossbow1", "", "scout", R"(health="0")", "", false},
    };
    for (const Row& r : rows) {
        board = make_intrusive<GameBoard>();
        board->setLayer(layer.get());
        IntrusivePtr<Unit> attacker = over(r.attacker, r.attackerAttributes, "", "attacker");
        IntrusivePtr<Unit> candidate = over(r.candidate, r.candidateAttributes, r.candidateBody, "candidate");
        candidate->setPosition({100, 0});
        board->addUnit(attacker);
        board->addUnit(candidate);
        pass();
        EXPECT_EQ(names(*attacker), r.taken ? "candidate" : "") << r.what;
        board = nullptr;
    }
}

// The pass runs on its timer; the first qualifying creep in list order wins a free slot, whatever the
// distance; a creep that one attacker only may hold (max targetable 1) is skipped by the others; a
// tower that aims keeps its target, and once its burst is over takes the next valid one.
TEST_F(TargetsTest, ThePassKeepsValidTargetsAndFillsInListOrder) {
    IntrusivePtr<Unit> far = add("scout", {140, 0}, "far");
    // Towers that count against max targetable (the sample's cannot be targets, and so do not).
    IntrusivePtr<Unit> first = over("crossbow1", R"(can_be_target="yes")", "", "first");
    IntrusivePtr<Unit> second = over("crossbow1", R"(can_be_target="yes")", "", "second");
    second->setPosition({10, 0});
    board->addUnit(first);
    board->addUnit(second);
    far->setMaxTargetable(1);

    board->refreshTargetsForTowers(0.05f);
    EXPECT_EQ(names(*first), "");  // not yet: the pass runs every 0.1 s
    board->refreshTargetsForTowers(0.05f);
    EXPECT_EQ(names(*first), "far");
    EXPECT_EQ(names(*second), "");  // far is held by one already
    EXPECT_EQ(first->currentStateName(), "cocking");

    IntrusivePtr<Unit> near = add("scout", {20, 0}, "near");
    far->setPosition({400, 0});
    pass();
    EXPECT_EQ(names(*first), "far");  // aiming: kept, out of range or not
    EXPECT_EQ(names(*second), "near");

    first->start(MachineUnit::state_waittarget);
    pass();
    EXPECT_EQ(names(*first), "near");
    EXPECT_TRUE(far->getTargetFor().empty());
    EXPECT_EQ(near->getTargetFor().size(), 2u);
}

// With many creeps the pass looks them up by where they stand; it still hands each tower the first
// qualifying creeps in list order, as a walk over all of them does: towers of every range (one
// reaching the whole field, which walks them all), creeps scattered, some far off the field.
TEST_F(TargetsTest, LookingUpByPlaceGivesTheWalksTargets) {
    uint32_t seed = 12345;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<IntrusivePtr<Unit>> creeps, towers;
    const char* files[] = {"scout", "brute", "wasp"};
    for (int i = 0; i < 120; ++i)
        creeps.push_back(add(files[i % 3], {next(-600, 600), next(-400, 400)}, "c" + std::to_string(i)));
    creeps[7]->setPosition({3.0e7f, 0});
    creeps[8]->setPosition({-1000, -1000});
    creeps[9]->setIsInvisible(true);
    for (int i = 0; i < 30; ++i) {
        const float radius = i == 0 ? 1.0e9f : next(0, 300);
        IntrusivePtr<Unit> tower = over(i % 2 ? "crossbow1" : "catapult1",
                                        "radius=\"" + std::to_string(radius) + "\" maxtargets=\"" + std::to_string(1 + i % 3) + "\"",
                                        "", "t" + std::to_string(i));
        tower->setPosition({next(-600, 600), next(-400, 400)});
        board->addUnit(tower);
        towers.push_back(tower);
    }
    pass();
    for (const IntrusivePtr<Unit>& tower : towers) {
        std::string walked;
        int taken = 0;
        for (const IntrusivePtr<Unit>& creep : creeps) {
            if (taken == tower->getMaxTargets()) break;
            if (creep->getIsInvisible() || !board->checkAvailableTarget(creep.get(), tower.get())) continue;
            walked += (walked.empty() ? "" : ",") + creep->name();
            ++taken;
        }
        EXPECT_EQ(names(*tower), walked) << tower->name();
    }
    EXPECT_EQ(names(*towers.front()), "c0");  // the first in list order, wherever it stands
}

// A tower firing its burst after aiming keeps its target while it lives, against the pass; one that
// does not aim (cocking 0) takes the pass's targets at once, and neither keeps a dead one.
TEST_F(TargetsTest, AnAimedBurstKeepsItsLivingTarget) {
    struct Row {
        const char* what;
        const char* body;
        bool dead;
        const char* after;
    };
    const Row rows[] = {
        {"aimed, alive: kept", "", false, "old"},
        {"aimed, dead: the pass's", "", true, "new"},
        {"not aimed: the pass's", R"(<machine_unit><params><state_cocking duration="0"/></params></machine_unit>)", false, "new"},
    };
    for (const Row& r : rows) {
        board = make_intrusive<GameBoard>();
        board->setLayer(layer.get());
        IntrusivePtr<Unit> old = add("scout", {100, 0}, "old");
        IntrusivePtr<Unit> tower = over("crossbow1", "", r.body, "tower");
        board->addUnit(tower);
        tower->capture_targets({old});
        tower->start(MachineUnit::state_readyfire);
        old->setPosition({400, 0});  // out of range: the pass offers the new one
        if (r.dead) old->setCurrentHealth(0);
        add("scout", {50, 0}, "new");
        pass();
        EXPECT_EQ(names(*tower), r.after) << r.what;
        board = nullptr;
    }
}

// A random-target unit draws its targets among every qualifying one, the same one again too; a
// thousand at most.
TEST_F(TargetsTest, ARandomTargetUnitDrawsItsTargets) {
    IntrusivePtr<Unit> creep = add("scout", {50, 0}, "creep");
    IntrusivePtr<Unit> tower = over("crossbow1", R"(random_target="yes" maxtargets="3")", "", "tower");
    board->addUnit(tower);
    // A maximum from data beyond reason draws a thousand.
    IntrusivePtr<Unit> greedy = over("crossbow1", R"(random_target="yes" maxtargets="2000000000")", "", "greedy");
    board->addUnit(greedy);
    pass();
    EXPECT_EQ(names(*tower), "creep,creep,creep");
    EXPECT_EQ(greedy->getTargets().size(), 1000u);
}

// The area hit reaches every creep in the radius (and the sector) whatever its health or state, and
// shows the shot effect on each; a flyer is out of an earth-only catapult's reach.
TEST_F(TargetsTest, AreaDamageByRadiusAndSector) {
    // Facing 0 (to the right) with a sector of 45 degrees on either side.
    IntrusivePtr<Unit> catapult = over("catapult1", R"(sectorangle="45" radius="200" effect_on_shoot="stone")", "", "catapult");
    board->addUnit(catapult);
    struct Place {
        const char* name;
        const char* file;
        engine::Vec2 at;
        bool hit;
    };
    const Place places[] = {
        {"ahead", "scout", {100, 0}, true},
        {"at10", "scout", {98.48f, 17.36f}, true},
        {"at350", "scout", {98.48f, -17.36f}, true},
        {"at45", "scout", {100, 100}, true},
        {"at90", "scout", {0, 100}, false},
        {"behind", "scout", {-100, 0}, false},
        {"toofar", "scout", {250, 0}, false},
        {"flyer", "wasp", {100, 0}, false},
        {"dead", "scout", {120, 0}, true},
    };
    std::vector<IntrusivePtr<Unit>> creeps;
    for (const Place& p : places) creeps.push_back(add(p.file, p.at, p.name));
    creeps.back()->setCurrentHealth(0);
    // Aiming at a target straight ahead turns it to 0.
    catapult->capture_targets({creeps.front()});
    ASSERT_EQ(catapult->getAngle(), 0);
    journal().clear();

    catapult->applyDamageToTarget(creeps.front());
    for (size_t i = 0; i < creeps.size(); ++i) {
        const bool hit = places[i].hit;
        const float full = std::string(places[i].file) == "wasp" ? 45 : 60;
        EXPECT_FLOAT_EQ(creeps[i]->getCurrentHealth(), hit ? (i + 1 == creeps.size() ? -25 : full - 25) : full)
            << places[i].name;
        EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string("effect catapult ") + places[i].name + " stone"),
                  hit ? 1 : 0)
            << places[i].name;
    }
}

// The queries: everything within the ellipse, creeps first, unfiltered.
TEST_F(TargetsTest, UnitsByRadiusCountTheIsometricEllipse) {
    IntrusivePtr<Unit> tower = add("crossbow1", {0, 0}, "tower");
    IntrusivePtr<Unit> creep = add("scout", {0, 30}, "creep");
    IntrusivePtr<Unit> away = add("scout", {0, 300}, "away");
    std::vector<Unit*> found;
    board->getTargetsByRadius(nullptr, found, {0, 0}, 60);
    const float ratio = getIsometricRatio();
    if (ratio * 30 <= 60) {
        EXPECT_EQ(found, (std::vector<Unit*>{creep.get(), tower.get()}));
    } else {
        EXPECT_EQ(found, std::vector<Unit*>{tower.get()});
    }
}

}  // namespace
}  // namespace game
