#include "units/Airbomb.h"

#include <string>

#include "core/Convert.h"
#include "engine/base/Random.h"
#include "framework/Macros.h"

namespace game {

bool Airbomb::init(UnitBoard* board, const std::string& path, const engine::Vec2& point) {
    targetPoint = point;
    engine::Random& random = engine::Random::shared();
    for (int i = 1; i <= kBombs; ++i) {
        // Each offset uniform in [-1, 1) times the spread.
        const float dx = static_cast<float>(random.unit() * 2 - 1) * kSpread;
        const float dy = static_cast<float>(random.unit() * 2 - 1) * kSpread;
        Macros::set("airplane_bomb_posx" + std::to_string(i), toStr<float>(point.x + dx));
        Macros::set("airplane_bomb_posy" + std::to_string(i), toStr<float>(point.y + dy));
    }
    const bool made = Unit::init(board, path);
    for (int i = 1; i <= kBombs; ++i) {
        Macros::erase("airplane_bomb_posx" + std::to_string(i));
        Macros::erase("airplane_bomb_posy" + std::to_string(i));
    }
    return made;
}

}  // namespace game
