#pragma once
// Where one entity's physics attributes live, found once instead of at every use (the rules of
// AttributeSlots). The physics system fills them again when the entity's record differs and
// empties them when one of its records is attached or cleaned up.
#include <boost/mpl/at.hpp>
#include <boost/variant/get.hpp>
#include <type_traits>

#include "zb/system/attributeslots.h"

namespace zb {

// The indexes in AttributeValue of the alternatives the physics reads, for a type check without
// the variant's visitation.
template <typename T>
struct Alternative;
template <>
struct Alternative<bool> {
    static constexpr int INDEX = 0;
};
template <>
struct Alternative<unsigned> {
    static constexpr int INDEX = 1;
};
template <>
struct Alternative<float> {
    static constexpr int INDEX = 3;
};

static_assert(
    std::is_same<boost::mpl::at_c<AttributeValue::types, Alternative<bool>::INDEX>::type, bool>::value);
static_assert(std::is_same<boost::mpl::at_c<AttributeValue::types, Alternative<unsigned>::INDEX>::type,
                           unsigned>::value);
static_assert(
    std::is_same<boost::mpl::at_c<AttributeValue::types, Alternative<float>::INDEX>::type, float>::value);

struct PhysicsAttributes : AttributeSlots<8> {
    enum Slot { X, Y, DX, DY, VX, VY, GV, ON_GROUND, SLOTS };

    // Points every slot at the entity's current value; creates nothing.
    void fetch(Entity& entity);

    // The attribute in place, as entity.attrib<T> would return it: the stored alternative is
    // checked at every use, and the map is searched only without a slot.
    template <typename T>
    T& get(Entity& entity, Slot slot) {
        AttributeValue* v = valueOf(entity, slot);
        if (v && v->which() == Alternative<T>::INDEX) return *boost::relaxed_get<T>(v);
        return getOtherwise<T>(entity, slot);
    }

    // What get does for an empty slot or a value of another type, out of the loops' way.
    template <typename T>
    [[gnu::noinline]] T& getOtherwise(Entity& entity, Slot slot) {
        if (AttributeValue* v = valueOf(entity, slot)) return boost::get<T>(*v);
        return entity.attrib<T>(idOf(slot));
    }

    // The slot's attribute id, read from the attribute registry's record.
    static unsigned idOf(Slot slot);
};

}  // namespace zb
