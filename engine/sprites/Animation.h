#pragma once
// A frame sequence for Animate: sprite frames with their delays, played a number of times.

#include <vector>

#include "engine/base/Object.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/SpriteFrame.h"

namespace engine {

struct AnimationFrame {
    RefPtr<SpriteFrame> spriteFrame;
    // Shown for delayUnits x the animation's delay per unit.
    float delayUnits = 1;
};

class Animation : public Object {
public:
    // Null frames are left out (logged).
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    static Animation* create(const std::vector<AnimationFrame>& frames, float delayPerUnit, unsigned loops = 1);

    const std::vector<AnimationFrame>& frames() const { return frames_; }
    float delayPerUnit() const { return delayPerUnit_; }
    unsigned loops() const { return loops_; }
    float totalDelayUnits() const;
    // One loop: the total delay units x the delay per unit.
    float duration() const { return totalDelayUnits() * delayPerUnit_; }

    // With it, Animate puts the sprite's original frame back when it stops.
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool restoreOriginalFrame() const { return restore_; }

    Animation* clone() const;

private:
    Animation() = default;

    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

}  // namespace engine
