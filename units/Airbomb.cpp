#include "units/Airbomb.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Random.h"
#include "framework/Macros.h"
#include "units/UnitBoard.h"

namespace game {

namespace {

constexpr const char* kLifetimeAction = "7_place";

std::string bombAction(int i) { return std::to_string(i) + "_bomb_move"; }

// The duration of the named timed action of the node; false when it has none of that name, or the
// action is not timed.
bool timedDuration(const NodeExt& node, const std::string& name, float& duration) {
    IntrusivePtr<engine::Action> action = node.getAction(name);
    if (!action || !dynamic_cast<engine::IntervalAction*>(action.get())) return false;
    duration = action->duration();
    return true;
}

}  // namespace

bool Airbomb::init(UnitBoard* unitBoard, const std::string& path, const engine::Vec2& point) {
    targetPoint = point;
    engine::Random& random = engine::Random::shared();
    std::array<engine::Vec2, kBombs> landing;
    for (int i = 1; i <= kBombs; ++i) {
        // Each offset uniform in [-1, 1) times the spread.
        const float dx = static_cast<float>(random.unit() * 2 - 1) * kSpread;
        const float dy = static_cast<float>(random.unit() * 2 - 1) * kSpread;
        landing[i - 1] = engine::Vec2(point.x + dx, point.y + dy);
        Macros::set("airplane_bomb_posx" + std::to_string(i), toStr<float>(landing[i - 1].x));
        Macros::set("airplane_bomb_posy" + std::to_string(i), toStr<float>(landing[i - 1].y));
    }
    const bool made = Unit::init(unitBoard, path);
    for (int i = 1; i <= kBombs; ++i) {
        Macros::erase("airplane_bomb_posx" + std::to_string(i));
        Macros::erase("airplane_bomb_posy" + std::to_string(i));
    }
    if (!made) return false;

    float lastBlast = -1;
    for (int i = 1; i <= kBombs; ++i) {
        float fall = 0;
        if (!timedDuration(*this, bombAction(i), fall)) continue;
        lastBlast = std::max(lastBlast, fall);
        const engine::Vec2 at = landing[i - 1];
        runAction(engine::Sequence::create({engine::DelayTime::create(fall),
                                            engine::CallFunc::create([this, at] { explosion(at); })}));
    }
    float lifetime = 0;
    if (!timedDuration(*this, kLifetimeAction, lifetime)) {
        // Without a lifetime the air bomb goes after its last blast (at once when it drops none).
        log_once("Airbomb '%s': no timed action \"%s\"; it leaves after its last bomb", path.c_str(), kLifetimeAction);
        lifetime = std::max(0.0f, lastBlast);
    }
    // A removal in the same frame as a blast comes after it: the blasts were run first.
    runAction(engine::Sequence::create({engine::DelayTime::create(lifetime), engine::CallFunc::create([this] { die(); })}));
    runEvent("run");
    return true;
}

void Airbomb::explosion(const engine::Vec2& point) {
    IntrusivePtr<Unit> keep(this);
    if (UnitBoard* unitBoard = getGameBoard()) {
        const engine::Vec2 was = position();
        const int z = localZOrder();
        setPosition(point);
        unitBoard->applyDamageBySector(this, false);
        setPosition(was);
        setLocalZOrder(z);
        unitBoard->shake(1.0f);
    }
    Macros::set("airbomb_pos", toStr<engine::Vec2>(point));
    runEvent("on_damage");
}

void Airbomb::die() { removeFromParent(); }

}  // namespace game
