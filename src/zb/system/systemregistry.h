#pragma once
#include "zb/system/attributevalue.h"
#include "zb/system/entity.h"
#include "zb/system/splitregistry.h"
#include "zb/system/systembase.h"

struct lua_State;

namespace zb {

// The one owner of the attribute, system and entity-template registries. It owns neither the
// systems (main does) nor, in any useful sense, the templates: they live until the process ends.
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
