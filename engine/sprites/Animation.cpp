/*
 * Builds autoreleased frame sequences. The overload for bare sprite frames gives each one delay
 * unit and passes on to the other, which drops null frames and raises negative delays to zero.
 * clone takes the same path, then copies the restore flag, which create does not take.
 */
#include "engine/sprites/Animation.h"

#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    std::vector<AnimationFrame> list;
    list.reserve(frames.size());
    for (SpriteFrame* f : frames) list.push_back({f, 1});
    return create(list, delayPerUnit, loops);
}

Animation* Animation::create(const std::vector<AnimationFrame>& frames, float delayPerUnit, unsigned loops) {
    // The result is never null, but it may hold fewer frames than were passed, even none.
    auto* a = new Animation();
    for (const AnimationFrame& f : frames) {
        if (!f.spriteFrame) {
            log("Animation::create: null frame left out");
            continue;
        }
        a->frames_.push_back({f.spriteFrame, f.delayUnits < 0 ? 0 : f.delayUnits});
    }
    a->delayPerUnit_ = delayPerUnit < 0 ? 0 : delayPerUnit;
    a->loops_ = loops;
    a->autorelease();
    return a;
}

float Animation::totalDelayUnits() const {
    float units = 0;
    for (const AnimationFrame& f : frames_) units += f.delayUnits;
    return units;
}

Animation* Animation::clone() const {
    Animation* a = create(frames_, delayPerUnit_, loops_);
    a->restore_ = restore_;
    return a;
}

}  // namespace engine
