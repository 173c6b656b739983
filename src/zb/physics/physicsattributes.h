#pragma once
// Where one entity's physics attributes live, found once instead of at every use.
//
// Each slot points at the AttributeValue inside a node of the entity's attribute map, or is null
// when the attribute was absent when the slots were filled. A std::map node never moves while its
// map lives and the entry is not erased, and nothing erases attributes or assigns a live entity's
// map. A live entity's record changes only when the entity system's remove copies the last record
// into a hole, and a record only ever moves to a lower position; so while the entity's record is
// still the `owner` the slots were filled from, they point into that entity's own map, and they
// are kept from frame to frame. The physics system fills them again when the record differs and
// empties them when one of its records is attached or cleaned up.
//
// Access keeps the map's rules exactly: the stored alternative is checked at every use, so a wrong
// type throws boost::bad_get where the map lookup would, and an empty slot falls back to the map
// lookup itself, which creates an absent attribute.
#include <boost/variant/get.hpp>

#include "zb/system/attributevalue.h"
#include "zb/system/entity.h"

namespace zb {

struct PhysicsAttributes {
    enum Slot { X, Y, DX, DY, VX, VY, GV, ON_GROUND, SLOTS };

    AttributeValue* values[SLOTS] = {};
    Entity* owner = nullptr;  // null while the slots are empty

    // Points every slot at the entity's current value; creates nothing.
    void fetch(Entity& entity);

    // Asks the cache for the values' nodes ahead of their use; reads nothing, so even stale or
    // null slots are harmless.
    void prefetch() const;

    void clear() { owner = nullptr; }

    // The attribute in place, as entity.attrib<T> would return it.
    template <typename T>
    T& get(Entity& entity, Slot slot) {
        AttributeValue* v = values[slot];
        if (owner == &entity && v) return boost::get<T>(*v);
        return entity.attrib<T>(idOf(slot));
    }

    // The slot's attribute id, read from the attribute registry's record.
    static unsigned idOf(Slot slot);
};

}  // namespace zb
