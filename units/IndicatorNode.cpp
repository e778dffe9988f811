/*
 * Shows a fraction as a horizontal bar over a backing sprite, squeezing the whole node briefly on
 * a marked drop. The timer's percentage holds the current value, which setProgress compares with
 * the new one before overwriting it.
 */
#include "units/IndicatorNode.h"

#include <algorithm>
#include <cmath>

#include "core/ImageManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/TransformActions.h"

namespace game {

bool IndicatorNode::init() {
    if (!engine::Node::init()) return false;
    std::string back = "images/square.png", bar = "images/square.png";
    if (ImageManager::shared()->spriteFrame("gamescene::hpbar/hpbar_red1.png")) {
        back = "gamescene::hpbar/hpbar_red1.png";
        bar = "gamescene::hpbar/hpbar_red2.png";
    }
    background = ImageManager::sprite(back);
    IntrusivePtr<engine::Sprite> barSprite = ImageManager::sprite(bar);
    if (!background || !barSprite) return false;
    progress = engine::ProgressTimer::create(barSprite.get());
    if (!progress) return false;
    background->setName("back");
    progress->setName("progress");
    progress->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint x 0 with change rate (1, 0) pins the left end, so the bar empties from the right.
    progress->setMidpoint(engine::Vec2(0, 0.5f));
    progress->setBarChangeRate(engine::Vec2(1, 0));
    progress->setPercentage(100);
    progress->setAnchorPoint(engine::Vec2(0, 0.5f));
    // With the anchor on the left edge, half the width centres the bar: width 40 gives x -20.
    progress->setPositionX(-0.5f * barSprite->contentSize().width);
    addChild(background.get(), -1);
    addChild(progress.get(), 1);
    setName("health_indicator");
    return true;
}

void IndicatorNode::setProgress(float fraction) {
    if (!progress) return;
    // NaN would pass through the clamp; infinity also reads as empty, not full.
    if (!std::isfinite(fraction)) fraction = 0;
    const float percent = std::clamp(fraction, 0.0f, 1.0f) * 100;
    // From 80, a fraction of 0.7 squeezes (75 < 80), 0.76 does not (81). The tag stops rapid hits
    // from stacking squeezes.
    if (percent + 5 < progress->percentage() && !actionByTag(kSqueezeTag)) {
        engine::Action* squeeze = engine::Sequence::create({
            engine::EaseOut::create(engine::ScaleTo::create(0.05f, 0.8f, 1.0f), 1.5f),
            engine::EaseIn::create(engine::ScaleTo::create(0.05f, 1.0f), 1.5f),
        });
        squeeze->setTag(kSqueezeTag);
        runAction(squeeze);
    }
    progress->setPercentage(percent);
}

float IndicatorNode::getProgress() const { return progress ? progress->percentage() / 100 : 0; }

}  // namespace game
