#include "board/Loot.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Director.h"
#include "framework/XmlLoader.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "widgets/ScoreEntityNode.h"

namespace game {

namespace {

constexpr char kLootFile[] = "ini/loot/loot.xml";
// Where the burst of a collected resource flies to on the running scene.
const engine::Vec2 kResourceBurstTarget(175, 768);

// The node files name the collect time; booked at start-up so that every file read later knows it.
[[maybe_unused]] const bool kPropertiesBooked =
    xmlLoader::bookProperties({{"collect_time", LootNode::kCollectTimeProperty}});

// The texts the lower-case resource reader takes for a resource of its own; any other text reads gold
// without saying so.
bool isResourceName(const std::string& text) {
    static const char* const exact[] = {"fuel", "gold", "health", "lives", "life", "gears", "gear"};
    for (const char* name : exact)
        if (text == name) return true;
    for (const char* prefix : {"crystal", "star", "ticket", "rank", "violet"})
        if (startsWith(text, prefix)) return true;
    return false;
}

// The whole text as a whole number (spaces around it allowed).
bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

Loot::Loot(const pugi::xml_node& xml) {
    const std::string name = xml.name();
    if (startsWith(name, "score")) {
        std::string rest = name.substr(5);
        if (!rest.empty() && std::ispunct(static_cast<unsigned char>(rest.front()))) rest.erase(0, 1);
        if (!isResourceName(rest))
            log_once("loot: '%s' names no resource ('%s'); the drop gives gold", name.c_str(), rest.c_str());
        setScore(strTo<mg::Resource>(rest));
    } else if (startsWith(name, "bonusitem")) {
        setBonusitem(name);
    } else {
        log_once("loot: the entry '%s' is neither a score nor a bonus item; it is skipped", name.c_str());
    }
    if (const pugi::xml_attribute a = xml.attribute("amount")) {
        int v = 0;
        // A negative amount would take from the player what a drop is meant to give.
        if (parseInt(a.value(), v) && v >= 0) amount = v;
        else log_once("loot: amount=\"%s\" of '%s' is no count; 1 is used", a.value(), name.c_str());
    }
    if (const pugi::xml_attribute a = xml.attribute("shared_probability")) {
        const float v = strTo<float>(a.value());
        // A weight that is no number, or below 0, would spoil the draw over all entries.
        if (std::isfinite(v) && v >= 0) sharedProbability = v;
        else log_once("loot: shared_probability=\"%s\" is no weight; 1 is used", a.value());
    }
}

// --- the node on the field ---

bool LootNode::init(const Loot& loot_) {
    if (!init()) return false;
    loot = loot_;
    setName("loot");
    NodeExt::load(kLootFile);
    return true;
}

bool LootNode::setProperty(int id, const std::string& value) {
    if (id == kCollectTimeProperty) {
        const float v = strTo<float>(value);
        if (std::isfinite(v) && v >= 0) {
            collectTime = v;
        } else {
            log_once("LootNode: collect_time=\"%s\" is no duration; the node goes at once", value.c_str());
            collectTime = 0;
        }
        return true;
    }
    return NodeExt::setProperty(id, value);
}

NodeExt::MenuCallback LootNode::get_callback_by_description(const std::string& description) {
    if (description == "collect") {
        engine::WeakPtr<LootNode> weak(this);
        return [weak](engine::Object*) {
            if (IntrusivePtr<LootNode> self = lock(weak)) self->collect();
        };
    }
    return NodeExt::get_callback_by_description(description);
}

void LootNode::collect() {
    if (collected) return;
    collected = true;
    // The event or the grant may let the node go from its parent.
    IntrusivePtr<LootNode> self(this);
    const engine::Vec2 world = convertToWorldSpace(engine::Vec2());
    if (loot.getType() == Loot::bonusitem) {
        UserData::shared()->bonusitem_add(loot.getBonusitem(), loot.getAmount());
        ScoreEntityNode::createBurst(loot.getBonusitem(), loot.getAmount(), world, -1);
    } else if (loot.getType() == Loot::score) {
        ScoreCounter::shared()->addMoney(loot.getScore(), loot.getAmount(), true, this, true);
        ScoreEntityNode::createBurst(engine::Director::shared().runningScene(), loot.getScore(), loot.getAmount(),
                                     world, kResourceBurstTarget, -1);
    }
    runEvent("on_collect");
    runAction(engine::Sequence::create({engine::DelayTime::create(collectTime), engine::RemoveSelf::create(true)}));
}

}  // namespace game
