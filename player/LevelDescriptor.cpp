/*
 * Builds, steps, orders and converts level paths. The constructors and fromString leave at least
 * one index in the path, and removeLastIndex keeps it that way, because the accessors and stepping
 * methods use the first and last index without checking. The parent, previous and next getters
 * work on a copy and leave the level itself unchanged.
 */
#include "player/LevelDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace game {

namespace {

// True for an empty piece as well, which is how fromString comes to read it as index 0.
bool onlyDigits(const std::string& piece) {
    return std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number too long for 64 bits reads as the largest index.
uint64_t readIndex(const std::string& piece) {
    if (piece.empty()) return 0;
    // strtoull sets errno on overflow but never clears it, so an old ERANGE would make a good
    // number look too long.
    errno = 0;
    const unsigned long long v = std::strtoull(piece.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::numeric_limits<uint64_t>::max();
    return v;
}

}  // namespace

LevelDescriptor::LevelDescriptor() : indices{0} {}

LevelDescriptor::LevelDescriptor(uint64_t index, GameMode m) : indices{index}, mode(m) {}

LevelDescriptor::LevelDescriptor(uint64_t index, uint64_t subIndex, GameMode m) : indices{index, subIndex}, mode(m) {}

LevelDescriptor::LevelDescriptor(const LevelDescriptor& other, GameMode m) : indices(other.indices), mode(m) {}

// The path starts out empty here; fromString fills it, adding index 0 if the text gives none.
LevelDescriptor::LevelDescriptor(const std::string& text, int stringType, char separator) {
    fromString(text, stringType, separator);
}

void LevelDescriptor::removeLastIndex() {
    if (indices.size() >= 2) indices.pop_back();
}

void LevelDescriptor::next() { ++indices.back(); }

// The path {2,3} becomes {2,2}, {2,0} becomes {2}, and {0} stays as it is.
void LevelDescriptor::previous() {
    if (indices.back() > 0) --indices.back();
    else removeLastIndex();
}

LevelDescriptor LevelDescriptor::getParentLevel() const {
    LevelDescriptor r(*this);
    r.removeLastIndex();
    return r;
}

LevelDescriptor LevelDescriptor::getPreviousLevel() const {
    LevelDescriptor r(*this);
    r.previous();
    return r;
}

LevelDescriptor LevelDescriptor::getNextLevel() const {
    LevelDescriptor r(*this);
    r.next();
    return r;
}

// Comparing the mode first keeps the levels of one mode together in an ordered map.
bool LevelDescriptor::operator<(const LevelDescriptor& o) const {
    if (mode != o.mode) return mode < o.mode;
    return indices < o.indices;
}

// Everything above this level's last index must match. {1,2} is before {1,4,0} because 2 < 4, but
// not before {2,4}, whose parent differs. The size check also keeps the reads of other's path in
// range.
bool LevelDescriptor::isBefore(const LevelDescriptor& other) const {
    if (mode != other.mode || other.indices.size() < indices.size()) return false;
    const size_t last = indices.size() - 1;
    if (!std::equal(indices.begin(), indices.begin() + last, other.indices.begin())) return false;
    return indices[last] < other.indices[last];
}

std::string LevelDescriptor::toString(int stringType, char separator) const {
    const bool modeFirst = stringType & ModeFirst;
    const bool modeLast = stringType & ModeLast;
    const std::string modeText = toStr<GameMode>(mode);
    if (indices.empty() || !(stringType & (ZeroBased | OneBased))) return modeFirst || modeLast ? modeText : "";

    // One-based wins if both index flags are set. The path {0,2} is written as "1_3" with the
    // separator '_'.
    const uint64_t offset = (stringType & OneBased) ? 1 : 0;
    std::string out;
    bool first = true;
    const auto append = [&](const std::string& part) {
        if (!first) out += separator;
        out += part;
        first = false;
    };
    if (modeFirst) append(modeText);
    for (uint64_t index : indices) append(std::to_string(index + offset));
    if (modeLast) append(modeText);
    return out;
}

void LevelDescriptor::fromString(const std::string& text, int stringType, char separator) {
    const bool withIndices = stringType & (ZeroBased | OneBased);
    const bool withMode = stringType & (ModeFirst | ModeLast);
    std::vector<std::string> pieces;
    split(pieces, text, separator);
    if (withIndices) {
        indices.clear();
        for (const std::string& piece : pieces) {
            // Read one-based with '_', "level_12" gives the path {11}: "level" is not a number and
            // is ignored unless a mode flag is set.
            if (onlyDigits(piece)) {
                uint64_t index = readIndex(piece);
                // A one-based "0" names no level; it reads as the first rather than wrapping round
                // to the largest index.
                if (stringType & OneBased) index = index > 0 ? index - 1 : 0;
                indices.push_back(index);
            } else if (withMode) {
                mode = strTo<GameMode>(piece);
            }
        }
    } else if (withMode) {
        // Without an index flag the path is kept and each piece is read as a mode, so the last one
        // counts.
        for (const std::string& piece : pieces) mode = strTo<GameMode>(piece);
    }
    if (indices.empty()) indices.push_back(0);
}

}  // namespace game
