#include "units/Garpun.h"

#include <string>
#include <vector>

#include "units/Unit.h"
#include "units/UnitBoard.h"

namespace game {

bool Garpun::init(UnitBoard* unitBoard, Unit* owner) {
    if (!engine::Node::init() || !NodeExt::init() || !unitBoard || !owner) return false;
    tower = owner;
    board = unitBoard;
    if (!findTarget()) return false;
    tower->runEvent("on_create_garpun_" + std::to_string(tower->getMover().getCurrentAngle()));
    setLocalZOrder(target->position().y > tower->position().y ? -99999 : 99999);
    return true;
}

bool Garpun::findTarget() {
    target = nullptr;
    const std::vector<IntrusivePtr<Unit>>& held = tower->getTargets();
    if (!held.empty() && held.front() && !(held.front()->getDefaultHealth() > kMaxTargetHealth)) target = held.front();
    if (target) return true;
    std::vector<Unit*> around;
    board->getTargetsByRadius(tower.get(), around, tower->position(), tower->getRadius());
    for (Unit* candidate : around) {
        if (candidate == tower.get()) continue;
        if (board->checkTargetByUnitType(candidate, tower.get()) && candidate->getDefaultHealth() < kMaxTargetHealth) {
            target = candidate;
            return true;
        }
    }
    return false;
}

void Garpun::onLoaded() {
    NodeExt::onLoaded();
    chain1 = childByName("chain1");
    chain2 = childByName("chain2");
}

}  // namespace game
