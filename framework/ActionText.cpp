/*
 * Reads the label's number when the action starts, then at each update writes a value on the
 * straight line from there to the goal, between prefix and suffix. A target without TextProtocol
 * leaves label_ null, and update then does nothing.
 */
#include "framework/ActionText.h"

#include <cmath>
#include <limits>

#include "core/Convert.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "engine/text/TextProtocol.h"

namespace game {

namespace {

// A count may head for any float; cutting one outside the int range would be undefined.
int wholePart(float v) {
    if (std::isnan(v)) return 0;
    // The largest int has no exact float and rounds up to 2147483648, so >= also stops that value,
    // which no longer fits an int.
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

bool ActionText::init(float duration, float to, bool asInteger, const std::string& prefix,
                      const std::string& suffix) {
    to_ = to;
    asInteger_ = asInteger;
    prefix_ = prefix;
    suffix_ = suffix;
    return initWithDuration(duration);
}

void ActionText::start(engine::Node* target) {
    engine::IntervalAction::start(target);
    label_ = dynamic_cast<engine::TextProtocol*>(target);
    from_ = label_ ? strTo<float>(label_->string()) : 0.0f;
}

void ActionText::update(float t) {
    if (!label_ || !this->target()) return;
    // From 10 to 20 at t = 0.25 this gives 12.5, which wholePart cuts to 12.
    const float v = from_ + (to_ - from_) * t;
    const std::string number = asInteger_ ? toStr<int>(wholePart(v)) : toStr<float>(v);
    label_->setString(prefix_ + number + suffix_);
}

ActionText* ActionText::clone() const {
    return clonedFrom(engine::create<ActionText>(duration(), to_, asInteger_, prefix_, suffix_));
}

ActionText* ActionText::reverse() const { return clone(); }

}  // namespace game
