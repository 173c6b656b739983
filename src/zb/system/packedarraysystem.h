#pragma once
// Fixed-capacity packed storage shared by every system.
//
// Live records lie densely in objects[0 .. numObjects-1]. An id names a slot of the indirection
// table `indices` (low 16 bits) and that slot's generation (high 16 bits); indices[slot].index is
// the record's position in `objects`, or 0xFFFF while the slot is free. Removing a record moves
// the last live record into the hole, so ids stay valid while records move. Free slots form a
// first-in first-out list threaded through `next`: add takes the head, remove appends at the
// tail, so a freed slot is reused only after every slot queued before it, with its generation
// advanced.
//
// The whole capacity is allocated with the system, but neither array is written until it is used:
// a record is constructed when add first reaches its position, and a slot's entry is set up when
// the free list first hands it out (the slots come out of a new system in order 0, 1, 2, ...).
// The operating system then maps only the pages the records in use touch.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "zb/logging/log.h"
#include "zb/system/systembase.h"

namespace zb {

// Room for a fixed number of records, constructed in order as they are first reached.
template <typename T>
class RecordStore {
public:
    explicit RecordStore(unsigned capacity)
        : mRecords(std::allocator<T>().allocate(capacity)), mCapacity(capacity) {}
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    ~RecordStore() {
        for (unsigned i = 0; i < mBuilt; ++i) mRecords[i].~T();
        std::allocator<T>().deallocate(mRecords, mCapacity);
    }

    T& operator[](std::size_t position) { return mRecords[position]; }
    const T& operator[](std::size_t position) const { return mRecords[position]; }
    T* get() const { return mRecords; }

    // Constructs the record at `position` if it is the first never reached; positions are
    // reached in order.
    void reach(unsigned position) {
        if (position < mBuilt) return;
        new (&mRecords[position]) T();
        ++mBuilt;
    }

private:
    T* mRecords;
    unsigned mCapacity;
    unsigned mBuilt = 0;
};

template <typename T>
class PackedArraySystem : public ISystem<T> {
public:
    static constexpr unsigned MAX_OBJECTS = 65536;

    struct Index {
        unsigned id;
        std::uint16_t index;
        std::uint16_t next;
    };

    // The last slot is set up at once: a remove may link the free list on from it (the list's
    // tail) before add first reaches it.
    PackedArraySystem()
        : objects(MAX_OBJECTS), indices(static_cast<Index*>(std::calloc(MAX_OBJECTS, sizeof(Index)))) {
        if (!indices) throw std::bad_alloc();
        indices[LAST_SLOT] = {LAST_SLOT, FREE, 0};
    }

    unsigned add() override {
        if (__builtin_expect(!hasRoom(), 0)) failFull();
        if (freelistDequeue == mSlotsSetUp) setUpSlot(freelistDequeue);
        Index& in = indices[freelistDequeue];
        freelistDequeue = in.next;
        in.id += 0x10000;
        in.index = static_cast<std::uint16_t>(numObjects++);
        objects.reach(in.index);
        objects[in.index].id = in.id;
        return in.id;
    }

    void remove(unsigned id) override {
        checkLive(id, "remove");
        Index& in = indices[id & 0xFFFF];
        T& hole = objects[in.index];
        hole = objects[--numObjects];
        indices[hole.id & 0xFFFF].index = in.index;
        in.index = FREE;
        indices[freelistEnqueue].next = static_cast<std::uint16_t>(id & 0xFFFF);
        freelistEnqueue = static_cast<std::uint16_t>(id & 0xFFFF);
    }

    bool has(unsigned id) override { return isLive(id); }

    T* lookup(unsigned id) override {
        checkLive(id, "lookup");
        return &objects[indices[id & 0xFFFF].index];
    }

    struct FreeIndices {
        void operator()(Index* p) const { std::free(p); }
    };

    unsigned numObjects = 0;
    RecordStore<T> objects;
    std::unique_ptr<Index[], FreeIndices> indices;
    std::uint16_t freelistEnqueue = MAX_OBJECTS - 1;
    std::uint16_t freelistDequeue = 0;

protected:
    ~PackedArraySystem() = default;

private:
    static constexpr std::uint16_t FREE = 0xFFFF;
    static constexpr unsigned LAST_SLOT = MAX_OBJECTS - 1;

    // A slot the free list has not handed out yet: its own number as id, no record, the next
    // slot after it.
    void setUpSlot(unsigned slot) {
        if (slot != LAST_SLOT) indices[slot] = {slot, FREE, static_cast<std::uint16_t>(slot + 1)};
        ++mSlotsSetUp;
    }

    // Slots not set up yet hold no record.
    bool isLive(unsigned id) const {
        unsigned slot = id & 0xFFFF;
        if (slot >= mSlotsSetUp) return false;
        const Index& in = indices[slot];
        return in.id == id && in.index != FREE;
    }

    // Position 0xFFFF would read as "free", so the last position is never handed out.
    bool hasRoom() const { return numObjects < MAX_OBJECTS - 1; }

    void checkLive(unsigned id, const char* operation) {
        if (__builtin_expect(!isLive(id), 0)) failDead(id, operation);
    }

    // The failure paths stay out of line so the hot operations inline into their callers.
    __attribute__((noinline, cold)) void failFull() {
        CHECK(hasRoom()) << this->displayName() << " is full: no room for another record";
    }

    __attribute__((noinline, cold)) void failDead(unsigned id, const char* operation) {
        CHECK(isLive(id)) << this->displayName() << ": " << operation << " of dead id 0x" << std::hex << id;
    }

    unsigned mSlotsSetUp = 0;  // slots 0 .. mSlotsSetUp - 1 have been handed out at least once
};

}  // namespace zb
