#pragma once
// A one-bit-per-slot filter of the pointers kept as keys of an index: "no" means the index certainly
// does not hold the pointer, so a caller skips the hash lookup (and its division). Every node that
// goes asks the scheduler and the action runner for its entries, and most nodes never had any.
//
// The owner adds every key it inserts; removals leave their bits, so the filter only ever errs
// towards "maybe". The owner notes each removal, and once removals outnumber the keys left by
// enough it rebuilds the filter from the live keys, which keeps the false answers near
// live keys / kSlots. Engine thread only, as its owners are.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

class PointerFilter {
public:
    static constexpr size_t kSlots = 8192;

    void add(const void* p) { bits_[slot(p) / 64] |= uint64_t{1} << (slot(p) % 64); }
    bool mayHold(const void* p) const { return (bits_[slot(p) / 64] >> (slot(p) % 64)) & 1u; }

    // True when a rebuild is due after a removal from an index now holding `live` keys.
    bool noteRemoval(size_t live) { return ++removals_ > kSlots / 8 + 2 * live; }

    // Starts again from the keys (a map's pairs or plain pointers) the index holds now.
    template <class Map>
    void rebuild(const Map& index) {
        clear();
        for (const auto& entry : index) add(entry.first);
    }

    void clear() {
        std::memset(bits_, 0, sizeof(bits_));
        removals_ = 0;
    }

private:
    static size_t slot(const void* p) {
        auto v = reinterpret_cast<uintptr_t>(p);
        // Objects are at least 16 bytes apart; fold the higher bits in so that arenas far apart
        // share no pattern.
        v ^= v >> 17;
        return static_cast<size_t>(v >> 4) % kSlots;
    }

    uint64_t bits_[kSlots / 64] = {};
    size_t removals_ = 0;
};

}  // namespace engine
