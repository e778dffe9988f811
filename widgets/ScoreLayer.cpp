/*
 * Keeps the score strip's labels in step with the shared counter. The constructor subscribes one
 * callback per resource, init loads the layout, looks up the labels by path and passes the current
 * values through the same change methods the callbacks use. setDelayIncrease plays a reward
 * instead: icons fly out, and the label waits and then counts up. providePosition tells such
 * bursts where a counter is. A label the layout lacks stays null, and the methods skip it.
 */
#include "widgets/ScoreLayer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/NodePaths.h"
#include "core/SafeFormat.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Create.h"
#include "core/IntrusivePtr.h"
#include "engine/scene/Director.h"
#include "framework/ActionText.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreByTime.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "widgets/qxMenuItem.h"

namespace game {

namespace {

constexpr float kCountSeconds = 0.5f;

// The resources with a counter label, and the parameter naming each label's path with its default.
struct LabelPath {
    mg::Resource::Id resource;
    const char* parameter;
    const char* defaultPath;
};
constexpr LabelPath kLabelPaths[] = {
    {mg::Resource::Crystals, "pathto_gold", "valuegold"},
    {mg::Resource::Fuel, "pathto_fuel", "valuefuel"},
    {mg::Resource::Stars, "pathto_star", "valuestar"},
    {mg::Resource::Ticket, "pathto_ticket", "valueticket"},
    {mg::Resource::Violet, "pathto_violet", "valueviolet"},
};
// Time and Rank are left out because they have handlers of their own.
constexpr mg::Resource::Id kScoreResources[] = {mg::Resource::Stars, mg::Resource::Crystals, mg::Resource::Ticket,
                                                mg::Resource::Violet, mg::Resource::Fuel};

// Null for an empty path, and also for a node of another type, so a wrong path in the layout acts
// like a missing label.
template <class T>
IntrusivePtr<T> nodeAt(engine::Node* root, const std::string& path) {
    if (path.empty()) return nullptr;
    return IntrusivePtr<T>(dynamic_cast<T*>(getNodeByPath(root, path)));
}

// A part that is zero is left out: 125 gives "2m 5s", 45 gives "45s" and 0 gives an empty text.
std::string timerText(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    std::string text;
    if (minutes != 0) text += toStr<int>(minutes) + "m ";
    if (rest != 0) text += toStr<int>(rest) + "s";
    return text;
}

// Subtracts in 64 bits because the difference of two ints may not fit in one: 2000000000 -
// (-2000000000) is 4000000000 and comes back as 2147483647.
int clampedDifference(int to, int from) {
    const int64_t d = static_cast<int64_t>(to) - from;
    return static_cast<int>(std::clamp<int64_t>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The callbacks hold a bare pointer to the layer, so the destructor must remove each of them under
// the same id. They may run before init has found the labels; the labels are then null and only
// the values are recorded.
ScoreLayer::ScoreLayer() {
    ScoreCounter* counter = ScoreCounter::shared();
    const int32_t id = objectId();
    counter->observer(mg::Resource::Time).add(id, [this](int value) { change_time(value); });
    counter->observer(mg::Resource::Rank).add(id, [this](int value) { change_rank(value); });
    for (mg::Resource::Id resource : kScoreResources)
        counter->observer(resource).add(id, [this, resource](int value) { change_score(resource, value); });
}

ScoreLayer::~ScoreLayer() {
    // A strip still held at process exit may outlive the counter; then there is nothing to leave.
    if (!ScoreCounter::isLive()) return;
    ScoreCounter* counter = ScoreCounter::shared();
    const int32_t id = objectId();
    counter->observer(mg::Resource::Time).remove(id);
    counter->observer(mg::Resource::Rank).remove(id);
    for (mg::Resource::Id resource : kScoreResources) counter->observer(resource).remove(id);
}

bool ScoreLayer::init() {
    if (!LayerExt::init()) return false;
    // Must come before the lookups below: the parameters and the labels are read from what this
    // loads.
    NodeExt::load("ini", Config::shared()->get<bool>("useFuel") ? "scorelayer_fuel.xml" : "scorelayer.xml");

    const ParamCollection& params = getParamCollection();
    rankBadgeFormat = params.get("rank_badge_format");
    rankTitleFormat = params.get("rank_title_format");
    fuelTimer = nodeAt<Text>(this, params.get("pathto_fueltime", "valuetime"));
    rankTitle = nodeAt<Text>(this, params.get("pathto_rank_title"));
    rankBadge = nodeAt<engine::Sprite>(this, params.get("pathto_rank_badge"));
    for (const LabelPath& entry : kLabelPaths)
        labels[entry.resource] = nodeAt<Text>(this, params.get(entry.parameter, entry.defaultPath));

    ScoreCounter* counter = ScoreCounter::shared();
    for (mg::Resource::Id resource : kScoreResources) change_score(resource, counter->getMoney(resource));
    // After the scores, because change_time compares the fuel value recorded by change_score with
    // the maximum.
    change_time(counter->getMoney(mg::Resource::Time));
    change_rank(counter->getMoney(mg::Resource::Rank));

    if (auto* shop = dynamic_cast<qxMenuItem*>(getNodeByPath(this, "menu/shop"))) shop->setCallback(callbacks().bind(this, "shop"));
    return true;
}

// Null both for a resource without an entry, such as Time or Rank, and for one whose label was not
// found.
Text* ScoreLayer::labelOf(mg::Resource resource) const {
    auto it = labels.find(resource);
    return it == labels.end() ? nullptr : it->second.get();
}

void ScoreLayer::countTo(Text* label, int value, float delay, float duration) {
    // Tagged with the layer's id: a later change replaces a count still running, so the label
    // always ends on the latest value, while actions the layer's events run on it go on.
    label->stopAllActionsByTag(objectId());
    IntrusivePtr<engine::Action> count(engine::create<ActionText>(duration, static_cast<float>(value), true,
                                                                  std::string(), std::string()));
    IntrusivePtr<engine::Action> action =
        delay > 0 ? IntrusivePtr<engine::Action>(engine::Sequence::create({engine::DelayTime::create(delay), count.get()}))
                  : count;
    // Set on the action that is actually run, the sequence or the bare count, so that the stop at
    // the top of the next call finds it.
    action->setTag(objectId());
    label->runAction(action.get());
}

void ScoreLayer::change_score(mg::Resource resource, int value) {
    // Recorded even when there is no label, since change_time reads the fuel value from here.
    shownValues[resource] = value;
    Text* label = labelOf(resource);
    if (!label) return;
    // A label with no text yet has nothing to count from, so it takes the value at once.
    if (label->string().empty()) {
        label->stopAllActionsByTag(objectId());
        label->setString(toStr<int>(value));
    } else {
        countTo(label, value, 0, kCountSeconds);
    }
}

void ScoreLayer::change_time(int seconds) {
    const Config* config = Config::shared();
    // With lazyFuelLevelsCount at 3, the fuel display stays hidden at 2 completed levels and
    // appears at 3.
    const bool shown = config->get<bool>("useFuel") &&
                       config->get<int>("lazyFuelLevelsCount") <= UserData::shared()->level_getCompleteCount();
    if (Text* fuel = labelOf(mg::Resource::Fuel)) {
        fuel->setVisible(shown);
        // The group around the label follows it, but never the layer itself, as hiding that would
        // hide all the other counters.
        if (engine::Node* group = fuel->parent(); group && group != this) group->setVisible(shown);
    }
    if (!shown) {
        if (fuelTimer) fuelTimer->setVisible(false);
        return;
    }
    timeText = timerText(seconds);
    if (!fuelTimer) return;
    fuelTimer->setString(timeText);
    auto fuel = shownValues.find(mg::Resource::Fuel);
    const int value = fuel == shownValues.end() ? 0 : fuel->second;
    // The countdown shows only while fuel is below the maximum: with a maximum of 5 it is visible
    // at 4 and hidden at 5. A fuel value not yet recorded counts as 0.
    fuelTimer->setVisible(value < ScoreByTime::shared()->getMaxFuel());
}

// A missing node, an empty format or a failed formatting leaves that property as it was; the
// events run in any case. Rank 0 counts as positive.
void ScoreLayer::change_rank(int rank) {
    std::string text;
    if (rankBadge && !rankBadgeFormat.empty() && safeFormat(rankBadgeFormat, {rank}, text))
        xmlLoader::setProperty(rankBadge.get(), "image", text);
    if (rankTitle && !rankTitleFormat.empty() && safeFormat(rankTitleFormat, {rank}, text))
        xmlLoader::setProperty(rankTitle.get(), "text", text);
    const std::string event = "on_change_" + ::game::toStr<mg::Resource>(mg::Resource(mg::Resource::Rank));
    runEvent(event);
    runEvent(event + (rank >= 0 ? "_positive" : "_negative"));
}

void ScoreLayer::setDelayIncrease(mg::Resource resource, int from, int to, float delay, float duration,
                                  engine::Node* node) {
    // Other resources, Stars among them, get no burst, no count and no event.
    if (!(resource == mg::Resource::Crystals || resource == mg::Resource::Fuel || resource == mg::Resource::Ticket ||
          resource == mg::Resource::Violet))
        return;
    // init makes an entry for each resource even when its label is missing. Such a resource still
    // gets its icons and its event; before init there is no entry and nothing happens.
    if (labels.find(resource) == labels.end()) return;

    engine::Vec2 start;
    if (node) {
        const engine::Size size = node->contentSize();
        start = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    } else {
        const engine::Size design = engine::Director::shared().designSize();
        start = engine::Vec2(design.width / 2, design.height / 2);
    }
    // When `to` is not above `from`, the amount is zero or negative and no icon flies, but the
    // label and the event below still follow.
    ScoreEntityNode::createBurst(resource, clampedDifference(to, from), start, -1);

    if (Text* label = labelOf(resource)) {
        label->setString(toStr<int>(from));
        // Ends every action on the label, not just the count that countTo would stop, so none
        // begun earlier disturbs it while it waits at `from`. From 100 to 150 with a delay of 0.9
        // and a duration of 0.5, it shows 100 for 0.9 s and reaches 150 at 1.4 s.
        label->stopAllActions();
        countTo(label, to, delay, duration);
    }
    runEvent("on_change_" + ::game::toStr<mg::Resource>(resource));
}

// Answers with the place of the label's parent, not of the label. Without a label or a parent it
// returns false and leaves `position` untouched, so the search can go on to the next provider.
bool ScoreLayer::providePosition(mg::Resource resource, engine::Vec2& position) const {
    const engine::Node* counter = resource == mg::Resource::Time ? fuelTimer.get() : labelOf(resource);
    const engine::Node* anchor = counter ? counter->parent() : nullptr;
    if (!anchor) return false;
    // The anchor's position is in its own parent's space, however deep the anchor sits.
    const engine::Node* space = anchor->parent();
    position = space ? space->convertToWorldSpace(anchor->position()) : anchor->position();
    return true;
}

void ScoreLayer::cb_shop(engine::Object*) { BaseController::shared()->openWindowShop(mg::Resource::none); }

const ScreenCallbacks<ScoreLayer>& ScoreLayer::callbacks() {
    using Table = ScreenCallbacks<ScoreLayer>;
    static const Table table{Table::on("shop", &ScoreLayer::cb_shop)};
    return table;
}

// The layer's own names are tried first; one the table does not know falls through to the mixin.
NodeExt::MenuCallback ScoreLayer::get_callback_by_description(const std::string& description) {
    if (MenuCallback callback = callbacks().bind(this, description)) return callback;
    return NodeExt::get_callback_by_description(description);
}

}  // namespace game
