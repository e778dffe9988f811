/*
 * Shows one shared circle sprite as a tower's range and tests points against the same ellipse.
 * Drawing and test both take the flattening from getIsometricRatio, which keeps the checked
 * setting after its first use. Showing moves the sprite to the given parent and hiding detaches
 * it, while the static reference holds it in between. The singleton reset drops both the sprite
 * and the ratio.
 */
#include "core/TowerRadius.h"

#include <cmath>
#include <optional>

#include "core/Config.h"
#include "core/ImageManager.h"
#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"
#include "core/Singlton.h"

namespace game {

namespace {

constexpr char kIsometricKey[] = "isometricValue";
constexpr int kCircleZOrder = 99999;

// Shared by every battle for the whole process, as the engine's caches are; the reset of the
// singletons lets it go.
IntrusivePtr<engine::Sprite>& circle() {
    static IntrusivePtr<engine::Sprite> sprite;
    return sprite;
}
// The ratio, read at its first use: the guard logs a bad setting once and no frame parses it again.
std::optional<float>& cachedRatio() {
    static std::optional<float> ratio;
    return ratio;
}
// The comma expression registers the hook once, during static initialisation, and then yields true
// for the constant.
[[maybe_unused]] const bool kJoinsTheReset = (addSingletonReset([] {
                                                  circle() = nullptr;
                                                  cachedRatio().reset();
                                              }),
                                              true);

float readIsometricRatio() {
    const float value = Config::shared()->get<float>(kIsometricKey);
    // NaN fails the comparison and infinity fails isfinite, so callers can divide by the result.
    if (value > 0.f && std::isfinite(value)) return value;
    log_once("setting '%s' is missing or not above 0 ('%s'); ranges are drawn unflattened", kIsometricKey,
             Config::shared()->get(kIsometricKey).c_str());
    return 1.f;
}

// radius / half, or radius itself for an image without a size.
float scaleFor(float radius, float size) {
    // An image 200 wide has half = 100, so a radius of 150 gives scale 1.5.
    const float half = size / 2.f;
    if (half > 0.f) return radius / half;
    log_once("showRadius: the range circle has no size; it is scaled by the radius alone");
    return radius;
}

}  // namespace

float getIsometricRatio() {
    std::optional<float>& ratio = cachedRatio();
    if (!ratio) ratio = readIsometricRatio();
    return *ratio;
}

bool checkRadiusByEllipse(const engine::Vec2& a, const engine::Vec2& b, float radius) {
    const float dx = a.x - b.x;
    // With ratio 2 and radius 100, a point 50 straight above lies on the boundary, as does one 100
    // to the side.
    const float dy = getIsometricRatio() * std::fabs(a.y - b.y);
    return dx * dx + dy * dy <= radius * radius;
}

void showRadius(engine::Node* parent, const engine::Vec2& position, float radius) {
    if (!parent) return;
    IntrusivePtr<engine::Sprite>& sprite = circle();
    if (!sprite) {
        const std::string path = Config::shared()->get("resourceGameSceneFolder") + "circle.png";
        sprite = ImageManager::sprite(path);
        if (!sprite) {
            log_once("showRadius: no range circle image '%s'", path.c_str());
            return;
        }
    }
    const engine::Size& size = sprite->contentSize();
    sprite->setScaleX(scaleFor(radius, size.width));
    sprite->setScaleY(scaleFor(radius, size.height) / getIsometricRatio());
    sprite->setPosition(position);
    // The sprite must leave its earlier parent before addChild. No clean-up is asked for, since it
    // goes straight onto the next one.
    sprite->removeFromParentAndCleanup(false);
    parent->addChild(sprite.get(), kCircleZOrder);
}

void hideRadius(engine::Node* parent) {
    IntrusivePtr<engine::Sprite>& sprite = circle();
    // The parent check keeps one screen from removing a circle that has since moved to another.
    if (parent && sprite && sprite->parent() == parent) parent->removeChild(sprite.get(), true);
}

bool radiusTowerIsHidden() {
    const IntrusivePtr<engine::Sprite>& sprite = circle();
    return !sprite || !sprite->parent();
}

}  // namespace game
