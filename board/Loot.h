#pragma once
// One possible drop of a level's loot: a resource ("score" entries) or a bonus item ("bonusitem"
// entries), its amount and its weight among the level's entries. The board plans, right after
// loading, at which deaths the drops fall, and places a LootNode where a creep died at such a death;
// the player taps it to collect the drop.

#include <string>

#include <pugixml.hpp>

#include "engine/scene/Node.h"
#include "framework/NodeExt.h"
#include "player/mg/Resource.h"

namespace game {

class Loot {
public:
    enum Type : int { score = 0, bonusitem = 1 };

    Loot() = default;
    // From one child of the level's "loot" element: "score" (one punctuation character may follow)
    // and a lower-case resource name ("gold", "gears", "fuel", ...; an unknown name is logged and
    // gives gold), or a name beginning with "bonusitem"; "amount" (1; below 0 is logged and reads 1),
    // "shared_probability" (1.0; a negative or non-finite weight is logged and reads 1). Any other
    // name leaves the type unset (-1): the board skips such an entry.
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

// The collectible node of a drop on the field, loaded from "ini/loot/loot.xml". Its button binds the
// callback "collect"; the file may set "collect_time" (seconds the node stays after it was
// collected) and handle the event "on_collect". The node keeps its own copy of the entry it gives, so
// a node still on the field after the board let its loot go grants what it showed.
class LootNode : public engine::Node, public NodeExt {
public:
    // The node property "collect_time".
    static constexpr int kCollectTimeProperty = 3261;

    // create(loot): the node of the entry, or null when it could not be made.
    TDG_CREATE_FUNC(LootNode)
    LootNode() = default;

    bool init() override { return engine::Node::init() && NodeExt::init(); }
    bool init(const Loot& loot);
    const char* kindName() const override { return "LootNode"; }

    bool setProperty(int id, const std::string& value) override;
    using NodeExt::setProperty;
    // "collect" calls collect(); other descriptions go to the node extension.
    MenuCallback get_callback_by_description(const std::string& description) override;

    // Grants the drop once (a bonus item into the player's stock, a resource into the battle
    // counters) with its flying icons, runs "on_collect", and removes the node after the collect
    // time. A second tap does nothing.
    void collect();

    bool isCollected() const { return collected; }
    const Loot* getLoot() const { return &loot; }
    float getCollectTime() const { return collectTime; }

private:
    bool collected = false;
    Loot loot;
    float collectTime = 0;
};

}  // namespace game
