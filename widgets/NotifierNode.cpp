/*
 * Evaluates named rules from XML and runs a show or hide event when a rule's result changes.
 * Loading turns each element into closures: a getter reads a value, a condition judges it, and
 * "and"/"or" children join further pairs. update then evaluates the rules periodically and
 * compares the results with the set of names already shown. Rules can also read each other's
 * result, or the time since a notice that was stored in the user data.
 */
#include "widgets/NotifierNode.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "core/TimeTexts.h"
#include "core/IntrusivePtr.h"
#include "engine/ui/Layout.h"
#include "player/ABTestHook.h"
#include "player/LevelDescriptor.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/Resource.h"
#include "services/AdsPlugin.h"
#include "widgets/NotificationSources.h"

namespace game {

namespace {

constexpr float kPeriod = 0.5f;
constexpr float kEpsilon = 0.000001f;
// The level token's form: indices counted from 1, the mode's text first ("normal_3").
constexpr int kLevelStringType = LevelDescriptor::OneBased | LevelDescriptor::ModeFirst;

using ParameterValue = NotifierNode::ParameterValue;

// Both halves count: a value with number 0 but some text is not empty.
bool isEmpty(const ParameterValue& x) { return std::fabs(x.number) < kEpsilon && x.text.empty(); }
bool isNotEmpty(const ParameterValue& x) { return std::fabs(x.number) > kEpsilon || !x.text.empty(); }

ParameterValue flag(bool on) { return ParameterValue(on ? 1.f : 0.f); }

}  // namespace

bool NotifierNode::ParameterValue::operator==(const ParameterValue& o) const {
    return std::fabs(number - o.number) < kEpsilon && text == o.text;
}

// --- one rule ---

bool NotifierNode::Notification::check() const {
    if (!combinedCheck) return false;
    // If rule a reads b and b reads a, checking a enters b, which asks a again; that inner call
    // stops here instead of recursing without end.
    if (checking) {
        log_once("notifier: the rules around '%s' read each other's checks in a circle; it reads 0 there",
                 name.c_str());
        return false;
    }
    checking = true;
    const bool holds = combinedCheck();
    // Must be cleared once the evaluation ends, or later checks of this rule would be taken for a
    // circle and read false.
    checking = false;
    return holds;
}

float NotifierNode::Notification::getPeriod() const {
    // A name never noticed has time 0, so its period is the whole of nowSeconds(). A clock set
    // back gives a negative difference, which reads as 0. As a float the result stops holding
    // every whole second above 16777216.
    const int64_t elapsed = nowSeconds() - getNoticeTime();
    return elapsed > 0 ? static_cast<float>(elapsed) : 0.f;
}

// --- the node ---

bool NotifierNode::init() {
    if (!NodeExt::init() || !engine::Node::init()) return false;
    scheduleUpdate();
    return true;
}

bool NotifierNode::setProperty(const std::string& name, const std::string& value) {
    if (name != "cooldown") return NodeExt::setProperty(name, value);
    // Sets only the wait before the next evaluation; after it update goes back to kPeriod.
    timer = strTo<float>(value);
    return true;
}

bool NotifierNode::loadXmlEntity(const std::string& tag, pugi::xml_node& xml) {
    if (tag != "notifications") return NodeExt::loadXmlEntity(tag, xml);
    for (pugi::xml_node element = xml.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        const std::string name = element.name();
        // The first rule of a name wins, also across several "notifications" blocks; later ones
        // are ignored.
        if (notifications.count(name)) continue;
        Notification& rule = notifications.emplace(name, Notification(name)).first->second;
        std::function<bool()> combined = buildPair(element, name);
        // The children apply in document order without precedence: a, then "or" b, then "and" c
        // means (a or b) and c, so it is false whenever c is false.
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            const std::string op = child.name();
            if (op != "and" && op != "or") continue;
            std::function<bool()> part = buildPair(child, name);
            // Both sides run at every evaluation, grouped from the left.
            if (op == "and") {
                // The new closure takes over the one built so far, so each step wraps the previous
                // steps as its left side.
                combined = [left = std::move(combined), part = std::move(part)] {
                    const bool a = left();
                    const bool b = part();
                    return a && b;
                };
            } else {
                combined = [left = std::move(combined), part = std::move(part)] {
                    const bool a = left();
                    const bool b = part();
                    return a || b;
                };
            }
        }
        rule.combinedCheck = std::move(combined);
    }
    return true;
}

std::function<bool()> NotifierNode::buildPair(const pugi::xml_node& element, const std::string& ruleName) {
    Getter getter = buildGetter(element.attribute("parameter").value(), ruleName);
    Condition condition = buildCondition(element.attribute("condition").value());
    // A null getter makes the pair false whatever its condition, even "no".
    if (!getter) return [] { return false; };
    return [getter = std::move(getter), condition = std::move(condition)] { return condition(getter()); };
}

// The first part of the dotted name picks the source. The fixed sources are tested before "check"
// and "period", so a rule named "score" cannot be read by others as "score.check": that reads a
// balance.
NotifierNode::Getter NotifierNode::buildGetter(const std::string& parameter, const std::string& ruleName) {
    std::vector<std::string> tokens;
    split(tokens, parameter, '.');
    if (tokens.empty()) return nullptr;
    const std::string& first = tokens.front();
    const std::string last = tokens.back();

    if (first == "ads") {
        const std::string kind = tokens.size() > 1 ? tokens[1] : std::string();
        if (kind == "rewarded") return [] { return flag(AdsPlugin::shared()->isVideoAvailabled()); };
        if (kind == "interstitial") return [] { return flag(AdsPlugin::shared()->isInterstitialAvailabled()); };
        // An unknown kind reads 0 rather than giving a null getter, so the condition "no" holds
        // for it.
        return [] { return ParameterValue(0.f); };
    }
    if (first == "score") {
        const mg::Resource resource = strTo<mg::Resource>(last);
        return [resource] { return ParameterValue(static_cast<float>(ScoreCounter::shared()->getMoney(resource))); };
    }
    if (first == "level") {
        // "level" alone is the number of completed levels, while "level.normal_3" is 1 or 0 for
        // that one level.
        if (tokens.size() == 1)
            return [] { return ParameterValue(static_cast<float>(UserData::shared()->level_getCompleteCount())); };
        const LevelDescriptor level(last, kLevelStringType, '_');
        return [level] { return flag(UserData::shared()->level_getComplete(level)); };
    }
    if (first == "abtest") return [last] { return ParameterValue(0.f, ABTestHook::stringValue(last)); };
    if (first == "current_product_to_sell_for_gold") {
        return [] {
            // The entry is looked up at each evaluation, so one filled after the XML was loaded
            // still takes effect.
            const auto& product = NotificationSources::current().currentProductToSell;
            return ParameterValue(0.f, product ? product() : std::string());
        };
    }
    if (last == "check") {
        // A rule reading its own check gets a constant 0, without reaching the circle guard and
        // its log line.
        if (first == ruleName) return [] { return ParameterValue(0.f); };
        // The other rule is found by name at each evaluation, so it may stand later in the XML; an
        // unknown name reads 0. Capturing first by value copies the string, which is needed
        // because the token list is gone by then.
        return [this, first] {
            const Notification* other = getNotification(first);
            return flag(other && other->check());
        };
    }
    if (last == "period") {
        return [this, first] {
            const Notification* other = getNotification(first);
            return ParameterValue(other ? other->getPeriod() : 0.f);
        };
    }
    return [] { return ParameterValue(); };
}

NotifierNode::Condition NotifierNode::buildCondition(const std::string& condition) {
    std::vector<std::string> tokens;
    split(tokens, condition, ':');
    if (tokens.size() == 1 && tokens[0] == "no") return isEmpty;
    if (tokens.size() == 2) {
        const ParameterValue v(strTo<float>(tokens[1]), tokens[1]);
        // Strict: "greater:10" fails at 10 and holds at 11.
        if (tokens[0] == "greater") return [v](const ParameterValue& x) { return x.number > v.number; };
        if (tokens[0] == "less") return [v](const ParameterValue& x) { return x.number < v.number; };
        if (tokens[0] == "equal") return [v](const ParameterValue& x) { return x == v; };
    }
    // The fallback for an empty condition, an unknown word or a comparison without its operand:
    // the value merely has to be non-empty.
    return isNotEmpty;
}

const NotifierNode::Notification* NotifierNode::getNotification(const std::string& name) const {
    auto it = notifications.find(name);
    return it == notifications.end() ? nullptr : &it->second;
}

void NotifierNode::update(float dt) {
    timer -= dt;
    if (timer >= 0) return;
    // Starts a full period again; the time by which the timer overshot is dropped.
    timer = kPeriod;
    // The events run XML that may take this node off the screen; it stays whole until both passes end.
    IntrusivePtr<engine::Node> keep(this);
    // Hiding comes first, so outgoing rules have run their events before new ones appear. The
    // second pass evaluates afresh and thus sees what those events changed.
    for (const auto& [name, rule] : notifications)
        if (!rule.check() && shown.count(name)) show(name, false);
    for (const auto& [name, rule] : notifications)
        if (rule.hasCheck() && rule.check() && !shown.count(name)) show(name, true);
}

void NotifierNode::show(const std::string& name, bool visible) {
    if (visible) {
        // The set is updated before the event runs, so it already holds the new state while the
        // event's actions execute.
        shown.insert(name);
        runEvent("show_" + name);
    } else {
        shown.erase(name);
        runEvent("hide_" + name);
    }
    // Either layout may be absent; those found are asked to arrange their children again after the
    // event.
    for (const char* side : {"left", "right"})
        if (auto* layout = findNodeWithName<engine::ui::Layout>(this, side)) layout->requestDoLayout();
}

void NotifierNode::notice(const std::string& name) {
    // Stored as decimal text, which getNoticeTime parses back; a rule's period counts from this
    // moment.
    UserData::shared()->write_string(noticeKey(name), std::to_string(nowSeconds()));
}

int64_t NotifierNode::getNoticeTime(const std::string& name) {
    const std::string stored = UserData::shared()->get_string(noticeKey(name));
    // Text that does not start with a number also gives 0, the same as no notice.
    return stored.empty() ? 0 : std::strtoll(stored.c_str(), nullptr, 10);
}

// Writing and reading share this key: "sale" becomes "notification_sale_notice_time". Changing its
// form would lose the times already stored.
std::string NotifierNode::noticeKey(const std::string& name) { return "notification_" + name + "_notice_time"; }

}  // namespace game
