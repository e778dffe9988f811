#pragma once
// Gives a skeleton node its skeleton (the node's property "spineSkeleton") and plays one animation on
// track 0 once, as one step of an action sequence.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"

namespace engine::skel {
class SkeletonNode;
}

namespace game {

class ActionSpineAnimate : public engine::IntervalAction {
public:
    TDG_CREATE_FUNC(ActionSpineAnimate)
    ActionSpineAnimate() = default;

    // Duration 0.
    bool init(const std::string& skeleton, const std::string& animation);

    // Only a skeleton node that takes XML properties is animated; other targets are left alone.
    void start(engine::Node* target) override;
    void stop() override;
    ActionSpineAnimate* clone() const override;
    // None.
    ActionSpineAnimate* reverse() const override;

private:
    engine::skel::SkeletonNode* skeletonNode_ = nullptr;  // the target, while it runs
    std::string skeleton_;
    std::string animation_;
};

}  // namespace game
