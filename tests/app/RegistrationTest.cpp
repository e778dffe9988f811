// The game's list of type names: each name builds its class through the type factory (and so through
// XML), the names whose classes are not in the build yet build nothing and say so once, and the first
// booking of a name wins.

#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "app/Registration.h"
#include "battle/EventAddBonusItem.h"
#include "battle/EventAreaDamage.h"
#include "battle/EventCreateBullet.h"
#include "battle/EventCreateEffect.h"
#include "battle/EventCreateUnit.h"
#include "battle/EventDestroyTarget.h"
#include "battle/EventHeroMoveTo.h"
#include "battle/EventHeroTestDrive.h"
#include "battle/EventRateTowers.h"
#include "battle/EventUpgradeTowers.h"
#include "battle/HeroesSquadNode.h"
#include "battle/SurvivalProgressNode.h"
#include "engine/testkit/LogCapture.h"
#include "framework/Factory.h"
#include "framework/XmlLoader.h"
#include "player/WindowMine.h"
#include "player/WindowUpgradeBonuses.h"
#include "tests/support/GameTest.h"
#include "units/Hero.h"
#include "units/LevelGoalUnit.h"
#include "units/Unit.h"
#include "units/UnitBarracks.h"
#include "units/UnitHomebase.h"
#include "widgets/NotificationIcon.h"
#include "widgets/NotifierNode.h"

namespace game {
namespace {

class Registration : public testing_support::GameTest {
protected:
    void SetUp() override {
        testing_support::GameTest::SetUp();
        // The launch's own call, not the test kit's booking of every new registry.
        Factory::onCreated() = nullptr;
    }
};

using Check = std::function<bool(engine::Object*)>;

template <class T>
Check is() {
    return [](engine::Object* object) { return dynamic_cast<T*>(object) != nullptr; };
}

// Of the exact class, not one derived from it.
template <class T>
Check exactly() {
    return [](engine::Object* object) { return object && typeid(*object) == typeid(T); };
}

// Every name of the list, in booking order, with the class it builds; empty while the class waits for
// its part of the game.
const std::vector<std::pair<std::string, Check>>& expected() {
    static const std::vector<std::pair<std::string, Check>> rows = {
        {"createunit", exactly<EventCreateUnit>()},
        {"createunit_reverseroute", is<EventCreateUnitReverseRoute>()},
        {"areadamage", is<EventAreaDamage>()},
        {"createeffect", is<EventCreateEffect>()},
        {"destroytarget", is<EventDestroyTarget>()},
        {"ratetowers", is<EventRateTowers>()},
        {"herotestsrive", is<EventHeroTestDrive>()},
        {"heromove", is<EventHeroMoveTo>()},
        {"upgradetowers", is<EventUpgradeTowers>()},
        {"addbonusitem", is<EventAddBonusItem>()},
        {"createbullet", is<EventCreateBullet>()},
        {"hero", is<Hero>()},
        {"homebase", is<UnitHomebase>()},
        {"level_goal_unit", is<LevelGoalUnit>()},
        {"unit", exactly<Unit>()},
        {"tower_spawner", is<TowerSpawner>()},
        {"tower_spawner_unit", is<TowerSpawner::UnitSpawn>()},
        {"rouleteactivator", nullptr},
        {"notifier", is<NotifierNode>()},
        {"league", nullptr},
        {"widget_league_timer", nullptr},
        {"awardscore", nullptr},
        {"awardtowerupgrade", nullptr},
        {"awardheropoint", nullptr},
        {"awardbonus", nullptr},
        {"heroessquad", is<HeroesSquadNode>()},
        {"survival_progress", is<SurvivalProgressNode>()},
        {"laboratorytoweritem", nullptr},
        {"notification_info", is<NotificationIcon>()},
        {"shop_pack", nullptr},
        {"conditions", nullptr},
        {"condition_group", nullptr},
        {"condition_abtest", nullptr},
        {"condition_rotation", nullptr},
        {"condition_level", nullptr},
        {"condition_tower", nullptr},
        {"condition_lock_towers", nullptr},
        {"condition_lock_heroes", nullptr},
        {"widget_blessed_hero", nullptr},
        {"launch_level_with_towers", nullptr},
        {"window_upgrade_bonuses", is<WindowUpgradeBonuses>()},
        {"choose_offer_window", nullptr},
        {"window_mine", is<WindowMine>()},
        {"window_sell_tower", nullptr},
    };
    return rows;
}

TEST_F(Registration, EveryNameOfTheListBuildsItsClassOrSaysOnceThatItWaits) {
    const auto& names = gameTypeNames();
    const auto& rows = expected();
    ASSERT_EQ(names.size(), rows.size());
    EXPECT_FALSE(Factory::shared()->isBooked("hero")) << "the framework books none of the game's names";
    registration();
    engine::testkit::LogCapture log;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [name, check] = rows[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(names[i].name, name) << "booking order";
        EXPECT_EQ(names[i].inBuild, static_cast<bool>(check));
        EXPECT_TRUE(Factory::shared()->isBooked(name));
        for (int attempt = 0; attempt < 2; ++attempt) {
            IntrusivePtr<engine::Object> object = Factory::shared()->build(name);
            if (check) {
                EXPECT_TRUE(check(object.get()));
            } else {
                EXPECT_FALSE(object);
            }
        }
        const std::string message = "type '" + name + "' has no class in this build";
        EXPECT_EQ(log.count(message), check ? 0 : 1);
    }
    // Two bookings make two objects; names are case-sensitive.
    EXPECT_NE(Factory::shared()->build("notifier").get(), Factory::shared()->build("notifier").get());
    EXPECT_FALSE(Factory::shared()->build("Unit"));
    EXPECT_FALSE(Factory::shared()->build("HERO"));
}

TEST_F(Registration, AUnitByTypeNameIsAnInitialisedUnitWithoutADescription) {
    registration();
    IntrusivePtr<Unit> unit = Factory::shared()->build<Unit>("unit");
    ASSERT_TRUE(unit);
    EXPECT_TRUE(unit->name().empty());
    // XML then gives the node its attributes.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<node type=\"notifier\" name=\"badge\"/>"));
    IntrusivePtr<engine::Node> node = xmlLoader::load_node(doc.first_child());
    ASSERT_TRUE(dynamic_cast<NotifierNode*>(node.get()));
    EXPECT_EQ(node->name(), "badge");
    // A name never booked (the case differs) makes no node; the loader says so once.
    engine::testkit::LogCapture log;
    ASSERT_TRUE(doc.load_string("<node type=\"Notifier\"/>"));
    EXPECT_FALSE(xmlLoader::load_node(doc.first_child()));
    EXPECT_FALSE(xmlLoader::load_node(doc.first_child()));
    EXPECT_EQ(log.count("no node is made for type 'Notifier'"), 1);
}

TEST_F(Registration, AnEarlierBookingOfANameWinsAndRegisteringTwiceChangesNothing) {
    Factory::shared()->book<engine::Node>("notifier");
    registration();
    registration();
    EXPECT_FALSE(dynamic_cast<NotifierNode*>(Factory::shared()->build("notifier").get()));
    EXPECT_TRUE(dynamic_cast<WindowMine*>(Factory::shared()->build("window_mine").get()));
}

TEST_F(Registration, TheTestKitBooksTheListIntoEveryNewRegistry) {
    Factory::onCreated() = registerGameTypes;
    EXPECT_TRUE(dynamic_cast<Hero*>(Factory::shared()->build("hero").get()));
    // The framework's names come first: none of the list replaces one.
    EXPECT_TRUE(dynamic_cast<engine::Layer*>(Factory::shared()->build("layer").get()));
}

}  // namespace
}  // namespace game
