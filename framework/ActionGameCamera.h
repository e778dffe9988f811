#pragma once
// Moves the battlefield camera: zooms its scroller from the scale it has at the start to a target
// scale about a point, and pans so that the point heads for the middle of the view.

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace game {

class ScrollTarget;

class ActionGameCamera : public engine::IntervalAction {
public:
    TDG_CREATE_FUNC(ActionGameCamera)
    ActionGameCamera() = default;

    bool init(float duration, float targetScale, const engine::Vec2& point);

    // A target that is not a scroller does nothing.
    void start(engine::Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionGameCamera* clone() const override;
    // Back to the scale this action started from, about the same point.
    ActionGameCamera* reverse() const override;

private:
    ScrollTarget* scroller_ = nullptr;  // the target, while it runs
    float startScale_ = 1;
    float targetScale_ = 1;
    engine::Vec2 point_;
};

}  // namespace game
