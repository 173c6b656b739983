/*
 * Points the four process-wide registry pointers at fresh heap objects; code that reads one must
 * run after createRegistries, since sRegistry and sSysReg start out null.
 */
#include "zb/system/systemregistry.h"

#include <lua.hpp>

#include "zb/logging/log.h"
#include "zb/system/attreg.h"
#include "zb/system/entreg.h"
#include "zb/system/sysreg.h"

namespace zb {

void SystemRegistry::loadCoreRegistryIntoLuaState(lua_State*) const {
    LOG_FATAL(zb::log) << "loadCoreRegistryIntoLuaState not yet implemented";
}

void createRegistries() {
    SystemRegistry::sRegistry = new SystemRegistry();
    SysReg::sSysReg = new SysReg();
    AttReg::sAttReg = new AttReg();
    EntReg::sEntReg = new EntReg();
}

}  // namespace zb
