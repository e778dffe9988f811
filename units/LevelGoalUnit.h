#pragma once
// A hero-like unit that must reach the end of its route: reaching it fulfils the level's goal,
// dying before fails it. Put on the board, it shows the goal (its "goal_text" parameter). At the end
// of its route (the one it walks when it is put on the board; any walk's end when it had none then)
// it is hidden and its health set to 0, so the board's death pass takes it off without a failure. A
// walk that ends elsewhere (up to a creep it fights, back to its base) reaches no goal. Unlike a hero it does not come back to life. With "can_attack" it fights whatever its
// radius reaches; without, only what comes near its base position.

#include "units/Hero.h"

namespace game {

class LevelGoalUnit : public Hero {
public:
    TDG_CREATE_FUNC(LevelGoalUnit)

    using Hero::init;

    // Shows the goal on the board it is given (none: nothing) and keeps the end of its route.
    void setGameBoard(UnitBoard* board) override;
    void on_movefinish() override;
    // As the hero; the goal fails unless it was reached.
    void on_die() override;
    // The plain unit's: the board's death handling.
    void on_die_finish() override;
    bool checkTargetByRadius(engine::Node* node) const override;
    bool setProperty(int id, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;

    bool getGoalReached() const { return goalReached; }
    bool getCanAttack() const { return canAttack; }

    const char* kindName() const override { return "LevelGoalUnit"; }

private:
    bool goalReached = false;
    bool canAttack = false;
    bool hasGoalPoint = false;
    engine::Vec2 goalPoint;
};

}  // namespace game
