#pragma once
// The defended base as a unit on the field. Its health, as a share of its maximum, drives the
// board's health counter (the player's lives): a share of the start health, rounded up, so any
// health above 0 shows at least 1. Put on a board it makes the board wait after a loss; its death
// sets the board's health to 0 and is final (the board's death pass never brings it back), and
// when its death state ends the board stops waiting, so the lost level finishes after the base's
// death state. While the developer tools' automatic player runs, its health never changes.

#include "units/Unit.h"

namespace game {

class UnitHomebase : public Unit {
public:
    TDG_CREATE_FUNC(UnitHomebase)

    using Unit::init;
    // Frozen when the board says the automatic player runs; then as the unit.
    bool init(UnitBoard* board, const std::string& path) override;
    // The board waits after a loss; the start and shown health are the board's start health.
    void setGameBoard(UnitBoard* board) override;
    // Ignored when frozen or dead; otherwise the unit's, and the board's health follows.
    void setCurrentHealth(float health) override;
    void on_die() override;
    // The board stops waiting, then the base's "on_die_finish" event; no death handling by the board.
    void on_die_finish() override;

    bool isDead() const { return dead; }
    bool isFrozen() const { return frozen; }
    int getStartHealth() const { return startHealth; }
    int getShownHealth() const { return shownHealth; }

    const char* kindName() const override { return "UnitHomebase"; }

private:
    bool dead = false;
    int startHealth = 0;
    int shownHealth = 0;
    bool frozen = false;
};

}  // namespace game
