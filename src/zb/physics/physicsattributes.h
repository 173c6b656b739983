#pragma once
// Where one entity's physics attributes live during a frame, found once instead of at every use.
//
// Each slot points at the AttributeValue inside a node of the entity's attribute map, or is null
// when the attribute was absent when the slots were filled. A std::map node never moves while its
// map lives and the entry is not erased; nothing erases attributes, and an entity's map is copied
// (to new nodes) only when the entity system's remove moves a record, which never happens between
// pass 0 and pass 2 of one frame. So the slots are filled at pass 0, used through pass 2 only for
// the entity record they were filled from (`owner`) and only while that record still holds the
// same entity, and emptied when that entity's pass 2 ends: never carried into another frame.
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
