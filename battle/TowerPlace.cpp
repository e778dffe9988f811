#include "battle/TowerPlace.h"

#include <cmath>

#include "core/Config.h"
#include "core/ImageManager.h"
#include "core/TowerRadius.h"
#include "engine/files/FileSystem.h"

namespace game {

IntrusivePtr<TowerPlace> TowerPlace::create(const TowerPlaseDef& def) {
    return createInitialised<TowerPlace>(def);
}

bool TowerPlace::init(const TowerPlaseDef& def) {
    if (!SpriteExt::init()) return false;
    if (engine::FileSystem::shared().exists(kDescription)) {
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
    std::string image;
    if (!active) image = folder + (opponent ? "opponent_slot/10015.png" : "unactive_slot.png");
    else image = folder + (opponent ? "opponent_slot/10001.png" : "active_slot/active_slot_01.png");
    if (engine::SpriteFrame* frame = ImageManager::shared()->spriteFrame(image)) setSpriteFrame(frame);
    else setProperty("image", image);
}

bool TowerPlace::checkClick(const engine::Vec2& point, float& distance) const {
    const engine::Vec2 at = position();
    distance = std::hypot(point.x - at.x, point.y - at.y);
    const float dx = point.x - at.x;
    const float dy = std::abs(point.y - at.y) * getIsometricRatio();
    return dx * dx + dy * dy <= kTouchRadius * kTouchRadius;
}

}  // namespace game
