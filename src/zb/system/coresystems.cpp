/*
 * Puts engine systems into the core half of the system registry and keeps the returned ids in
 * SysReg. The registry and SysReg must exist before either function runs.
 */
#include "zb/system/coresystems.h"

#include "zb/system/sysreg.h"
#include "zb/system/systemregistry.h"

namespace zb {

namespace {

unsigned registerSystem(const char* name, ISystemBase* system) {
    return SystemRegistry::sRegistry->systems.addCore(name, system);
}

}  // namespace

// Registers physics first, unlike registerStartUpSystems, so the order here gives other ids; the
// sprite ids are left as they were.
void registerCoreSystemsV1(CoreSystem* systems) {
    SysReg::sSysReg->physics = registerSystem("physics", systems->physics);
    SysReg::sSysReg->renderer = registerSystem("renderer", systems->renderer);
}

void registerStartUpSystems(ISystemBase* renderer, ISystemBase* physics, ISystemBase* sprite,
                            ISystemBase* compositeSprite) {
    SysReg& ids = *SysReg::sSysReg;
    ids.renderer = registerSystem("renderer", renderer);
    ids.physics = registerSystem("physics", physics);
    ids.sprite = registerSystem("sprite", sprite);
    ids.composite_sprite = registerSystem("composite_sprite", compositeSprite);
}

}  // namespace zb
