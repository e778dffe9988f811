/*
 * Gives the target its skeleton and then starts an animation on it, both in start; the duration is
 * 0, so the action itself does not wait for the animation to end.
 */
#include "framework/ActionSpineAnimate.h"

#include "engine/base/Create.h"
#include "engine/skel/SkeletonNode.h"
#include "framework/NodeExt.h"

namespace game {

bool ActionSpineAnimate::init(const std::string& skeleton, const std::string& animation) {
    skeleton_ = skeleton;
    animation_ = animation;
    return initWithDuration(0);
}

void ActionSpineAnimate::start(engine::Node* target) {
    engine::IntervalAction::start(target);
    auto* node = dynamic_cast<engine::skel::SkeletonNode*>(target);
    auto* ext = dynamic_cast<NodeExt*>(target);
    // Both casts have to succeed on the same object: the skeleton goes in through NodeExt, the
    // animation through SkeletonNode.
    skeletonNode_ = node && ext ? node : nullptr;
    if (!skeletonNode_) return;
    // The property path, so that the node loads (or waits for) its files as it would from XML.
    ext->setProperty("spineSkeleton", skeleton_);
    // Comes after the property, since the animation name belongs to that skeleton.
    skeletonNode_->setAnimation(0, animation_, false);
}

void ActionSpineAnimate::stop() {
    skeletonNode_ = nullptr;
    engine::IntervalAction::stop();
}

ActionSpineAnimate* ActionSpineAnimate::clone() const {
    return clonedFrom(engine::create<ActionSpineAnimate>(skeleton_, animation_));
}

ActionSpineAnimate* ActionSpineAnimate::reverse() const { return noReverse(); }

}  // namespace game
