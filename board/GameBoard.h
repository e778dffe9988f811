#pragma once
// The battle board. Here: the names of a level's files, which the level table and the loading
// screens need before any board exists.

#include <string>

#include "player/LevelDescriptor.h"

namespace game {

class GameBoard {
public:
    // The file name of a level without its folder: with xml its level file below "ini/maps/"
    // ("map0.xml", "survival_1.xml", "league_0_2.xml"), otherwise its default background below
    // "images/maps/" (one-based: "map1.jpg"). The A/B-tested value "SwapLevels" ("3:5,7:2", one-based
    // index paths joined by "_") makes a normal or hard level take the files of its partner.
    static std::string levelToFile(const LevelDescriptor& level, bool xml);
};

}  // namespace game
