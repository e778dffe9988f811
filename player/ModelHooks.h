#pragma once
// What the player's model asks of the subsystems above it: the board names a level's files, the hero
// service reloads the heroes once a cloud copy replaced the player's data. The model names no header
// above it; each subsystem fills its entry as the library loads (a registration in its own source).
// Until an entry is filled its default below holds.

#include <functional>
#include <string>

#include "player/LevelDescriptor.h"

namespace game {

struct ModelHooks {
    // GameBoard::levelToFile(level, true): the level file's name below "ini/maps/". Unfilled, no level
    // file is read and the level keeps the table's values alone.
    std::function<std::string(const LevelDescriptor& level)> levelFile;
    // HeroExp::initFromUserData(), after a cloud copy's model has been merged into the player's.
    std::function<void()> reloadHeroes;

    static ModelHooks& shared();
};

}  // namespace game
