/*
 * Interpolates a progress timer's percentage linearly over an action's duration. One action reads
 * its starting value from the target when it starts, the other is given both ends up front and can
 * therefore be reversed.
 */
#include "engine/nodes/ProgressActions.h"

#include "engine/base/Create.h"
#include "engine/nodes/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return engine::create<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    to_ = percentage;
    return initWithDuration(duration);
}

void ProgressTo::start(Node* target) {
    IntervalAction::start(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Read at each start, so running the action again continues from wherever the timer then
    // stands.
    from_ = timer ? timer->percentage() : 0;
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.25 gives 35. A t of 1.5 would give 110, which setPercentage() clamps to
    // 100.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target())) timer->setPercentage(from_ + (to_ - from_) * t);
}

// Copies only the duration and goal; from_ is set when the clone starts.
ProgressTo* ProgressTo::clone() const { return clonedFrom(create(duration(), to_)); }

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return engine::create<ProgressFromTo>(duration, from, to);
}

bool ProgressFromTo::init(float duration, float from, float to) {
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target())) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return clonedFrom(create(duration(), from_, to_)); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(duration(), to_, from_); }

}  // namespace engine
