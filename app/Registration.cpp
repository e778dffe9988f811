#include "app/Registration.h"

#include <functional>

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
#include "core/LogOnce.h"
#include "framework/Factory.h"
#include "player/WindowMine.h"
#include "player/WindowUpgradeBonuses.h"
#include "units/Hero.h"
#include "units/LevelGoalUnit.h"
#include "units/Unit.h"
#include "units/UnitBarracks.h"
#include "units/UnitHomebase.h"
#include "widgets/NotificationIcon.h"
#include "widgets/NotifierNode.h"

namespace game {

namespace {

struct Entry {
    const char* name;
    // Empty while the class is not part of the build.
    Factory::Creator creator;
};

template <class T>
Entry of(const char* name) {
    return {name, Factory::defaultCreator<T>()};
}

Entry waiting(const char* name) { return {name, nullptr}; }

// In booking order.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> list = {
        of<EventCreateUnit>("createunit"),
        of<EventCreateUnitReverseRoute>("createunit_reverseroute"),
        of<EventAreaDamage>("areadamage"),
        of<EventCreateEffect>("createeffect"),
        of<EventDestroyTarget>("destroytarget"),
        of<EventRateTowers>("ratetowers"),
        of<EventHeroTestDrive>("herotestsrive"),
        of<EventHeroMoveTo>("heromove"),
        of<EventUpgradeTowers>("upgradetowers"),
        of<EventAddBonusItem>("addbonusitem"),
        of<EventCreateBullet>("createbullet"),
        of<Hero>("hero"),
        of<UnitHomebase>("homebase"),
        of<LevelGoalUnit>("level_goal_unit"),
        of<Unit>("unit"),
        of<TowerSpawner>("tower_spawner"),
        of<TowerSpawner::UnitSpawn>("tower_spawner_unit"),
        waiting("rouleteactivator"),
        of<NotifierNode>("notifier"),
        waiting("league"),
        waiting("widget_league_timer"),
        waiting("awardscore"),
        waiting("awardtowerupgrade"),
        waiting("awardheropoint"),
        waiting("awardbonus"),
        of<HeroesSquadNode>("heroessquad"),
        of<SurvivalProgressNode>("survival_progress"),
        waiting("laboratorytoweritem"),
        of<NotificationIcon>("notification_info"),
        waiting("shop_pack"),
        waiting("conditions"),
        waiting("condition_group"),
        waiting("condition_abtest"),
        waiting("condition_rotation"),
        waiting("condition_level"),
        waiting("condition_tower"),
        waiting("condition_lock_towers"),
        waiting("condition_lock_heroes"),
        waiting("widget_blessed_hero"),
        waiting("launch_level_with_towers"),
        of<WindowUpgradeBonuses>("window_upgrade_bonuses"),
        waiting("choose_offer_window"),
        of<WindowMine>("window_mine"),
        waiting("window_sell_tower"),
    };
    return list;
}

// Builds nothing and says so once per name.
Factory::Creator standIn(const std::string& name) {
    return [name]() -> IntrusivePtr<engine::Object> {
        log_once("factory: type '%s' has no class in this build; nothing is made", name.c_str());
        return nullptr;
    };
}

}  // namespace

void registerGameTypes(Factory& factory) {
    for (const Entry& entry : entries()) {
        if (entry.creator) factory.book<engine::Object>(entry.name, entry.creator);
        else factory.book<engine::Object>(entry.name, standIn(entry.name));
    }
}

void registration() { registerGameTypes(*Factory::shared()); }

const std::vector<GameTypeName>& gameTypeNames() {
    static const std::vector<GameTypeName> names = [] {
        std::vector<GameTypeName> out;
        for (const Entry& entry : entries()) out.push_back({entry.name, static_cast<bool>(entry.creator)});
        return out;
    }();
    return names;
}

}  // namespace game
