#pragma once
// Where one entity's physics attributes live, found once instead of at every use (the rules of
// AttributeSlots). The physics system fills them again when the entity's record differs and
// empties them when one of its records is attached or cleaned up.
#include <boost/variant/get.hpp>

#include "zb/system/attributeslots.h"

namespace zb {

struct PhysicsAttributes : AttributeSlots<8> {
    enum Slot { X, Y, DX, DY, VX, VY, GV, ON_GROUND, SLOTS };

    // Points every slot at the entity's current value; creates nothing.
    void fetch(Entity& entity);

    // The attribute in place, as entity.attrib<T> would return it: the stored alternative is
    // checked at every use, and the map is searched only without a slot.
    template <typename T>
    T& get(Entity& entity, Slot slot) {
        if (AttributeValue* v = valueOf(entity, slot)) return boost::get<T>(*v);
        return entity.attrib<T>(idOf(slot));
    }

    // The slot's attribute id, read from the attribute registry's record.
    static unsigned idOf(Slot slot);
};

}  // namespace zb
