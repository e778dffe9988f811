#pragma once
// Percentage actions on a ProgressTimer target; other targets are left alone.

#include "engine/actions/Action.h"

namespace engine {

class ProgressTimer;

// From the timer's percentage at start to a target percentage.
class ProgressTo : public IntervalAction {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);

    void start(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;
    // None: the start is only known once running.
    ProgressTo* reverse() const override { return noReverse(); }

private:
    float from_ = 0, to_ = 0;
};

class ProgressFromTo : public IntervalAction {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    bool init(float duration, float from, float to);

    void update(float t) override;
    ProgressFromTo* clone() const override;
    // From and to swapped.
    ProgressFromTo* reverse() const override;

private:
    float from_ = 0, to_ = 0;
};

}  // namespace engine
