#include "zb/physics/physicsattributes.h"

#include <algorithm>

#include "zb/system/attreg.h"

namespace zb {

PhysicsAttributes::Order PhysicsAttributes::currentOrder() {
    Order order;
    for (int s = 0; s < SLOTS; ++s) order.slots[s] = static_cast<Slot>(s);
    std::sort(order.slots, order.slots + SLOTS, [](Slot a, Slot b) { return idOf(a) < idOf(b); });
    for (int k = 0; k < SLOTS; ++k) order.ids[k] = idOf(order.slots[k]);
    return order;
}

// One walk in key order instead of a search from the root per slot: the core ids are the map's
// smallest keys, so the walk takes about one step per slot.
void PhysicsAttributes::fetch(Entity& entity, const Order& order) {
    auto it = entity.attributes.begin(), end = entity.attributes.end();
    for (int k = 0; k < SLOTS; ++k) {
        while (it != end && it->first < order.ids[k]) ++it;
        values[order.slots[k]] = it != end && it->first == order.ids[k] ? &it->second : nullptr;
    }
    owner = &entity;
}

void PhysicsAttributes::prefetch() const {
    for (AttributeValue* v : values) __builtin_prefetch(v, 1);
}

unsigned PhysicsAttributes::idOf(Slot slot) {
    const AttReg& a = *AttReg::sAttReg;
    switch (slot) {
        case X:
            return a.x;
        case Y:
            return a.y;
        case DX:
            return a.dx;
        case DY:
            return a.dy;
        case VX:
            return a.vx;
        case VY:
            return a.vy;
        case GV:
            return a.gv;
        default:
            return a.on_ground;
    }
}

}  // namespace zb
