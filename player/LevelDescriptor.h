#pragma once
// Names one level: a path of zero-based indices (the place on the map, then optional sub-levels)
// and the mode it is played in. It keys the level table and every per-level user-data key, and has
// text forms for keys, file names and analytics.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameEnums.h"

namespace game {

class LevelDescriptor {
public:
    // Flags of the text form; the forms in use are ZeroBased, OneBased and OneBased | ModeLast.
    enum StringType : int {
        ZeroBased = 1,   // indices as they are
        OneBased = 2,    // each index plus 1 (read: minus 1)
        ModeFirst = 16,  // the mode's text before the indices
        ModeLast = 32,   // the mode's text after the indices
    };

    // Index 0 in the normal mode.
    LevelDescriptor();
    LevelDescriptor(uint64_t index, GameMode mode);
    LevelDescriptor(uint64_t index, uint64_t subIndex, GameMode mode);
    LevelDescriptor(const LevelDescriptor& other, GameMode mode);
    // Normal mode, then fromString.
    LevelDescriptor(const std::string& text, int stringType, char separator);

    uint64_t getPrimaryIndex() const { return indices.front(); }
    uint64_t getLastIndex() const { return indices.back(); }
    size_t getIndecesCount() const { return indices.size(); }
    const std::vector<uint64_t>& getIndices() const { return indices; }
    GameMode getMode() const { return mode; }
    void setMode(GameMode value) { mode = value; }

    void addSubIndex(uint64_t index) { indices.push_back(index); }
    void setLastIndex(uint64_t index) { indices.back() = index; }
    // Keeps the primary index: only a path of two or more indices gets shorter.
    void removeLastIndex();
    // The last index plus 1; whether that level exists is the level table's business.
    void next();
    // One back on the last index; from 0 up to the parent; a lone index 0 stays.
    void previous();

    LevelDescriptor getParentLevel() const;
    LevelDescriptor getPreviousLevel() const;
    LevelDescriptor getNextLevel() const;

    bool operator==(const LevelDescriptor& o) const { return mode == o.mode && indices == o.indices; }
    bool operator!=(const LevelDescriptor& o) const { return !(*this == o); }
    // By mode first, then the paths in lexicographic order (a proper prefix first).
    bool operator<(const LevelDescriptor& o) const;
    bool operator<=(const LevelDescriptor& o) const { return *this < o || *this == o; }

    // Same mode, and this level comes earlier among its siblings than the level at the same depth
    // of other's path. Levels of different modes are never before one another.
    bool isBefore(const LevelDescriptor& other) const;

    // Without an index flag only the mode's text (when a mode flag is set) is written.
    std::string toString(int stringType, char separator) const;
    // With an index flag the path is replaced by the pieces made only of digits (an empty piece
    // reads 0); other pieces are read as the mode when a mode flag is set. The path is never left
    // empty: it gets the index 0.
    void fromString(const std::string& text, int stringType, char separator);

private:
    std::vector<uint64_t> indices;
    GameMode mode = GameMode::normal;
};

}  // namespace game
