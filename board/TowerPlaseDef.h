#pragma once
// One tower place of a level as the level file describes it; the battlefield layer builds the place
// node from it. A sold or dead tower leaves a fresh one (active, no angles) where it stood.

#include <set>
#include <string>

#include "engine/base/Types.h"

namespace game {

struct TowerPlaseDef {
    // Design units.
    engine::Vec2 position;
    // Buildable at once; an inactive place must first be bought.
    bool active = false;
    // The opponent's side; never set by a level file.
    bool opponent = false;
    // The directions the tower on this place may face.
    std::set<int> angles;
    // The tower that stands here from the start ("crossbow", or "crossbow_3" for a level); empty when
    // none.
    std::string prebuiltTower;
};

}  // namespace game
