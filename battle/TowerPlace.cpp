/*
 * Sets up a tower slot, keeps its look in step with its state and tests touches against it.
 * Whether the look comes from the description or from the folder's images is settled once in init,
 * and changeView follows that choice from then on. The definition is applied after the
 * description, so its position wins. A change of state stores the flag first and then asks for the
 * look, which is worked out from the stored flags alone.
 */
#include "battle/TowerPlace.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/Config.h"
#include "core/ImageManager.h"
#include "core/TowerRadius.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Random.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"

namespace game {

namespace {

constexpr int kAnimationTag = 0x7a1e;

}  // namespace

IntrusivePtr<TowerPlace> TowerPlace::create(const TowerPlaseDef& def) {
    return createInitialised<TowerPlace>(def);
}

bool TowerPlace::init(const TowerPlaseDef& def) {
    if (!SpriteExt::init()) return false;
    if (engine::FileSystem::shared().probe(kDescription)) {
        NodeExt::load(kDescription);
        loadedFromXml = true;
    }
    active = def.active;
    opponent = def.opponent;
    possibleAngles = def.angles;
    changeView();
    setPosition(def.position);
    return true;
}

void TowerPlace::setActive(bool value) {
    active = value;
    changeView();
}

void TowerPlace::changeView() {
    if (loadedFromXml) changeViewByEvents();
    else changeViewHard();
}

void TowerPlace::changeViewByEvents() {
    if (active) runEvent(opponent ? "activeOpponent" : "activeSelf");
    else runEvent(opponent ? "unactiveOpponent" : "unactiveSelf");
}

void TowerPlace::changeViewHard() {
    const std::string folder = Config::shared()->get("resourceGameSceneFolder");
    // The tag finds the endless animation of an earlier call; left running, it would replace the
    // still image again or run beside a second animation.
    stopActionByTag(kAnimationTag);
    if (!active) {
        // The opponent's closed slot shows the last of the fifteen frames (10015) that its open
        // slot runs through.
        const std::string image = folder + (opponent ? "opponent_slot/10015.png" : "unactive_slot.png");
        if (engine::SpriteFrame* frame = ImageManager::shared()->spriteFrame(image)) setSpriteFrame(frame);
        else setProperty("image", image);
        return;
    }
    // Each place turns at its own speed: one cycle of the fifteen frames takes 0.4 to 0.6 s.
    const float u = static_cast<float>(engine::Random::shared().crand()) / 2147483648.0f;
    const float duration = 0.5f + 0.1f * (2 * u - 1);
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= 15; ++i) {
        char name[64];
        if (opponent) std::snprintf(name, sizeof name, "opponent_slot/%d.png", 10000 + i);
        else std::snprintf(name, sizeof name, "active_slot/active_slot_%02d.png", i);
        if (engine::SpriteFrame* frame = ImageManager::shared()->spriteFrame(folder + name)) frames.push_back(frame);
    }
    if (frames.empty()) {
        log_once("TowerPlace: no frames of the active place under %s; the place shows no animation", folder.c_str());
        return;
    }
    // A frame that is not found is left out, but the time per frame stays: a cycle of 0.45 s gives
    // 0.03 s a frame, so with 12 frames left it takes 0.36 s.
    engine::Animation* animation = engine::Animation::create(frames, duration / 15.0f);
    if (engine::Animate* animate = engine::Animate::create(animation)) {
        engine::Action* forever = engine::RepeatForever::create(animate);
        forever->setTag(kAnimationTag);
        runAction(forever);
    }
}

bool TowerPlace::checkClick(const engine::Vec2& point, float& distance) const {
    const engine::Vec2 at = position();
    distance = std::hypot(point.x - at.x, point.y - at.y);
    const float dx = point.x - at.x;
    // Stretching the vertical distance makes the touch area an ellipse. With a ratio of 2, say, a
    // point 20 straight above counts as 40 and hits; one 30 above counts as 60 and misses, though
    // distance still reports 30.
    const float dy = std::abs(point.y - at.y) * getIsometricRatio();
    return dx * dx + dy * dy <= kTouchRadius * kTouchRadius;
}

}  // namespace game
