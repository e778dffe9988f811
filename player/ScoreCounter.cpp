/*
 * Keeps one number per resource and brings every change into change(), which clamps and stores the
 * value, raises the listeners, persists and then reports. subMoney goes there directly; setMoney
 * and both addMoney forms pass through addMoneyBy, which compares the value before and after to
 * animate a gain. The limits have to be loaded before initScore runs, because both the initial
 * values and the clamping come from them. Listeners may call back into these methods during a
 * raise, so the later steps read the value again through getMoney.
 */
#include "player/ScoreCounter.h"

#include <algorithm>
#include <climits>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/NodePaths.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "framework/ParamCollection.h"
#include "framework/XmlLoader.h"
#include "player/ScoreAnimationSink.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"

namespace game {

namespace {

constexpr char kScoresFile[] = "ini/scores.xml";
// The resource's id follows the prefix, so renumbering a resource would make it read another one's
// stored value.
constexpr char kScoreKeyPrefix[] = "scores_";
// Nothing is stored under the key.
constexpr int kNotStored = INT_MIN;

std::string scoreKey(mg::Resource resource) { return kScoreKeyPrefix + std::to_string(resource.getId()); }

// Read so that a number too large for an int clamps instead of wrapping.
void readLimit(const pugi::xml_node& element, const char* name, int& out) {
    // An absent attribute leaves out untouched, which keeps the default from ScoreInfo.
    if (pugi::xml_attribute attr = element.attribute(name)) out = strToInt(attr.value());
}

// Gives the value current when each listener is called, not when the raise started.
struct CurrentValue {
    const ScoreCounter* counter;
    mg::Resource resource;
    operator int() const { return counter->getMoney(resource); }
};

}  // namespace

void ScoreCounter::onCreate() {
    limits = loadLimits();
    initScore();
}

std::map<mg::Resource, ScoreCounter::ScoreInfo> ScoreCounter::loadLimits() {
    std::map<mg::Resource, ScoreInfo> table;
    if (!engine::FileSystem::shared().exists(kScoresFile)) {
        engine::logTag("game", "scores: %s is missing; every resource starts at 0 within the default limits",
                       kScoresFile);
        return table;
    }
    std::string error;
    xmlLoader::Document doc = xmlLoader::loadDoc(kScoresFile, pugi::parse_default, &error);
    // Half a table would give some resources the file's limits and the rest the defaults.
    if (!error.empty()) {
        engine::logTag("game", "scores: %s does not parse; every resource uses the default limits", kScoresFile);
        return table;
    }
    for (pugi::xml_node e = doc->document_element().first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        ScoreInfo info;
        readLimit(e, "initial", info.initial);
        readLimit(e, "min", info.min);
        readLimit(e, "max", info.max);
        // emplace leaves an existing entry alone; assigning through [] would let the last
        // duplicate win instead.
        table.emplace(strTo<mg::Resource>(e.name()), info);
    }
    return table;
}

void ScoreCounter::initScore() {
    // With the map empty getMoney gives 0, so the difference setMoney works out is the whole
    // value. Listeners are raised resource by resource in id order; one that looks at a later
    // resource still reads 0 unless something has set it meanwhile.
    values.clear();
    UserData* store = UserData::shared();
    for (int32_t id = mg::Resource::Level; id <= mg::Resource::OpponentLevel; ++id) {
        const mg::Resource resource(id);
        // 0 cannot stand for a missing key: a balance spent down to 0 is a real stored value and
        // must not turn back into the initial amount.
        int value = store->get<int>(scoreKey(resource), kNotStored);
        if (value == kNotStored) value = limits[resource].initial;
        setMoney(resource, value, false);
    }
}

void ScoreCounter::change(mg::Resource resource, int64_t delta, bool persist) {
    int& value = values[resource];
    const ScoreInfo& info = limits[resource];
    // Example: a value of 5 with a delta of -8 and a min of 0 sums to -3 and ends at 0. The max is
    // tested last, so it wins if the file gives a min above it.
    int64_t v = static_cast<int64_t>(value) + delta;
    if (v < info.min) v = info.min;
    if (v > info.max) v = info.max;
    value = static_cast<int>(v);

    // Raised even when the clamped value did not move. The value is already set here, so a nested
    // change starts from the new number: at 0, ScoreByTime::changeTime adds the delay to Time from
    // inside this call.
    observer(resource).pushevent(CurrentValue{this, resource});
    // The value after the raise: a listener's own change must not be overwritten by an older one.
    if (persist) UserData::shared()->write_string(scoreKey(resource), toStr<int>(getMoney(resource)));
    reportBalance(resource);
}

void ScoreCounter::setMoney(mg::Resource resource, int value, bool persist) {
    // Setting the value a resource already has gives a difference of 0, which still raises the
    // listeners and persists.
    addMoneyBy(resource, static_cast<int64_t>(value) - getMoney(resource), persist, nullptr, true);
}

void ScoreCounter::addMoney(mg::Resource resource, int amount, bool persist) {
    addMoneyBy(resource, amount, persist, nullptr, true);
}

void ScoreCounter::addMoney(mg::Resource resource, int amount, bool persist, engine::Node* node, bool animate) {
    addMoneyBy(resource, amount, persist, node, animate);
}

void ScoreCounter::addMoneyBy(mg::Resource resource, int64_t delta, bool persist, engine::Node* node, bool animate) {
    const int before = getMoney(resource);
    change(resource, delta, persist);
    if (delta <= 0 || !animate) return;
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene) return;
    // The cast gives null for a null node as well as for a node that is no sink; the gain is then
    // booked without animation.
    if (auto* strip = dynamic_cast<ScoreAnimationSink*>(findNodeWithName(scene, "scorelayer")))
        strip->setDelayIncrease(resource, before, getMoney(resource), 1.0f, 0.5f, node);
}

void ScoreCounter::subMoney(mg::Resource resource, int amount, bool persist, const std::string& source) {
    // Widened before the negation, because the negative of INT_MIN does not fit an int.
    change(resource, -static_cast<int64_t>(amount), persist);
    if (!source.empty()) reportSpending(resource, amount, source);
}

int ScoreCounter::getMoney(mg::Resource resource) const {
    // find instead of [], so that reading a resource does not add an entry for it.
    auto it = values.find(resource);
    return it == values.end() ? 0 : it->second;
}

ScoreCounter::Observer& ScoreCounter::observer(mg::Resource resource) { return observers[resource]; }

void ScoreCounter::reportBalance(mg::Resource resource) {
    // Time loses a unit about once a second while fuel regenerates; letting it through would send
    // an event for each step.
    if (resource != mg::Resource::Fuel && resource != mg::Resource::Crystals && resource != mg::Resource::Ticket)
        return;
    ParamCollection event;
    event.set("event", "score_balance");
    event.set("score", toStr<mg::Resource>(resource));
    event.set("value", toStr<int>(getMoney(resource)));
    AdsPlugin::shared()->sendStatistic_(event);
}

void ScoreCounter::reportSpending(mg::Resource resource, int amount, const std::string& source) {
    if (!Config::shared()->get<bool>("useStatistic")) return;
    const char* name = nullptr;
    // The event names do not follow the resource names: Level is reported as gears and Crystals as
    // gold.
    if (resource == mg::Resource::Level) name = "SpentGears";
    else if (resource == mg::Resource::Crystals) name = "SpentGold";
    else if (resource == mg::Resource::Ticket) name = "SpentTickets";
    else return;
    ParamCollection event;
    event.set("event", name);
    event.set("where", source);
    event.set("count", toStr<int>(amount));
    AdsPlugin::shared()->sendStatistic_(event);
}

}  // namespace game
