// The sample game's unit files load whole, without a line in the log, and give the numbers their
// authors wrote (templates of templates included).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testkit/LogCapture.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/Unit.h"
#include "units/UnitSkillCounter.h"

namespace game {
namespace {

using testing_support::describe;

class SampleUnitsTest : public testing_support::SampleAssetsTest {};

TEST_F(SampleUnitsTest, EveryUnitFileLoadsAsWritten) {
    struct Row {
        const char* path;
        const char* type;
        const char* radius;
        const char* health;
        int lifecost;
        int skills;
        const char* effect;
    };
    const Row rows[] = {
        {"ini/units/scout.xml", "creep", "0.00", "60.00/60.00/60.00", 1, 0, "0.00 fire 0.00x0.00 resist 1.00 slow 1.00x0.00"},
        {"ini/units/brute.xml", "creep", "0.00", "320.00/320.00/320.00", 3, 1, "0.00 fire 0.00x0.00 resist 2.00 slow 1.00x0.00"},
        {"ini/units/wasp.xml", "creep", "0.00", "45.00/45.00/45.00", 1, 0, "0.00 fire 0.00x0.00 resist 1.00 slow 1.00x1.00"},
        {"ini/units/crossbow1.xml", "tower", "150.00", "1.00/1.00/1.00", 0, 0, "8.00 fire 0.00x0.00 resist 1.00 slow 1.00x1.00"},
        {"ini/units/crossbow2.xml", "tower", "165.00", "1.00/1.00/1.00", 0, 0, "15.00 fire 0.00x0.00 resist 1.00 slow 1.00x1.00"},
        {"ini/units/crossbow3.xml", "tower", "180.00", "1.00/1.00/1.00", 0, 1, "18.00 fire 0.00x0.00 resist 1.00 slow 1.00x1.00"},
        {"ini/units/catapult1.xml", "tower", "200.00", "1.00/1.00/1.00", 0, 0, "25.00 fire 0.00x0.00 resist 1.00 slow 1.00x1.00"},
        {"ini/units/catapult2.xml", "tower", "215.00", "1.00/1.00/1.00", 0, 0, "38.00 fire 0.00x0.00 resist 1.00 slow 1.00x1.00"},
        {"ini/units/catapult3.xml", "tower", "230.00", "1.00/1.00/1.00", 0, 0, "52.00 fire 6.00x3.00 resist 1.00 slow 1.00x0.00"},
        {"ini/units/paratrooper.xml", "desant", "50.00", "120.00/120.00/120.00", 0, 0, "6.00 fire 0.00x0.00 resist 1.00 slow 1.00x1.00"},
        {"ini/units/hero/hero1.xml", "hero", "70.00", "400.00/400.00/400.00", 0, 1, "15.00 fire 0.00x0.00 resist 1.00 slow 0.50x1.50"},
    };
    for (const Row& r : rows) {
        engine::testkit::LogCapture log;
        IntrusivePtr<Unit> unit = Unit::create(nullptr, r.path);
        ASSERT_TRUE(unit) << r.path;
        const auto d = describe(*unit);
        EXPECT_EQ(d.at("type"), r.type) << r.path;
        EXPECT_EQ(d.at("radius"), r.radius) << r.path;
        EXPECT_EQ(d.at("health"), r.health) << r.path;
        EXPECT_EQ(unit->getLifeCost(), r.lifecost) << r.path;
        EXPECT_EQ(unit->getSkills().size(), static_cast<size_t>(r.skills)) << r.path;
        EXPECT_EQ(d.at("effect"), r.effect) << r.path;
        EXPECT_TRUE(unit->childByName("skin")) << r.path;
        EXPECT_TRUE(log.lines().empty()) << r.path << ": " << (log.lines().empty() ? "" : log.lines().front());
    }
    // The upgrade keeps what the lower levels said unless it says otherwise.
    IntrusivePtr<Unit> top = Unit::create(nullptr, "ini/units/crossbow3.xml");
    EXPECT_EQ(top->name(), "crossbow");
    EXPECT_EQ(top->getMaxTargets(), 2);
    EXPECT_EQ(top->getAllowTargets(), 3);
    EXPECT_EQ(top->getMaxLevel(), 3u);
    EXPECT_EQ(dynamic_cast<UnitSkillCounter*>(top->getSkills().front().get())->getType(), "rage");
    EXPECT_EQ(Unit::create(nullptr, "ini/units/wasp.xml")->getUnitLayer(), 2);
}

}  // namespace
}  // namespace game
