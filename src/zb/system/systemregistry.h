#pragma once
#include "zb/system/attributevalue.h"
#include "zb/system/entity.h"
#include "zb/system/registry.h"
#include "zb/system/systembase.h"

struct lua_State;

namespace zb {

// The attribute, system and entity-template registries. The systems belong to main; the templates
// are never freed, so the template registry holds the only pointer to each.
struct SystemRegistry {
    SplitRegistry<AttributeValue> attributes;  // names and default values
    SplitRegistry<ISystemBase*> systems;
    SplitRegistry<Entity*> templates;

    // Not available: a call is fatal.
    void loadCoreRegistryIntoLuaState(lua_State* state) const;

    // Created empty by main at start-up, never freed.
    static inline SystemRegistry* sRegistry = nullptr;
};

// Creates sRegistry, SysReg::sSysReg, AttReg::sAttReg and EntReg::sEntReg, empty or zero-filled,
// in start-up order. Main calls it once, before registering the systems; the earlier ones, if
// any, are left alive because other code may still hold their pointers.
void createRegistries();

}  // namespace zb
