#pragma once
#include "zb/system/systembase.h"

namespace zb {

// The systems handed to registerCoreSystemsV1; not owned.
struct CoreSystem {
    ISystemBase* physics = nullptr;
    ISystemBase* renderer = nullptr;
};

// Registers physics under "physics", then the renderer under "renderer", recording both ids in
// SysReg::sSysReg. The game registers its four systems with registerStartUpSystems instead.
void registerCoreSystemsV1(CoreSystem* systems);

// Registers the game's four systems in the core half in the order that fixes their ids
// (renderer 0, physics 1, sprite 2, composite_sprite 3) and records the ids in SysReg::sSysReg.
void registerStartUpSystems(ISystemBase* renderer, ISystemBase* physics, ISystemBase* sprite,
                            ISystemBase* compositeSprite);

}  // namespace zb
