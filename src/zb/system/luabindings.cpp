/*
 * Exposes attribute registration to Lua scripts under one name per value type. Calls go straight
 * to the register_attribute templates, so the system registry must exist before a script makes
 * one.
 */
#include "zb/system/luabindings.h"

#include <string>

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "zb/logging/log.h"
#include "zb/system/attreg.h"

namespace zb {

namespace {

// Accepted for scripts written against it; entities are made from templates, not scripts.
int register_entity(const std::string&, unsigned) { return 0; }

}  // namespace

void loadLuaBindings(lua_State* L) {
    using luabind::def;
    using std::string;
    // Luabind must be opened on the state before anything is registered in it.
    luabind::open(L);
    // Each attribute name is bound twice, and luabind chooses by the arguments: two call the plain
    // form, three the one with documentation. The type is in the name because a Lua number does
    // not tell float, int and unsigned apart.
    luabind::module(L)[def("register_entity", &register_entity),
                       def("register_attribute_string", &register_attribute<string>),
                       def("register_attribute_string", &register_attribute_with_doc<string>),
                       def("register_attribute_float", &register_attribute<float>),
                       def("register_attribute_float", &register_attribute_with_doc<float>),
                       def("register_attribute_uint", &register_attribute<unsigned>),
                       def("register_attribute_uint", &register_attribute_with_doc<unsigned>),
                       def("register_attribute_int", &register_attribute<int>),
                       def("register_attribute_int", &register_attribute_with_doc<int>),
                       def("register_attribute_bool", &register_attribute<bool>),
                       def("register_attribute_bool", &register_attribute_with_doc<bool>)];
}

void debugFileChangeLogger(const boost::filesystem::path& path) {
    LOG_DEBUG(log) << "File " << path << " updated";
}

}  // namespace zb
