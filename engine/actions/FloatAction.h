#pragma once
// Calls a function with a value going from `from` to `to` over the duration.

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class FloatAction : public IntervalAction {
public:
    using Fn = std::function<void(float)>;
    static FloatAction* create(float duration, float from, float to, Fn fn);
    bool init(float duration, float from, float to, Fn fn);
    // fn(from + (to - from) * t)
    void update(float t) override;
    FloatAction* clone() const override;
    FloatAction* reverse() const override;  // from and to swapped

private:
    float from_ = 0, to_ = 0;
    Fn fn_;
};

}  // namespace engine
