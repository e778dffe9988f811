/*
 * Settles the level's goal for a unit that walks to the end of a route. Putting the unit on the
 * board stores the route's last point, and the end of a walk is compared with that point to tell
 * arrival from a stop elsewhere. Arrival and death share goalReached, so the death that follows an
 * arrival reports no failure.
 */
#include "units/LevelGoalUnit.h"

#include <vector>

#include "core/Convert.h"
#include "framework/XmlLoader.h"
#include "units/UnitBoard.h"
#include "units/UnitProperties.h"

namespace game {

void LevelGoalUnit::setGameBoard(UnitBoard* board) {
    Hero::setGameBoard(board);
    if (!board) return;
    const std::vector<engine::Vec2>& route = getMover().getRoute();
    hasGoalPoint = !route.empty();
    if (hasGoalPoint) goalPoint = route.back();
    board->goalShow(this, "");
}

void LevelGoalUnit::on_movefinish() {
    IntrusivePtr<Unit> keep(this);
    // The walk that ended: the route to the goal, or one up to a creep or back to the base.
    const std::vector<engine::Vec2>& walked = getMover().getRoute();
    // Worked out before the hero's handling, because walked refers to the mover's own route, which
    // a new walk would replace.
    const bool atGoal = !hasGoalPoint || (!walked.empty() && walked.back() == goalPoint);
    Hero::on_movefinish();
    if (!atGoal || goalReached) return;
    if (UnitBoard* board = getGameBoard()) board->goalObtained(this);
    // Has to be true before the health reaches 0, since on_die reads it.
    goalReached = true;
    setVisible(false);
    setCurrentHealth(0);
}

void LevelGoalUnit::on_die() {
    IntrusivePtr<Unit> keep(this);
    Hero::on_die();
    if (goalReached) return;
    if (UnitBoard* board = getGameBoard()) board->goalFailed(this);
}

void LevelGoalUnit::on_die_finish() { Unit::on_die_finish(); }

bool LevelGoalUnit::checkTargetByRadius(engine::Node* node) const {
    return canAttack ? Unit::checkTargetByRadius(node) : Hero::checkTargetByRadius(node);
}

bool LevelGoalUnit::setProperty(int id, const std::string& value) {
    if (id != HeroProperty::can_attack) return Hero::setProperty(id, value);
    canAttack = strTo<bool>(value);
    return true;
}

bool LevelGoalUnit::setProperty(const std::string& propertyName, const std::string& value) {
    // Macros in the text are resolved here, before the value goes to the overload by id.
    if (xmlLoader::strToPropertyType(propertyName) == HeroProperty::can_attack)
        return setProperty(HeroProperty::can_attack, xmlLoader::macros::parse(value));
    return Hero::setProperty(propertyName, value);
}

}  // namespace game
