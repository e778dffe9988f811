/*
 * Turns an Animation's frame delays into start fractions once, at init, then on each update finds
 * the frame for the action's time and hands it to the sprite. start remembers the frame the sprite
 * had, so that stop can put it back.
 */
#include "engine/sprites/Animate.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) { return engine::create<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) {
        log("Animate::create: null animation");
        return false;
    }
    animation_ = animation;
    const float total = animation->totalDelayUnits();
    float units = 0;
    for (const AnimationFrame& f : animation->frames()) {
        // A frame starts at the sum of the delays before it over the total: delays 1, 2, 1 give 0,
        // 0.25, 0.75. A zero total would divide by zero, so all starts are then 0.
        starts_.push_back(total > 0 ? units / total : 0);
        units += f.delayUnits;
    }
    return initWithDuration(animation->duration() * static_cast<float>(animation->loops()));
}

void Animate::start(Node* target) {
    IntervalAction::start(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? sprite->spriteFrame() : nullptr;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target());
    const auto& frames = animation_->frames();
    if (!sprite || frames.empty()) return;
    size_t index = frames.size() - 1;
    if (t < 1) {
        // The position within the current loop.
        float u = t * static_cast<float>(animation_->loops());
        // With 2 loops, t = 0.75 gives 1.5, so 0.5 into the second loop. t = 1 would wrap to 0 and
        // end on the first frame, hence the separate case for the last one.
        u -= std::floor(u);
        index = 0;
        while (index + 1 < starts_.size() && starts_[index + 1] <= u) ++index;
    }
    SpriteFrame* frame = frames[index].spriteFrame.get();
    if (sprite->spriteFrame() != frame) sprite->setSpriteFrame(frame);
}

void Animate::stop() {
    if (animation_->restoreOriginalFrame() && original_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target())) sprite->setSpriteFrame(original_.get());
    }
    original_.reset();
    IntervalAction::stop();
}

// The copy gets its own Animation, so changing the restore flag on one leaves the other alone; the
// sprite frames are shared.
Animate* Animate::clone() const { return clonedFrom(create(animation_->clone())); }

Animate* Animate::reverse() const {
    std::vector<AnimationFrame> frames(animation_->frames().rbegin(), animation_->frames().rend());
    Animation* reversed = Animation::create(frames, animation_->delayPerUnit(), animation_->loops());
    reversed->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
    return create(reversed);
}

}  // namespace engine
