/*
 * Collects a reward from XML attributes, name/value pairs or amount lists and hands it to the
 * player's stores. load() goes through setParam, so XML and hand-made pairs obey the same names.
 * get() leaves the record unchanged; the progress itself lives in the shared services it calls.
 */
#include "map/UniversalAward.h"

#include <cstring>

#include "core/Convert.h"
#include "core/UserDataKeys.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "shops/TowersEquipment.h"
#include "units/HeroExp.h"
#include "units/qxTowersInfo.h"

namespace game {

// Constructed during static initialisation, in no fixed order against other files, so another
// file's static initialiser must not read it.
const UniversalAward UniversalAward::none;

UniversalAward::UniversalAward(const pugi::xml_node& node) { load(node); }

UniversalAward::UniversalAward(std::initializer_list<std::pair<mg::Resource, int>> amounts) {
    for (const auto& [resource, amount] : amounts) resources.emplace(resource, amount);
}

UniversalAward::UniversalAward(const Amounts& amounts) {
    for (const auto& [resource, amount] : amounts) resources.emplace(resource, amount);
}

void UniversalAward::load(const pugi::xml_node& node) {
    for (pugi::xml_attribute attr : node.attributes()) {
        if (std::strcmp(attr.name(), "type") == 0) continue;
        setParam(attr.name(), attr.value());
    }
}

void UniversalAward::setParam(const std::string& name, const std::string& value) {
    // Parsed for every name, but the list and switch branches read the text itself.
    const int n = strTo<int>(value);
    std::string rest;
    if (startsWith(name, "score", rest)) {
        // Assignment, so the last value wins: "score" with 5 and then 7 leaves 7, whereas the
        // constructors would keep 5.
        resources[strTo<mg::Resource>(rest)] = n;
    } else if (startsWith(name, "bonusitem")) {
        bonusItems[name] = n;
    } else if (name == "hero" || name == "heroes") {
        // Both spellings fill one list, and repeated names stay, each granted by its own call in
        // get().
        split(heroes, value, ',');
    } else if (name == "towers") {
        split(towers, value, ',');
    } else if (name == "allheroes") {
        allheroes = strTo<bool>(value);
    } else if (name == "alltowers") {
        alltowers = strTo<bool>(value);
    } else if (name == "noads") {
        noads = strTo<bool>(value);
    }
}

void UniversalAward::get() const {
    ScoreCounter* counter = ScoreCounter::shared();
    for (const auto& [resource, amount] : resources) counter->addMoney(resource, amount, true, sourceNode.get(), true);
    UserData* data = UserData::shared();
    for (const auto& [item, count] : bonusItems) data->bonusitem_add(item, count);
    for (const std::string& hero : heroes) HeroExp::shared()->heroBought(hero);
    for (const std::string& tower : towers) TowersEquipment::shared()->onPurchase(tower);
    if (allheroes) {
        // Stored before the check runs, so the check can already see the unlock.
        data->write<bool>("unlock_allheroes", true);
        HeroExp::shared()->checkUnlockedHeroes();
    }
    if (noads) data->write<bool>(userkeys::kNoAds, true);
    if (alltowers) {
        qxTowersInfo::shared()->presentAll("1");
        data->write<bool>(userkeys::kUnlockAllTowers, true);
    }
}

bool UniversalAward::operator==(const UniversalAward& o) const {
    // Lists compare in order: heroes "a,b" and "b,a" are unequal, as are a resource at 0 and an
    // absent one.
    return resources == o.resources && bonusItems == o.bonusItems && heroes == o.heroes && towers == o.towers &&
           allheroes == o.allheroes && alltowers == o.alltowers && noads == o.noads;
}

}  // namespace game
