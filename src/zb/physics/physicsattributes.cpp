/*
 * Maps each physics slot to its attribute id in the registry and hands the ids, in enum order, to
 * the base class, which locates the values.
 */
#include "zb/physics/physicsattributes.h"

#include "zb/system/attreg.h"

namespace zb {

void PhysicsAttributes::fetch(Entity& entity) {
    unsigned ids[SLOTS];
    for (int s = 0; s < SLOTS; ++s) ids[s] = idOf(static_cast<Slot>(s));
    AttributeSlots::fetch(entity, ids);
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
        // ON_GROUND ends here, as would a slot added without its own case.
        default:
            return a.on_ground;
    }
}

}  // namespace zb
