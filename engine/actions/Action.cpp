/*
 * Turns frame times into progress for finite actions: start() stores the target and zeroes the
 * clock, step() adds to it and calls update() with a fraction.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Action::~Action() = default;

void Action::start(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

std::nullptr_t Action::noReverse() {
    log("action has no reverse");
    return nullptr;
}

bool FiniteAction::initWithDuration(float duration) {
    // Written as a negation so that NaN, which fails >= too, also becomes 0.
    if (!(duration >= 0)) {
        log("action duration %g is not >= 0; using 0", static_cast<double>(duration));
        duration = 0;
    }
    duration_ = duration;
    return true;
}

void FiniteAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

void FiniteAction::step(float dt) {
    elapsed_ += dt;
    update(duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f);
}

void InstantAction::start(Node* target) {
    FiniteAction::start(target);
    done_ = false;
}

void InstantAction::step(float) {
    // Set before update(), so code run from there already sees isDone() as true.
    done_ = true;
    update(1);
}

}  // namespace engine
