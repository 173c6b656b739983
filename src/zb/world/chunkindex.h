#pragma once
// A hash from chunk coordinates to chunks, for the world's constant-time lookup.
//
// Open addressing with linear probing in a power-of-two table of (key, chunk) slots; a slot
// with no chunk is empty. Nothing is ever removed, so a probe for a key stops at the first
// empty slot. The table doubles before it is half full, which keeps probes short.
#include <cstdint>
#include <vector>

namespace zb {

struct Chunk;

class ChunkIndex {
public:
    ChunkIndex() : mSlots(16) {}

    // The chunk at (cx, cy), or null.
    Chunk* find(unsigned cx, unsigned cy) const {
        std::uint64_t key = keyOf(cx, cy);
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask()) {
            const Slot& slot = mSlots[i];
            if (!slot.chunk || slot.key == key) return slot.chunk;
        }
    }

    // (cx, cy) must not be in the index yet.
    void insert(unsigned cx, unsigned cy, Chunk* chunk) {
        if (2 * (mCount + 1) > mSlots.size()) grow();
        place(keyOf(cx, cy), chunk);
        ++mCount;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        Chunk* chunk = nullptr;
    };

    static std::uint64_t keyOf(unsigned cx, unsigned cy) { return static_cast<std::uint64_t>(cx) << 32 | cy; }
    std::size_t mask() const { return mSlots.size() - 1; }
    // Fibonacci hashing: the high bits of the product mix every bit of both coordinates.
    std::size_t slotOf(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull >> 32) & mask(); }

    void place(std::uint64_t key, Chunk* chunk) {
        std::size_t i = slotOf(key);
        while (mSlots[i].chunk) i = (i + 1) & mask();
        mSlots[i] = {key, chunk};
    }

    void grow() {
        std::vector<Slot> old(mSlots.size() * 2);
        old.swap(mSlots);
        for (const Slot& slot : old)
            if (slot.chunk) place(slot.key, slot.chunk);
    }

    std::vector<Slot> mSlots;
    std::size_t mCount = 0;
};

}  // namespace zb
