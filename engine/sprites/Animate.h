#pragma once
// Plays an Animation on a Sprite target: at each time, the frame whose delay span holds it.

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Animation.h"

namespace engine {

class Animate : public IntervalAction {
public:
    // Null (logged) for a null animation. Duration: one loop's duration x the loops.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* animation() const { return animation_.get(); }

    // Targets other than sprites are left alone.
    void start(Node* target) override;
    void update(float t) override;
    // With the animation's restore flag, the frame the sprite had at start comes back.
    void stop() override;
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;

private:
    RefPtr<Animation> animation_;
    // Where each frame starts within one loop, as a fraction of it.
    std::vector<float> starts_;
    RefPtr<SpriteFrame> original_;
};

}  // namespace engine
