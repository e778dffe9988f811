#pragma once
// The program-wide reward record: any set of currency amounts, bonus items, heroes, towers and three
// global unlocks. The level table gives one per level and star count, and the result window shows
// it. It is a plain value, copied freely; its owners build it from an XML element, from their own
// key/value pairs or from a list of (resource, amount) pairs, and may change its amounts in place.
//
// get() grants it to the player at once, in a fixed order: currencies, bonus items, heroes, towers,
// then the unlocks. It neither saves nor clears: a caller that grants saves afterwards, and
// granting one award twice grants it twice.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/scene/Node.h"
#include "player/mg/Resource.h"

namespace game {

class UniversalAward {
public:
    using Amounts = std::vector<std::pair<mg::Resource, int>>;

    UniversalAward() = default;
    // An empty award, then load(node).
    explicit UniversalAward(const pugi::xml_node& node);
    // The pairs fill the resources; of a resource given twice the first pair stays.
    UniversalAward(std::initializer_list<std::pair<mg::Resource, int>> amounts);
    explicit UniversalAward(const Amounts& amounts);

    // The shared empty award, the answer when there is no reward.
    static const UniversalAward none;

    // setParam for every attribute in document order, except "type".
    void load(const pugi::xml_node& node);
    // Adds one grant; the amount is the value as an int (0 for an empty text):
    //   "score" + a resource's lower-case name (one punctuation character after "score" is skipped;
    //   "score" alone is gold) sets that resource's amount;
    //   a name beginning with "bonusitem" sets the count of the bonus item of that very name;
    //   "hero" and "heroes", "towers" append the comma-separated names;
    //   "allheroes", "alltowers", "noads" set that unlock.
    // Any other name is ignored without a message.
    void setParam(const std::string& name, const std::string& value);

    // Grants everything: each resource in ascending id through the player's counters (persisted;
    // a positive amount flies in from the source node on the running scene's currency display),
    // each bonus item in name order, each hero (HeroExp::heroBought) and tower
    // (TowersEquipment::onPurchase) in list order; then "allheroes" writes "unlock_allheroes" and
    // unlocks the heroes the progress allows, "noads" writes "noads", and "alltowers" presents every
    // tower from level 1 and writes "unlock_alltowers". Names go to their services unchecked.
    void get() const;

    // Where the currency icons fly from when the award is granted; empty for the display's default.
    IntrusivePtr<engine::Node> sourceNode;
    // Granted in ascending resource id.
    std::map<mg::Resource, int> resources;
    // By bonus item name, granted in name order.
    std::map<std::string, int> bonusItems;
    std::vector<std::string> heroes;
    std::vector<std::string> towers;
    bool allheroes = false;
    bool alltowers = false;
    bool noads = false;

    // Same grants (the source node is not compared).
    bool operator==(const UniversalAward& o) const;
    bool operator!=(const UniversalAward& o) const { return !(*this == o); }
};

}  // namespace game
