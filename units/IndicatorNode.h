#pragma once
// The small health bar every unit carries, named "health_indicator": a background sprite and a
// horizontal bar over it that shrinks from the right as the unit loses health, with a short squeeze
// when a hit takes more than five percent at once. A unit file places it with a child element of that
// name (the loader reuses the existing child).

#include "core/IntrusivePtr.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

namespace game {

class IndicatorNode : public engine::Node {
public:
    TDG_CREATE_FUNC(IndicatorNode)

    static constexpr int kSqueezeTag = 291;

    // The background "back" and the bar "progress" ("gamescene::hpbar/hpbar_red1.png" and "..._red2"
    // when that sheet is loaded, else "images/square.png" for both); false when either cannot be made.
    bool init() override;
    // The fraction of health left, clamped to [0, 1].
    void setProgress(float fraction);
    float getProgress() const;

    const char* kindName() const override { return "IndicatorNode"; }

private:
    IntrusivePtr<engine::Sprite> background;
    IntrusivePtr<engine::ProgressTimer> progress;
};

}  // namespace game
