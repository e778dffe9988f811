/*
 * Feeds a linearly interpolated value to a stored function on each update, if one is set.
 */
#include "engine/actions/FloatAction.h"

#include "engine/base/Create.h"

namespace engine {

FloatAction* FloatAction::create(float duration, float from, float to, Fn fn) {
    return engine::create<FloatAction>(duration, from, to, std::move(fn));
}

bool FloatAction::init(float duration, float from, float to, Fn fn) {
    from_ = from;
    to_ = to;
    fn_ = std::move(fn);
    return initWithDuration(duration);
}

void FloatAction::update(float t) {
    // t is not clamped: from 10 to 20, an easing's 1.1 yields 21.
    if (fn_) fn_(from_ + (to_ - from_) * t);
}

FloatAction* FloatAction::clone() const { return clonedFrom(create(duration(), from_, to_, fn_)); }
FloatAction* FloatAction::reverse() const { return create(duration(), to_, from_, fn_); }

}  // namespace engine
