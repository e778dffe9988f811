#include "board/GameBoard.h"

#include <vector>

#include "core/Convert.h"
#include "player/ABTestHook.h"
#include "player/ModelHooks.h"

namespace game {

namespace {

std::string joined(const LevelDescriptor& level, bool oneBased) {
    std::string out;
    for (uint64_t index : level.getIndices()) {
        if (!out.empty()) out += "_";
        out += std::to_string(oneBased ? index + 1 : index);
    }
    return out;
}

// The level whose files this level uses: its partner in "SwapLevels", or itself.
LevelDescriptor swapped(const LevelDescriptor& level) {
    if (level.getMode() != GameMode::normal && level.getMode() != GameMode::hard) return level;
    const std::string swaps = ABTestHook::stringValue("SwapLevels");
    if (swaps.empty()) return level;
    const std::string key = joined(level, true);
    std::vector<std::string> pairs;
    split(pairs, swaps, ',');
    for (const std::string& pair : pairs) {
        std::vector<std::string> parts;
        split(parts, pair, ':');
        if (parts.size() != 2) continue;
        const std::string* partner = parts[0] == key ? &parts[1] : parts[1] == key ? &parts[0] : nullptr;
        if (!partner) continue;
        LevelDescriptor other(*partner, LevelDescriptor::OneBased, '_');
        other.setMode(level.getMode());
        return other;
    }
    return level;
}

// The level table reads each level's file while it loads.
[[maybe_unused]] const bool kRegistered = (ModelHooks::shared().levelFile = [](const LevelDescriptor& level) {
    return GameBoard::levelToFile(level, true);
}, true);

}  // namespace

std::string GameBoard::levelToFile(const LevelDescriptor& level, bool xml) {
    const LevelDescriptor named = swapped(level);
    const char* prefix = named.getMode() == GameMode::league ? "league_" : named.getMode() == GameMode::survival ? "survival_" : "map";
    return prefix + (xml ? joined(named, false) + ".xml" : joined(named, true) + ".jpg");
}

}  // namespace game
