/*
 * Picks something to shoot at, builds a bullet aimed at it and adds the bullet to the board. The
 * choice falls through in order: the unit's current target, a random opposing unit within the
 * radius, then the fallback for having no target. That last stage either ends the event or aims at
 * the shooter itself, shifted by the length of the screen's diagonal when asked. Random numbers
 * are drawn only on the paths that need them.
 */
#include "battle/EventCreateBullet.h"

#include <cmath>
#include <vector>

#include "battle/BattleEventNodes.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "units/Bullet.h"

namespace game {

namespace {

// Uniform in [-1, 1] from one draw of the game's rand() sequence.
float signedUniform() {
    // A draw of 0 gives -1 and one of kCRandMax gives 1. Dividing by a double matters: an integer
    // division would leave only 0 or 1 before the scaling.
    return static_cast<float>(engine::Random::shared().crand() / static_cast<double>(engine::Random::kCRandMax) * 2.0 -
                              1.0);
}

}  // namespace

void EventCreateBullet::setParam(const std::string& name, const std::string& value) {
    if (name == "path") path = value;
    else if (name == "target") target = value;
    else if (name == "on_no_target") onNoTarget = value;
    else if (name == "offset") offset = strTo<engine::Vec2>(value);
    else if (name == "radius") radius = strTo<float>(value);
    else if (name == "poitonRate") poisonRate = strTo<float>(value);
    else if (name == "poitonTime") poisonTime = strTo<float>(value);
    else EventBase::setParam(name, value);
}

std::string EventCreateBullet::getParam(const std::string&) { return std::string(); }

void EventCreateBullet::execute(NodeExt* node) {
    Unit* unit = battle_events::unitOf(node);
    GameBoard* board = battle_events::boardOf(unit);
    if (!board) return;
    const IntrusivePtr<Unit> keep(unit);

    IntrusivePtr<Unit> aim;
    std::vector<IntrusivePtr<Unit>> current;
    unit->get_targets(current);
    if (!current.empty()) aim = current.front();
    if (!aim) {
        std::vector<Unit*> around;
        board->getTargetsByRadius(unit, around, unit->position(), radius);
        const bool creep = unit->getType() == UnitType::creep;
        std::vector<Unit*> pool;
        for (Unit* other : around)
            if (other && other != unit && (other->getType() == UnitType::creep) != creep) pool.push_back(other);
        // The test also protects the modulo, which has no result for an empty pool. With 3 units
        // in the pool, a draw of 7 picks index 7 % 3 = 1.
        if (!pool.empty())
            aim = pool[static_cast<size_t>(engine::Random::shared().crand()) % pool.size()];
    }

    engine::Vec2 aimOffset;
    if (!aim) {
        if (onNoTarget == "discard") return;
        if (onNoTarget == "outside_screen") {
            engine::Vec2 direction(signedUniform(), signedUniform());
            const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
            // Two zero draws have no direction, so (1, 0) is used instead of dividing by 0.
            // Otherwise (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8); on a screen of 300 by
            // 400 the diagonal is 500 and the offset (300, 400).
            direction = length > 0 ? engine::Vec2(direction.x / length, direction.y / length) : engine::Vec2(1, 0);
            const engine::Size screen = engine::Director::shared().visibleSize();
            const float diagonal = std::sqrt(screen.width * screen.width + screen.height * screen.height);
            aimOffset = engine::Vec2(direction.x * diagonal, direction.y * diagonal);
        }
        // Both remaining fallbacks aim at the shooter; they differ only in aimOffset, which is
        // zero unless the shot goes outside the screen.
        aim = unit;
    }

    if (path.empty()) {
        log_once("createbullet: no \"path\"; nothing is fired");
        return;
    }
    const engine::Vec2 start = unit->position() + offset;
    IntrusivePtr<Bullet> bullet = Bullet::create(board, path, IntrusivePtr<Unit>(unit), aim, 0.0f, start, aimOffset);
    if (!bullet) {
        log_once("createbullet: the bullet '%s' was not made", path.c_str());
        return;
    }
    // The poison is set before the bullet joins the board, so the board receives it complete.
    bullet->getEffect().poisonRate = poisonRate;
    bullet->getEffect().poisonTime = poisonTime;
    board->addUnit(bullet);
}

}  // namespace game
