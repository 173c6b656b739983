#include "zb/physics/physicsattributes.h"

#include "zb/system/attreg.h"

namespace zb {

// One search per slot: the searches do not wait on each other, so their cache misses overlap.
void PhysicsAttributes::fetch(Entity& entity) {
    for (int s = 0; s < SLOTS; ++s) {
        auto it = entity.attributes.find(idOf(static_cast<Slot>(s)));
        values[s] = it != entity.attributes.end() ? &it->second : nullptr;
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
