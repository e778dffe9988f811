#pragma once
// One possible drop of a level's loot: a resource ("score" entries) or a bonus item ("bonusitem"
// entries), its amount and its weight among the level's entries. The board plans, right after
// loading, at which deaths the drops fall.

#include <string>

#include <pugixml.hpp>

#include "player/mg/Resource.h"

namespace game {

class Loot {
public:
    enum Type : int { score = 0, bonusitem = 1 };

    Loot() = default;
    // From one child of the level's "loot" element: "score" (one punctuation character may follow)
    // and a resource name, or a name beginning with "bonusitem"; "amount" (1), "shared_probability"
    // (1.0). Any other name leaves the type unset (-1) and gives nothing.
    explicit Loot(const pugi::xml_node& xml);

    void setScore(mg::Resource resource) {
        type = Type::score;
        scoreResource = resource;
    }
    void setBonusitem(const std::string& name) {
        type = Type::bonusitem;
        bonusItem = name;
    }
    int getType() const { return type; }
    mg::Resource getScore() const { return scoreResource; }
    const std::string& getBonusitem() const { return bonusItem; }
    int getAmount() const { return amount; }
    void setAmount(int value) { amount = value; }
    float getSharedProbability() const { return sharedProbability; }
    void setSharedProbability(float value) { sharedProbability = value; }

private:
    int type = -1;
    mg::Resource scoreResource;
    std::string bonusItem;
    int amount = 1;
    float sharedProbability = 1;
};

}  // namespace game
