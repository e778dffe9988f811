#pragma once
// What the score counter needs of the currency strip on screen: a gain counts up there after a
// delay, with icons flying from where it was earned. The strip is a node named "scorelayer" in the
// running scene that also derives from this interface.

#include "engine/scene/Node.h"
#include "player/mg/Resource.h"

namespace game {

class ScoreAnimationSink {
public:
    virtual ~ScoreAnimationSink() = default;
    // Shows the value going from `from` to `to`, starting after delay seconds and taking duration
    // seconds; the icons start at origin when there is one.
    virtual void setDelayIncrease(mg::Resource resource, int from, int to, float delay, float duration,
                                  engine::Node* origin) = 0;
};

}  // namespace game
