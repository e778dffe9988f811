#pragma once
// dynamic_cast answered from a table by the object's dynamic type: the first object of a type pays
// for the cast, every later one of that type reads the adjustment it found. The loader tests every
// element it builds for several kinds, and a failing cast through a class with several bases walks
// all of them; the kinds of a type never change.
//
// Valid wherever the cast itself is unambiguous for the type (a base that occurs once), which holds
// for the node kinds the framework tests. Engine thread only: the tables are not guarded.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace game {

// What one dynamic type answers for up to 32 target kinds of one source class.
struct CastRow {
    uint32_t resolved = 0;
    uint32_t present = 0;
    std::ptrdiff_t offsets[32] = {};
};

// A table of rows by dynamic type, with the recent types in front of it: a screen mixes a handful
// of classes, and a hash lookup at every alternation between them would cost more than the cast
// row saves. Rows never move once made.
class CastTable {
public:
    CastRow& rowOf(const std::type_info* type) {
        // The type objects sit close together: mix the address before taking a slot.
        const size_t slot =
            static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits));
        if (recentTypes_[slot] != type) {
            recentRows_[slot] = &rows_[type];
            recentTypes_[slot] = type;
        }
        return *recentRows_[slot];
    }

private:
    // 64 slots: with fewer, two of a screen's classes often shared a slot and took turns in it.
    static constexpr int kRecentBits = 6;
    static constexpr size_t kRecent = size_t{1} << kRecentBits;
    const std::type_info* recentTypes_[kRecent] = {};
    CastRow* recentRows_[kRecent] = {};
    std::unordered_map<const std::type_info*, CastRow> rows_;
};

// The row of the object's dynamic type in the table of the source class `From`.
template <class From>
CastRow& castRowOf(const From* object) {
    static auto* table = new CastTable;
    return table->rowOf(&typeid(*object));
}

// dynamic_cast<T*>(object), remembered in the row under the kind number I (unique per T for one row).
template <class T, int I, class From>
T* castWith(CastRow& row, From* object) {
    static_assert(I >= 0 && I < 32);
    constexpr uint32_t bit = 1u << I;
    if (!(row.resolved & bit)) {
        T* cast = dynamic_cast<T*>(object);
        row.resolved |= bit;
        if (cast) {
            row.present |= bit;
            row.offsets[I] = reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object);
        }
        return cast;
    }
    if (!(row.present & bit)) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + row.offsets[I]);
}

// The single-kind form.
template <class T, class From>
T* cachedCast(From* object) {
    if (!object) return nullptr;
    static auto* table = new CastTable;
    return castWith<T, 0>(table->rowOf(&typeid(*object)), object);
}

}  // namespace game
