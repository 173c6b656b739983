#pragma once
// Where some of one entity's attributes live, found once instead of at every use.
//
// Each slot points at the AttributeValue inside a node of the entity's attribute map, or is null
// when the attribute was absent when the slots were filled. A std::map node never moves while its
// map lives and the entry is not erased, and nothing erases attributes or assigns a live entity's
// map. A live entity's record changes only when the entity system's remove copies the last record
// into a hole, and a record only ever moves to a lower position; so while the entity's record is
// still the `owner` the slots were filled from, they point into that entity's own map and can be
// kept from frame to frame. Whoever keeps slots fills them again when the entity's record is
// another than their owner, and empties them to go through the map, the plain way.
//
// Access keeps the map's rules exactly: the stored alternative is checked at every use, so a wrong
// type throws boost::bad_get where the map lookup would, and an empty slot falls back to the map
// lookup itself, which creates an absent attribute.
#include <cstddef>
#include <cstdint>

#include "zb/system/attributevalue.h"
#include "zb/system/entity.h"

namespace zb {

template <std::size_t N>
struct AttributeSlots {
    AttributeValue* values[N] = {};
    Entity* owner = nullptr;  // null while the slots are empty

    // Points slot s at the entity's attribute ids[s]; creates nothing. One search per slot: the
    // searches do not wait on each other, so their cache misses overlap.
    void fetch(Entity& entity, const unsigned (&ids)[N]) {
        for (std::size_t s = 0; s < N; ++s) {
            auto it = entity.attributes.find(ids[s]);
            values[s] = it != entity.attributes.end() ? &it->second : nullptr;
        }
        owner = &entity;
    }

    // Asks the cache for the values ahead of their use; reads nothing, so even stale or null
    // slots are harmless.
    void prefetch() const {
        for (AttributeValue* v : values) prefetchValue(v);
    }
    // The same for one slot's value.
    void prefetch(std::size_t slot) const { prefetchValue(values[slot]); }

    void clear() { owner = nullptr; }

    // The value the slot points at while the slots are `entity`'s own; null when they are not or
    // the attribute was absent, and the caller then goes through the map.
    AttributeValue* valueOf(const Entity& entity, std::size_t slot) const {
        return owner == &entity ? values[slot] : nullptr;
    }

private:
    // A value's storage comes first and the index of its alternative last, and the two often lie
    // in two cache lines: both are asked for. The end is found without pointer arithmetic, which
    // a null slot would not allow.
    static void prefetchValue(const AttributeValue* v) {
        std::uintptr_t last = reinterpret_cast<std::uintptr_t>(v) + sizeof(AttributeValue) - 1;
        __builtin_prefetch(v, 1);
        __builtin_prefetch(reinterpret_cast<const void*>(last), 1);
    }
};

}  // namespace zb
