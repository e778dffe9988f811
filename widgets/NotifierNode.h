#pragma once
// An invisible node of a screen (type name "notifier") holding named rules over the game's values:
// whether an advertisement is ready, a currency, level progress, an A/B-tested text, the text of
// the product the tower-selling window offers, another rule's state, or the seconds since a rule was
// last acknowledged. Every half second it evaluates them all and runs "hide_" + name for each rule
// that stopped holding, then "show_" + name for each that started; after each such event it asks the
// layout containers "left" and "right" below it, when there are such, to lay out their children
// again. Nothing is shown before the first evaluation, which comes after "cooldown" seconds (at the
// first frame without one).
//
//   <node type="notifier" cooldown="1">
//     <notifications>
//       <video parameter="ads.rewarded" condition="yes"/>
//       <rich parameter="score.gold" condition="greater:99">
//         <or parameter="level" condition="greater:4"/>
//       </rich>
//       <daily parameter="daily.period" condition="greater:86400"/>
//     </notifications>
//   </node>
//
// A rule's acknowledgement time ("notice") is kept in the player's store under
// "notification_" + name + "_notice_time" as decimal seconds since 1970. Engine thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/scene/Node.h"
#include "framework/NodeExt.h"

namespace game {

class NotifierNode : public NodeExt, public engine::Node {
public:
    // What a rule's parameter reads: a number, a text, or both.
    struct ParameterValue {
        float number = 0;
        std::string text;

        ParameterValue() = default;
        explicit ParameterValue(float n) : number(n) {}
        explicit ParameterValue(std::string t) : text(std::move(t)) {}
        ParameterValue(float n, std::string t) : number(n), text(std::move(t)) {}

        float asFloat() const { return number; }
        const std::string& asString() const { return text; }
        // By the numbers alone.
        bool operator<(const ParameterValue& o) const { return number < o.number; }
        // Numbers within 0.000001 and equal texts.
        bool operator==(const ParameterValue& o) const;
    };
    using Getter = std::function<ParameterValue()>;
    using Condition = std::function<bool(const ParameterValue&)>;

    // One rule. It lives in its node's table and goes with it; the tests that read the node's other
    // rules hold the node itself.
    class Notification {
    public:
        explicit Notification(std::string name) : name(std::move(name)) {}

        // The rule's combined test; false for a rule without one.
        bool check() const;
        void notice() const { NotifierNode::notice(name); }
        int64_t getNoticeTime() const { return NotifierNode::getNoticeTime(name); }
        // Seconds since the last notice (the whole epoch for a rule never noticed); 0, not less, when
        // the clock was set back before it.
        float getPeriod() const;

        const std::string& getName() const { return name; }
        bool hasCheck() const { return static_cast<bool>(combinedCheck); }

    private:
        friend class NotifierNode;

        std::string name;
        std::function<bool()> combinedCheck;
        // Set while the check runs: rules that read each other's checks in a circle read 0 where the
        // circle closes instead of recursing without end.
        mutable bool checking = false;
    };

    TDG_CREATE_FUNC(NotifierNode)
    NotifierNode() = default;

    // The mixin and the node, then the per-frame update.
    bool init() override;

    using NodeExt::setProperty;
    // "cooldown": seconds before the first evaluation. Other names go to the mixin.
    bool setProperty(const std::string& name, const std::string& value) override;
    // "notifications": one rule from each child element, named after it; the first element of a name
    // wins. Other tags go to the mixin.
    bool loadXmlEntity(const std::string& tag, pugi::xml_node& xml) override;

    // Null when there is no rule of that name.
    const Notification* getNotification(const std::string& name) const;
    bool isShown(const std::string& name) const { return shown.count(name) != 0; }

    // Counts the frame time down; at 0 evaluates every rule, hides before shows, and starts again
    // at 0.5 s.
    void update(float dt) override;
    // Records the rule as shown or not, runs "show_" or "hide_" + name, then asks "left" and "right"
    // to lay out again.
    void show(const std::string& name, bool visible);

    // Stores now as the rule's notice time (in memory; the store is written by its next save).
    static void notice(const std::string& name);
    // The stored notice time; 0 when there is none.
    static int64_t getNoticeTime(const std::string& name);
    static std::string noticeKey(const std::string& name);

    const char* kindName() const override { return "NotifierNode"; }

private:
    // The parameter's reading and the test of its value; false when the element has no parameter.
    std::function<bool()> buildPair(const pugi::xml_node& element, const std::string& ruleName);
    Getter buildGetter(const std::string& parameter, const std::string& ruleName);
    static Condition buildCondition(const std::string& condition);

    float timer = 0;
    std::map<std::string, Notification> notifications;
    std::set<std::string> shown;
};

}  // namespace game
