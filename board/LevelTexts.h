#pragma once
// The forms in which the battle writes a level into its user-data keys and analytics events. Each
// event keeps the form it has always had, so the reports stay comparable:
//   keys of one-time flags and achievements: the index path as stored, joined by "_" ("0_2");
//   "LevelStart", "LevelComplete" and the log of a finished level: one-based, joined by "_" ("1_3");
//   "WaveStart" and "level_finish": the index path as stored, joined by "." ("0.2").

#include <string>

#include "player/LevelDescriptor.h"

namespace game {

inline std::string levelKeyText(const LevelDescriptor& level) {
    return level.toString(LevelDescriptor::ZeroBased, '_');
}

inline std::string levelEventText(const LevelDescriptor& level) {
    return level.toString(LevelDescriptor::OneBased, '_');
}

inline std::string levelDottedText(const LevelDescriptor& level) {
    return level.toString(LevelDescriptor::ZeroBased, '.');
}

}  // namespace game
