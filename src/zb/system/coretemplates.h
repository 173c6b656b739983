#pragma once
#include "zb/system/entity.h"

namespace zb {

// Builders of the core entity templates. Each returns a new heap template with id 0, its preset
// attributes and (system, 0) for each of its systems; the 0 is replaced per entity when one is
// made from it. They read AttReg::sAttReg and SysReg::sSysReg, so the core attributes and the
// core systems must be registered first.
Entity* createActorTemplate();                       // ground creatures: physics
Entity* createItemTemplate();                        // items: physics
Entity* createDebugScreenSpriteTemplate();           // one sprite: sprite system
Entity* createDebugCompositeScreenSpriteTemplate();  // a composite character: composite sprite system

// A template with id 0, no attributes and no systems.
Entity* createBlankTemplate();

// Builds the four core templates, registers them in the core half of the template registry and
// records their ids in EntReg::sEntReg.
void registerCoreEntitiesV1();

}  // namespace zb
