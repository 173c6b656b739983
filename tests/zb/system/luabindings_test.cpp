/*
 * Checks the functions that the engine gives to Lua for registering attributes and entities, and
 * the logger for changed files. Each fixture test starts with new registries and a new Lua state,
 * runs a short Lua expression in it and then looks at the registry from C++. The functions take
 * values in Lua's types, so the tests also check the C++ type under which a value is stored.
 */
#include "zb/system/luabindings.h"

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "zb/system/systemregistry.h"
#include "zbtest/logcapture.h"

namespace {

using zb::AttributeValue;

// One call to run, with the name and typed value that the registry must hold after it.
struct Registration {
    const char* call;  // a Lua expression
    const char* name;
    AttributeValue value;
};

// Each function with and without its doc string; ids follow in the user half.
const Registration REGISTRATIONS[] = {
    {"register_attribute_string('label', 'moon')", "label", std::string("moon")},
    {"register_attribute_string('label2', 'bug', 'shown above')", "label2", std::string("bug")},
    {"register_attribute_float('speed', 1.5)", "speed", 1.5f},
    {"register_attribute_float('speed2', -2.25, 'blocks per second')", "speed2", -2.25f},
    {"register_attribute_uint('count', 7)", "count", 7u},
    {"register_attribute_uint('count2', 4294967295, 'all bits')", "count2", 0xFFFFFFFFu},
    {"register_attribute_int('offset', -3)", "offset", -3},
    {"register_attribute_int('offset2', 12, 'pixels')", "offset2", 12},
    {"register_attribute_bool('flag', true)", "flag", true},
    {"register_attribute_bool('flag2', false, 'off')", "flag2", false},
};

class LuaBindings : public ::testing::Test {
protected:
    // The registries are made again for each test, because the tests count on empty ones: ids
    // start at FIRST_USER_ID and sizes at 0.
    void SetUp() override {
        zb::createRegistries();
        luaL_openlibs(L);
        zb::loadLuaBindings(L);
    }
    void TearDown() override { lua_close(L); }

    // Runs `return <expression>` and gives the number it returns.
    lua_Number evaluate(const std::string& expression) {
        std::string chunk = "return " + expression;
        // On failure the message is on the stack where the result would be, so the pop below
        // leaves the stack level in both cases.
        EXPECT_EQ(luaL_dostring(L, chunk.c_str()), LUA_OK) << lua_tostring(L, -1);
        lua_Number result = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return result;
    }

    // GoogleTest builds a new fixture object for each test, so no test sees the globals of
    // another.
    lua_State* L = luaL_newstate();
};

TEST_F(LuaBindings, EveryAttributeFunctionRegistersAUserAttribute) {
    const auto& attributes = zb::SystemRegistry::sRegistry->attributes;
    unsigned expectedId = zb::SplitRegistry<AttributeValue>::FIRST_USER_ID;
    for (const Registration& r : REGISTRATIONS) {
        SCOPED_TRACE(r.call);
        // The call returns the new id. Ids go up by one in the order of the table, which is why
        // expectedId is stepped at the end of each round.
        EXPECT_EQ(evaluate(r.call), expectedId);
        // Guards the dereference that follows.
        ASSERT_TRUE(attributes.get(expectedId));
        // Variants are equal only if they hold the same type, so an int 7 would not pass for 7u.
        EXPECT_EQ(*attributes.get(expectedId), r.value);
        EXPECT_EQ(attributes.user.entries().back().name, r.name);
        ++expectedId;
    }
    EXPECT_EQ(attributes.core.size(), 0u);
}

TEST_F(LuaBindings, RegisterEntityChangesNothing) {
    EXPECT_EQ(evaluate("register_entity('moonbug', 3)"), 0);
    EXPECT_EQ(zb::SystemRegistry::sRegistry->attributes.user.size(), 0u);
    EXPECT_EQ(zb::SystemRegistry::sRegistry->templates.user.size(), 0u);
}

TEST_F(LuaBindings, AWrongArgumentIsALuaError) {
    // 'three' is not a number, so the call raises, and luaL_dostring catches that and returns a
    // status. The size below shows that the error came before anything was registered.
    EXPECT_NE(luaL_dostring(L, "register_attribute_int('n', 'three')"), LUA_OK);
    EXPECT_EQ(zb::SystemRegistry::sRegistry->attributes.user.size(), 0u);
}

TEST(DebugFileChangeLogger, LogsTheQuotedPath) {
    zbtest::LogCapture log;
    zb::debugFileChangeLogger("sheets/r&d.png");
    // The path is logged in quotes with & as the escape character, hence the doubled &.
    EXPECT_TRUE(log.hasLine("DEBUG", "File \"sheets/r&&d.png\" updated")) << log.text();
}

}  // namespace
