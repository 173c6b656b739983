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
#include <cstdint>
#include <memory>

#include "zb/logging/log.h"
#include "zb/system/systembase.h"

namespace zb {

template <typename T>
class PackedArraySystem : public ISystem<T> {
public:
    static constexpr unsigned MAX_OBJECTS = 65536;

    struct Index {
        unsigned id;
        std::uint16_t index;
        std::uint16_t next;
    };

    PackedArraySystem() : objects(new T[MAX_OBJECTS]), indices(new Index[MAX_OBJECTS]) {
        for (unsigned i = 0; i < MAX_OBJECTS; ++i) {
            indices[i].id = i;
            indices[i].index = FREE;
            indices[i].next = static_cast<std::uint16_t>(i + 1);
        }
    }

    unsigned add() override {
        if (__builtin_expect(!hasRoom(), 0)) failFull();
        Index& in = indices[freelistDequeue];
        freelistDequeue = in.next;
        in.id += 0x10000;
        in.index = static_cast<std::uint16_t>(numObjects++);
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

    unsigned numObjects = 0;
    std::unique_ptr<T[]> objects;
    std::unique_ptr<Index[]> indices;
    std::uint16_t freelistEnqueue = MAX_OBJECTS - 1;
    std::uint16_t freelistDequeue = 0;

protected:
    ~PackedArraySystem() = default;

private:
    static constexpr std::uint16_t FREE = 0xFFFF;

    bool isLive(unsigned id) const {
        const Index& in = indices[id & 0xFFFF];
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
};

}  // namespace zb
