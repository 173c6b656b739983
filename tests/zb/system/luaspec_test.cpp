/*
 * Checks the manager that runs Lua resource scripts and records the tables they hand to functions
 * such as sprite and sprite_map. A test writes scripts into a temporary root, boots a manager on a
 * main script and reads back the specs, their paths, Lua globals and the log. core/main.lua runs
 * before the main script, which pulls in others with load_resource; the path of the script started
 * last is static loader state and decides where a spec is filed. A failing script ends the
 * process, so those cases run in a child whose output is matched.
 */
#include "zb/system/luaspec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "zb/system/luaspecloader.h"
#include "zbtest/logcapture.h"
#include "zbtest/luachunk.h"
#include "zbtest/scriptroot.h"
#include "zbtest/testlog.h"

namespace {

using boost::filesystem::path;
using zb::InvalidID;
using zb::LuaSpec;
using zbtest::ScriptRoot;

// Keeps the notifications in the order they arrive, since a file with several specs causes
// several.
struct Recorder : zb::ResourceManagerListener<LuaSpec> {
    void onResourceChanged(unsigned id, LuaSpec* spec) override { calls.emplace_back(id, spec); }
    std::vector<std::pair<unsigned, LuaSpec*>> calls;
};

// What one spec must look like; the script path is relative to the res folder and empty for the
// main script.
struct Recorded {
    std::string name, type;
    path script;
};

// Compares the specs in id order. The name is checked in the record and again in the Lua table,
// because the record could be right while its hold on the table is not.
void expectSpecs(const zb::LuaSpecManager& specs, const std::vector<Recorded>& expected) {
    const auto& all = specs.getAllResources();
    // The loop uses one index for both lists, so their sizes have to agree first.
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(all[i]->name, expected[i].name);
        EXPECT_EQ(all[i]->type, expected[i].type);
        EXPECT_EQ(all[i]->path, expected[i].script);
        EXPECT_EQ(luabind::object_cast<std::string>(all[i]->table["name"]), expected[i].name)
            << "the table itself";
    }
}

// A global that is nil comes back as 0, so the scripts use 1 for a condition that held.
int luaGlobalInt(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    int value = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return value;
}

// The main script defines m, then a.lua defines a1 and starts sub/b.lua. From there on specs are
// filed under sub/b.lua, even a2, which a.lua defines, and after and map, which the main script
// defines.
TEST(LuaSpecManager, RecordsEachTableUnderTheScriptMostRecentlyStarted) {
    ScriptRoot root;
    root.script("a.lua", R"(sprite{name="a1"}
                            load_resource("sub/b.lua")
                            sprite_template{name="a2"})");
    root.script("sub/b.lua", R"(sprite{name="b1"})");
    zbtest::LogCapture log;
    auto specs = root.boot(R"(sprite{name="m"}
                              load_resource("a.lua")
                              sprite{name="after", width=8}
                              sprite_map{name="map"})");
    // Returning from a nested script does not restore the path.
    expectSpecs(*specs, {{"m", "sprite", ""},
                         {"a1", "sprite", "a.lua"},
                         {"b1", "sprite", "sub/b.lua"},
                         {"a2", "sprite_template", "sub/b.lua"},
                         {"after", "sprite", "sub/b.lua"},
                         {"map", "sprite_map", "sub/b.lua"}});
    // A path maps to the id of its latest spec: sub/b.lua has ids 2 to 5 and so gives 5. The lists
    // below keep them all.
    std::map<path, unsigned> pathIds{{"", 0}, {"a.lua", 1}, {"sub/b.lua", 5}};
    EXPECT_EQ(specs->getPathIds(), pathIds);
    std::map<path, std::vector<unsigned>> fileSpecs{{"", {0}}, {"a.lua", {1}}, {"sub/b.lua", {2, 3, 4, 5}}};
    EXPECT_EQ(specs->getFileSpecs(), fileSpecs);
    std::vector<path> scripts{"", "a.lua", "sub/b.lua"};
    EXPECT_EQ(specs->getAllResourcePaths(), scripts);
    // The path also stays set once loading has ended.
    EXPECT_EQ(zb::LuaSpecLoader::sCurrentPath, path("sub/b.lua"));

    // There are six specs, so 6 is the first id past the end. It gives the same null spec as
    // InvalidID, whose table is not valid and must not be indexed.
    EXPECT_EQ(specs->get(InvalidID)->name, "null");
    EXPECT_EQ(specs->get(6)->type, "null");
    EXPECT_EQ(specs->get(6), specs->get(InvalidID));
    EXPECT_FALSE(specs->get(6)->table.is_valid());

    for (const char* line : {"Loading resource scripts", "Loading a.lua", "Loading sub/b.lua",
                             "Loaded m (sprite)", "Loaded a2 (sprite_template)", "Loaded map (sprite_map)"})
        EXPECT_TRUE(log.hasLine("INFO", line)) << line << "\n" << log.text();
    EXPECT_TRUE(log.hasLine("TRACE", "Booting Lua"));
}

// reload_resource runs a.lua a second time, so runs becomes 2, but its sprite is not recorded
// again. The mode outlasts the script, which is why leaked is dropped too. The next load_resource
// ends it, and recorded is filed under b.lua.
TEST(LuaSpecManager, ReloadModeRecordsNothingUntilTheNextLoad) {
    ScriptRoot root;
    root.script("a.lua", R"(runs = (runs or 0) + 1
                            sprite{name="a"})");
    // Empty, because all it has to do is be loaded and so end reload mode.
    root.script("b.lua", "");
    zbtest::LogCapture log;
    auto specs = root.boot(R"(load_resource("a.lua")
                              reload_resource("a.lua")
                              sprite{name="leaked"}
                              load_resource("b.lua")
                              sprite{name="recorded"})");
    expectSpecs(*specs, {{"a", "sprite", "a.lua"}, {"recorded", "sprite", "b.lua"}});
    EXPECT_EQ(luaGlobalInt(specs->getLuaState(), "runs"), 2);
    EXPECT_TRUE(log.hasLine("INFO", "Reloading a.lua")) << log.text();
    EXPECT_FALSE(zb::LuaSpecLoader::sIsReloading);
}

// The text of a.lua is replaced between the boot and the change notice. runs goes from 1 to 11,
// which proves that the new text ran, yet the specs are still one and two, as a reload records
// nothing.
TEST(LuaSpecManager, FileChangedRerunsTheScriptAndReportsItsSpecsAsFirstLoaded) {
    ScriptRoot root;
    root.script("a.lua", R"(runs = (runs or 0) + 1
                            sprite{name="one"}
                            sprite{name="two"})");
    auto specs = root.boot(R"(sprite{name="main"}
                              load_resource("a.lua"))");
    // Registered after the boot, so it holds only what fileChanged reports.
    Recorder recorder;
    specs->addListener(&recorder);
    root.script("a.lua", R"(runs = runs + 10
                            sprite{name="renamed"})");
    zbtest::LogCapture log;
    specs->fileChanged("a.lua");
    EXPECT_EQ(luaGlobalInt(specs->getLuaState(), "runs"), 11);
    EXPECT_TRUE(log.hasLine("INFO", "Reloading a.lua")) << log.text();
    expectSpecs(*specs, {{"main", "sprite", ""}, {"one", "sprite", "a.lua"}, {"two", "sprite", "a.lua"}});
    // The listener hears of each spec first recorded for the file, ids 1 and 2, with the pointers
    // unchanged; renamed gets no id.
    std::vector<std::pair<unsigned, LuaSpec*>> told{{1, specs->get(1)}, {2, specs->get(2)}};
    EXPECT_EQ(recorder.calls, told);

    recorder.calls.clear();
    log.clear();
    // The first was not loaded, the second spells a loaded path differently, and the specs of the
    // main script are filed under the empty path. None of them may run or report anything.
    for (const char* other : {"b.lua", "./a.lua", "main.lua"}) specs->fileChanged(other);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(luaGlobalInt(specs->getLuaState(), "runs"), 11);
}

// A coroutine's state is freed with the coroutine: each table must be held through the main state.
TEST(LuaSpecManager, DefinitionsMadeInCollectedCoroutinesStayValid) {
    ScriptRoot root;
    root.script("a.lua", R"(local co = coroutine.wrap(function() sprite{name="nested", width=6} end)
                            co() co = nil)");
    // Both tables are made while a coroutine is running, one in the main script and one in a
    // further coroutine inside a.lua. After the collection, 20000 strings are allocated to reuse
    // the freed memory, so that a reference into a dead coroutine would be likely to show.
    auto specs = root.boot(R"(
        local co = coroutine.create(function()
            sprite{name="in_coroutine", width=4}
            load_resource("a.lua")
            coroutine.yield()
        end)
        assert(coroutine.resume(co))
        co = nil
        collectgarbage() collectgarbage()
        spray = {} for i = 1, 20000 do spray[i] = string.rep("A", 170) .. string.format("%08d", i) end)");
    expectSpecs(*specs, {{"in_coroutine", "sprite", ""}, {"nested", "sprite", "a.lua"}});
    const int widths[] = {4, 6};
    for (unsigned id : {0u, 1u}) {
        SCOPED_TRACE(id);
        // The reference must belong to the main state, which lives as long as the manager, and not
        // to the coroutine that made the table.
        EXPECT_EQ(specs->get(id)->table.interpreter(), specs->getLuaState());
        EXPECT_EQ(luabind::object_cast<int>(specs->get(id)->table["width"]), widths[id]);
    }
}

// sprite is still nil while core.main runs, since the script functions are installed after it.
// Globals set there remain for the main script: core_ran is 1 and turns up in main_saw_core.
TEST(LuaSpecManager, CoreMainRunsFirstWithoutTheScriptFunctions) {
    ScriptRoot root;
    root.write("core/main.lua", R"(core_saw_sprite = sprite ~= nil
                                   core_ran = 1
                                   return {})");
    auto specs = root.boot(R"(main_saw_core = core_ran)");
    lua_State* L = specs->getLuaState();
    lua_getglobal(L, "core_saw_sprite");
    EXPECT_FALSE(lua_toboolean(L, -1));
    EXPECT_EQ(luaGlobalInt(L, "main_saw_core"), 1);
    EXPECT_EQ(zb::LuaSpecLoader::rm, specs.get());
    EXPECT_EQ(zb::LuaSpecLoader::sRootPath, root.res());
}

// A metatable that core.main gives _G runs only when scripts use globals, never while the
// engine installs its functions.
TEST(LuaSpecManager, CoreMainMayGuardTheGlobals) {
    ScriptRoot root;
    // The guard raises on each new global. Functions installed by plain assignment after core.main
    // would set it off and end the boot. The pcall in the main script shows that the guard is
    // still in force for scripts.
    root.write("core/main.lua",
               R"(setmetatable(_G, {__newindex = function(t, k) error("no new global " .. k) end})
                                   return {})");
    auto specs = root.boot(R"(sprite{name="guarded"}
                              assert(not pcall(function() late = 1 end)))");
    expectSpecs(*specs, {{"guarded", "sprite", ""}});
}

TEST(LuaSpecManager, SetLuaPathPutsThePrefixFirst) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    // Copied before the pop, because Lua may free a string that is no longer on its stack.
    std::string before = lua_tostring(L, -1);
    lua_pop(L, 2);
    zb::setLuaPath(L, "here/?.lua");
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    // Lua tries the entries of the path from left to right, so the prefix is searched before the
    // places that were there already, and those stay available behind it.
    EXPECT_EQ(std::string(lua_tostring(L, -1)), "here/?.lua;" + before);
    lua_close(L);
}

// One failing script and what it must log. With an empty error the FATAL line is matched alone;
// otherwise the ERROR line has to come before it.
struct FatalScript {
    const char* what;
    const char* mainScript;
    const char* aScript;  // res/a.lua, when not null
    std::string fatal;    // the FATAL line's text; "$root" stands for the temporary folder
    std::string error;    // the ERROR line before it, where the failing table was made; or ""
};

// An error raised by a script names its path and line. Lua adds them only to text, so for an
// object such as the {} of error({}) the engine has to supply the position and describe the type.
// A failed check has no position, so the ERROR line in front gives the place of the definition.
// The number 42 counts as text, and at level 0 it stays without a position. A zero byte is written
// out, so that it cannot cut the message short.
const FatalScript FATAL_SCRIPTS[] = {
    {"main script raises", "error('bad main')", nullptr, "$root/res/main.lua:1: bad main", ""},
    {"main script does not parse", "sprite{", nullptr, "$root/res/main.lua:1: unexpected symbol near <eof>",
     ""},
    {"load_resource of a number", "load_resource(5)", nullptr,
     "Check failed: luabind::type(o)==LUA_TSTRING: load_resource(...) expects a filename", ""},
    {"reload_resource of a table", "reload_resource({})", nullptr,
     "Check failed: luabind::type(o)==LUA_TSTRING: load_resource(...) expects a filename", ""},
    {"script missing", "load_resource('missing.lua')", nullptr,
     "cannot open $root/res/missing.lua: No such file or directory", ""},
    {"nested script raises", "load_resource('a.lua')", "\n\nerror('inner')", "$root/res/a.lua:3: inner", ""},
    {"nameless table in main", "sprite{width=4}", nullptr,
     "Check failed: o[\"name\"]: A specification at \"\" doesn't have a name",
     "sprite was defined at $root/res/main.lua:1"},
    {"false name in a.lua", "load_resource('a.lua')", "sprite_map{name=false}",
     "Check failed: o[\"name\"]: A specification at \"a.lua\" doesn't have a name",
     "sprite_map was defined at $root/res/a.lua:1"},
    {"nameless table while reloading", "load_resource('a.lua') reload_resource('a.lua')",
     "if loaded then sprite_template{} end loaded = true",
     "Check failed: o[\"name\"]: A specification at \"a.lua\" doesn't have a name",
     "sprite_template was defined at $root/res/a.lua:1"},
    {"number given to sprite", "sprite(5)", nullptr,
     "Check failed: o[\"name\"]: A specification at \"\" doesn't have a name",
     "sprite was defined at $root/res/main.lua:1"},
    {"name that is a number", "load_resource('a.lua')", "sprite{name=5}",
     "sprite at \"a.lua\" has a \"name\" that is a number, not a string",
     "sprite was defined at $root/res/a.lua:1"},
    {"script path with a quote", "load_resource('q\"&.lua')", nullptr,
     "cannot open $root/res/q\"&.lua: No such file or directory", ""},
    {"error text with a zero byte", "error('moon\\0bug', 0)", nullptr, "moon\\0bug", ""},
    {"error object that is a table", "error({})", nullptr,
     "$root/res/main.lua:1: (error object is a table value)", ""},
    {"error object that is nil, in a nested script", "load_resource('a.lua')", "\n\nerror(nil)",
     "$root/res/a.lua:3: (error object is a nil value)", ""},
    {"error with no object", "\n\nerror()", nullptr, "$root/res/main.lua:3: (error object is a nil value)",
     ""},
    {"error object that is a function, from a coroutine", "\ncoroutine.wrap(function() error(print) end)()",
     nullptr, "$root/res/main.lua:2: (error object is a function value)", ""},
    {"error object that is a number, at level 0", "error(42, 0)", nullptr, "42", ""},
};

// The text-only loaders keep the arguments and results of Lua's own.
TEST(LuaSpecManager, TextChunksLoadAsWithLuasOwnLoaders) {
    ScriptRoot root;
    // Returns its first argument plus 3, taking 2 when there is none, and then the global x. So an
    // argument of 5 gives 8 and dofile, which passes none, gives 2 + 3 = 5; x is nil unless an
    // environment provides it.
    root.script("five.lua", "local a = ... return (a or 2) + 3, x");
    // require hands a module its name and its file as arguments, and returning them lets the main
    // script check both.
    root.write("mod.lua", "return {name = ..., file = select(2, ...)}");
    // Each loader is used with its optional arguments. load_result adds 1 and 1, the chunk name
    // and mode being accepted. The reader gives its pieces one at a time and then nil, which ends
    // the chunk. Mode bt still takes text, and the env table supplies x as 7. An absent module or
    // file must give Lua's usual message instead of ending the process.
    auto specs = root.boot(root.withRoot(R"(
        local env = {x = 7}
        load_result = load("return 1")() + load("return ...", "=chunk", "t")(1)
        local pieces = {"return ", "3"}
        load_reader = load(function() return table.remove(pieces, 1) end)()
        load_env = load("return x", "n", "bt", env)()
        loadfile_result = select(1, loadfile("$root/res/five.lua")(5))
        loadfile_env = select(2, loadfile("$root/res/five.lua", "t", env)())
        dofile_result = dofile("$root/res/five.lua")
        local m = require("mod")
        require_name = m.name == "mod" and 1 or 0
        require_file = m.file == "$root/mod.lua" and 1 or 0
        local ok, message = pcall(require, "absent")
        require_missing = message:find("module 'absent' not found:", 1, true) and 1 or 0
        local nothing, why = loadfile("$root/res/absent.lua")
        loadfile_missing = (nothing == nil and why:find("cannot open", 1, true)) and 1 or 0)"));
    lua_State* L = specs->getLuaState();
    // Conditions tested inside Lua arrive as 1 or 0, because luaGlobalInt reads integers.
    const std::pair<const char*, int> expected[] = {
        {"load_result", 2},     {"load_reader", 3},      {"load_env", 7},     {"loadfile_result", 8},
        {"loadfile_env", 7},    {"dofile_result", 5},    {"require_name", 1}, {"require_file", 1},
        {"require_missing", 1}, {"loadfile_missing", 1},
    };
    for (const auto& e : expected) EXPECT_EQ(luaGlobalInt(L, e.first), e.second) << e.first;
}

TEST(LuaSpecManagerDeath, EveryScriptFailureIsOneFatalLine) {
    for (const FatalScript& row : FATAL_SCRIPTS) {
        SCOPED_TRACE(row.what);
        // A new folder for each row, so a script left by an earlier row cannot be found.
        ScriptRoot root;
        if (row.aScript) root.script("a.lua", row.aScript);
        // The child has to end inside boot. If boot returned, there would be no exit with code 1
        // and the row would fail.
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                root.boot(row.mainScript);
            },
            ::testing::ExitedWithCode(1),
            row.error.empty() ? zbtest::fatalLine(root.withRoot(row.fatal))
                              : zbtest::errorThenFatal(root.withRoot(row.error), root.withRoot(row.fatal)));
    }
}

// The interpreter does not check bytecode, so a crafted chunk could crash it: every way a script
// is loaded takes text only, and a precompiled one ends the start with a line naming the file.
TEST(LuaSpecManagerDeath, PrecompiledChunksAreRefusedWhereverTheyAreLoaded) {
    // The source is a valid script, so only its compiled form can be the reason for a refusal.
    const std::string chunk = zbtest::precompiled("sprite{name='compiled'}");
    // Follows a file name in most rows. Where the loader puts the message on a line of its own,
    // substr(2) takes off the leading colon and space.
    const std::string refused = ": attempt to load a binary chunk (mode is 't')";
    struct Row {
        const char* what;
        std::string file;  // relative to the temporary folder, written as `chunk`
        std::string mainScript;
        std::string fatal;  // "$root" stands for the temporary folder
    };
    // Mode b in the loadfile and load rows asks for a binary chunk outright and must still be
    // refused. The load and loadstring rows make their chunk in Lua with string.dump, and the #
    // row loads hashed.lua, so in these the file written to a.lua is not used.
    const Row rows[] = {
        {"main script", "res/main.lua", "", "$root/res/main.lua" + refused},
        {"script named by load_resource", "res/a.lua", "load_resource('a.lua')", "$root/res/a.lua" + refused},
        {"script named by reload_resource", "res/a.lua", "reload_resource('a.lua')",
         "$root/res/a.lua" + refused},
        {"after a first line starting with #", "res/a.lua", "load_resource('hashed.lua')",
         "$root/res/hashed.lua" + refused},
        {"core.main", "core/main.lua", "",
         "error loading module 'core.main' from file '$root/core/main.lua':\n\t" + refused.substr(2)},
        {"module named by require", "mod.lua", "require('mod')",
         "error loading module 'mod' from file '$root/mod.lua':\n\t" + refused.substr(2)},
        {"dofile", "res/a.lua", "dofile('$root/res/a.lua')", "$root/res/a.lua" + refused},
        // assert puts the position of its call in front.
        {"loadfile", "res/a.lua", "assert(loadfile('$root/res/a.lua', 'b'))",
         "$root/res/main.lua:1: $root/res/a.lua" + refused},
        {"load", "res/a.lua", "assert(load(string.dump(function() end), 'dumped', 'b'))",
         "$root/res/main.lua:1" + refused},
        {"loadstring", "res/a.lua", "assert(loadstring(string.dump(function() end)))",
         "$root/res/main.lua:1" + refused},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptRoot root;
        root.write(row.file, chunk);
        // Lua skips a first line that starts with #, so the refusal has to judge what follows that
        // line and not just the first byte of the file.
        root.script("hashed.lua", "#!/usr/bin/lua\n" + chunk);
        // In the first row main.lua is itself the compiled file and must not be replaced by text.
        if (row.file != "res/main.lua") root.script("main.lua", root.withRoot(row.mainScript));
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                root.manager()->load("main.lua");
            },
            ::testing::ExitedWithCode(1), zbtest::fatalLine(root.withRoot(row.fatal)));
    }
}

// A named pipe would hold an ordinary open until some writer came: every way a script is loaded
// refuses one at once, naming it, and a script cannot ask to read standard input instead. The
// alarm ends a child that waits.
TEST(LuaSpecManagerDeath, ScriptsThatAreNamedPipesAreRefusedAtOnce) {
    const std::string refused = ": not a regular file";
    struct Row {
        const char* what;
        std::string pipe;  // relative to the temporary folder
        std::string mainScript;
        std::string fatal;  // "$root" stands for the temporary folder
    };
    // Rows with an empty pipe call loadfile and dofile without a name, which in plain Lua reads
    // standard input. The searchpath row is not a refusal: the script raises the path it found, at
    // level 0 so that no position is added, and the FATAL line shows it.
    const Row rows[] = {
        {"script named by load_resource", "res/a.lua", "load_resource('a.lua')",
         "cannot open $root/res/a.lua" + refused},
        {"script named by reload_resource", "res/a.lua", "reload_resource('a.lua')",
         "cannot open $root/res/a.lua" + refused},
        {"core.main", "core/main.lua", "",
         "error loading module 'core.main' from file '$root/core/main.lua':\n\tcannot open "
         "$root/core/main.lua" +
             refused},
        {"module named by require", "mod.lua", "require('mod')",
         "error loading module 'mod' from file '$root/mod.lua':\n\tcannot open $root/mod.lua" + refused},
        {"dofile", "res/a.lua", "dofile('$root/res/a.lua')", "cannot open $root/res/a.lua" + refused},
        {"loadfile", "res/a.lua", "assert(loadfile('$root/res/a.lua'))",
         "$root/res/main.lua:1: cannot open $root/res/a.lua" + refused},
        {"package.searchpath finds it without opening it", "mod.lua",
         "error(package.searchpath('mod', package.path), 0)", "$root/mod.lua"},
        {"loadfile of standard input", "", "loadfile()",
         "$root/res/main.lua:1: bad argument #1 to 'loadfile' (string expected, got no value)"},
        {"dofile of standard input", "", "dofile()",
         "$root/res/main.lua:1: bad argument #1 to 'dofile' (string expected, got no value)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptRoot root;
        root.script("main.lua", root.withRoot(row.mainScript));
        if (!row.pipe.empty()) {
            // mkfifo fails if the name is taken, and a new root already holds a core/main.lua.
            // remove does nothing when there is no such file.
            boost::filesystem::remove(root / row.pipe);
            ASSERT_EQ(::mkfifo((root / row.pipe).c_str(), 0644), 0);
        }
        // Death by the alarm's signal is not an exit with code 1, so a child that blocks on the
        // pipe fails its row after 30 seconds.
        EXPECT_EXIT(
            {
                alarm(30);
                zbtest::logToStderr();
                root.manager()->load("main.lua");
            },
            ::testing::ExitedWithCode(1), zbtest::fatalLine(root.withRoot(row.fatal)));
    }
}

// A table rejected as it is registered names the call, before the FATAL line.
TEST(LuaSpecManagerDeath, ARejectedTableIsPrecededByWhereItWasMade) {
    // In the last row loaded is still nil when a.lua first runs, so it defines nothing. The reload
    // finds it true and reaches the nameless table, which shows that names are checked even while
    // nothing is recorded.
    const struct {
        const char* what;
        const char* mainScript;
        const char* aScript;
        const char* error;
        const char* fatal;
    } rows[] = {
        {"nameless in main", "\nsprite{width=4}", "", "sprite was defined at $root/res/main.lua:2",
         "Check failed: o[\"name\"]: A specification at \"\" doesn't have a name"},
        // A call over several lines is at the line where it starts.
        {"name that is a number", "load_resource('a.lua')", "\nsprite_map{\nname=5}",
         "sprite_map was defined at $root/res/a.lua:2",
         "sprite_map at \"a.lua\" has a \"name\" that is a number, not a string"},
        {"nameless while reloading", "load_resource('a.lua') reload_resource('a.lua')",
         "if loaded then sprite_template{} end loaded = true",
         "sprite_template was defined at $root/res/a.lua:1",
         "Check failed: o[\"name\"]: A specification at \"a.lua\" doesn't have a name"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptRoot root;
        // Written for each row, and empty where the main script does not load it.
        root.script("a.lua", row.aScript);
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                root.boot(row.mainScript);
            },
            ::testing::ExitedWithCode(1), zbtest::errorThenFatal(root.withRoot(row.error), row.fatal));
    }
}

// Indexing a table from C++ may run its metamethods, whose errors and yields would jump past the
// engine's own frames; the name is read raw, so what only a metatable provides is absent.
TEST(LuaSpecManagerDeath, MetatablesOfDefinitionTablesAreNeverConsulted) {
    // Each script would end differently if __index ran: with the later error, with a yield out of
    // the call, in the alarm, or with a name found. Instead they must all stop at the missing
    // name. That check ends the process, so the pcall in the first script does not catch it.
    const struct {
        const char* what;
        const char* mainScript;
    } rows[] = {
        {"an __index that raises, called through pcall",
         "local ok = pcall(sprite, setmetatable({}, {__index = function(t, k) error('caught: ' .. k) end}))\n"
         "for i = 1, 50 do sprite{ name = 'filler' .. i } end\n"
         "error('a later, unrelated error')"},
        {"an __index that yields",
         "coroutine.wrap(function() sprite(setmetatable({}, {__index = function() coroutine.yield() end})) end)()"},
        {"an __index that never returns",
         "sprite(setmetatable({}, {__index = function() while true do end end}))"},
        {"a name given only through __index", "sprite(setmetatable({}, {__index = {name = 'inherited'}}))"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptRoot root;
        // The sprite call is on the first line of each script, so one ERROR line fits all rows.
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                alarm(20);
                root.boot(row.mainScript);
            },
            ::testing::ExitedWithCode(1),
            zbtest::errorThenFatal(root.withRoot("sprite was defined at $root/res/main.lua:1"),
                                   "Check failed: o[\"name\"]: A specification at \"\" doesn't have a name"));
    }
}

// Lua's own positions cut a path to its last 60 characters; the engine's keep it whole.
TEST(LuaSpecManagerDeath, LongScriptPathsAreNamedWhole) {
    // The folder name alone has 64 characters, so the path is beyond the cut wherever the
    // temporary root lies.
    const std::string script = "a_folder_whose_name_alone_is_longer_than_the_short_source_of_lua/b.lua";
    ScriptRoot root;
    const std::string full = (root.res() / script).string();
    root.script(script, "\nsprite{width=4}");
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            root.boot("load_resource('" + script + "')");
        },
        ::testing::ExitedWithCode(1),
        zbtest::errorThenFatal(
            "sprite was defined at " + full + ":2",
            "Check failed: o[\"name\"]: A specification at \"" + script + "\" doesn't have a name"));
    // The same path in the other place where the engine supplies a position itself: for an error
    // object that is not text.
    root.script(script, "\nerror({})");
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            root.boot("load_resource('" + script + "')");
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine(full + ":2: (error object is a table value)"));
}

// Closing the state runs every pending finaliser, with hooks off. Whatever they do, the end is
// near: status 0, no FATAL line, and nothing they define is recorded or run.
TEST(LuaSpecManagerDeath, ShutdownEndsInTimeWhateverTheFinalisersDo) {
    // The 1 is the limit set in the child below, so the two must change together. The source
    // position in the log prefix is left open.
    const std::string stuck =
        "WARN  - [^\n]*\\): Lua finalisers still running after 1 seconds at shutdown; ending without them\n";
    // KEEP is a global, so its table stays alive until the state is closed, and the finaliser runs
    // then and not during the script. The patterns that end in $ allow no output after the loading
    // line, which rules out a Loaded line for a late sprite.
    const struct {
        const char* what;
        const char* mainScript;
        std::string logged;  // a regular expression
    } rows[] = {
        {"a finaliser that never returns",
         "KEEP = setmetatable({}, {__gc = function() while true do end end})", stuck},
        {"a finaliser stuck inside a library function",
         "KEEP = setmetatable({}, {__gc = function() string.rep('a', 100000):find('.-.-.-.-b') end})", stuck},
        {"a finaliser that defines sprites",
         "KEEP = setmetatable({}, {__gc = function() for i = 1, 2000 do sprite{ name = 'late' .. i } end end})",
         "INFO  - [^\n]*\\): Loading resource scripts\n$"},
        {"a finaliser that loads a script",
         "KEEP = setmetatable({}, {__gc = function() load_resource('a.lua') end})",
         "INFO  - [^\n]*\\): Loading resource scripts\n$"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptRoot root;
        // Raises as soon as it runs, so its text in the output would give away a script run by a
        // finaliser.
        root.script("a.lua", "error('ran at shutdown')");
        root.script("main.lua", row.mainScript);
        // The manager is reset by hand because std::exit does not destroy local objects; without
        // it the finalisers would not run before the exit. The limit is set before load and is
        // used at shutdown as well.
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                alarm(20);  // a shutdown that never ends fails by the signal instead of hanging the test
                auto specs = root.manager();
                // Ample for the finalisers that end, under a sanitizer on a busy machine too.
                specs->setScriptTimeLimit(1);
                specs->load("main.lua");
                specs.reset();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0),
            ::testing::AllOf(::testing::ContainsRegex(row.logged),
                             ::testing::Not(::testing::HasSubstr("FATAL")),
                             ::testing::Not(::testing::HasSubstr("ran at shutdown"))));
    }
}

TEST(LuaSpecManagerDeath, EndlessScriptsAndCallsAreStopped) {
    struct Row {
        const char* what;
        const char* coreScript;
        const char* mainScript;
        const char* aScript;
        const char* fatal;  // a regular expression for the FATAL line's text
    };
    // A loop in Lua code is interrupted where it runs, so its message names the file and line. A
    // library function gives no position, and its pattern begins with the message itself. The
    // script that loads itself is stopped by Lua's limit on nested C calls, not by time. Catching
    // the error with pcall in a loop must not keep a script alive past the limit.
    const Row rows[] = {
        {"endless loop", "", "local n = 0\nwhile true do n = n + 1 end", "",
         "/res/main.lua:2: resource scripts still running after 0.25 seconds"},
        {"endless loop in core.main's require", "repeat until false", "", "",
         "/core/main.lua:1: resource scripts still running after"},
        {"a script loading itself", "", "load_resource('a.lua')", "load_resource('a.lua')",
         "/res/a.lua:1: too many C levels \\(limit is 200\\)"},
        {"sprite without its table", "", "sprite()", "", "No matching overload found, candidates:"},
        // The count hook never runs inside a library function; these end after the limit anyway.
        {"stuck inside a library function", "", "string.rep('a', 100000):find('.-.-.-.-b')", "",
         "resource scripts still running after 0.25 seconds"},
        {"stuck inside a library function in core.main", "string.rep('a', 100000):find('.-.-.-.-b')", "", "",
         "resource scripts still running after 0.25 seconds"},
        {"catching the time limit's error", "", "while true do pcall(function() while true do end end) end",
         "", "resource scripts still running after 0.25 seconds"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptRoot root;
        // Replaces the core script of the new root, with an empty one where the row is about the
        // main script.
        root.write("core/main.lua", row.coreScript);
        root.script("main.lua", row.mainScript);
        root.script("a.lua", row.aScript);
        // The limit has to be set between making the manager and loading, so the child calls both
        // itself. The alarm comes long after the 0.25 seconds and goes off only if the limit does
        // not work.
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                alarm(20);  // a run that is never stopped fails by the signal instead of hanging the test
                auto specs = root.manager();
                specs->setScriptTimeLimit(0.25);
                specs->load("main.lua");
            },
            ::testing::ExitedWithCode(1),
            ::testing::ContainsRegex(std::string("FATAL - [^\n]*\\): [^\n]*") + row.fatal));
    }
}

// A broken reload would otherwise leave fileChanged as an uncaught exception.
TEST(LuaSpecManagerDeath, AFailedScriptReloadIsFatal) {
    ScriptRoot root;
    root.script("a.lua", R"(sprite{name="a"})");
    // The script is good at boot and broken afterwards, so it is fileChanged that fails, with the
    // same message as a first load would give.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            auto specs = root.boot(R"(load_resource("a.lua"))");
            root.script("a.lua", "sprite{name=");
            specs->fileChanged("a.lua");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine((root.res() / "a.lua").string() + ":1: unexpected symbol near <eof>"));
    ScriptRoot other;
    other.script("a.lua", R"(sprite{name="a"})");
    // fileChanged goes through the Lua global reload_resource. Here the script has set it to nil,
    // and since the call comes from C++ the message has no script position.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            auto specs = other.boot(R"(load_resource("a.lua") reload_resource = nil)");
            specs->fileChanged("a.lua");
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine("attempt to call a nil value"));
    // Scripts may leave _G with a metatable; finding the function must not run it unprotected.
    ScriptRoot guarded;
    guarded.script("a.lua", R"(sprite{name="a"})");
    // With reload_resource nil, looking it up calls __index, which raises a table. The position is
    // that of the function, on the second line of the main script.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            auto specs = guarded.boot(R"(load_resource("a.lua") reload_resource = nil
                                         setmetatable(_G, {__index = function(t, k) error({}) end}))");
            specs->fileChanged("a.lua");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine((guarded.res() / "main.lua").string() + ":2: (error object is a table value)"));
}

TEST(LuaSpecManagerDeath, CoreMainMustLoadAndRun) {
    ScriptRoot missing;
    // A new root comes with this file, and without it the start has to end with a message that
    // names the expected file and the working folder.
    boost::filesystem::remove(missing / "core/main.lua");
    // The working folder changes in the child only, so later tests keep theirs.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            // Lua's own package path also looks in the working directory, which may hold the game's.
            boost::filesystem::current_path(missing.dir());
            missing.boot("");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine("cannot find \"" + (missing / "core/main.lua").string() +
                          "\" from the working folder \"" + missing.dir().string() +
                          "\": run the game from its game folder (the one that holds core/main.lua) or "
                          "through the zorbin-xmas launcher"));
    ScriptRoot raising;
    raising.write("core/main.lua", "error('core broke')");
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            raising.boot("");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine((raising / "core/main.lua").string() + ":1: core broke"));
    ScriptRoot tableRaised;
    // Unlike the string above, a table brings no text or position with it, yet the FATAL line must
    // name file and line all the same.
    tableRaised.write("core/main.lua", "error({})");
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            tableRaised.boot("");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine((tableRaised / "core/main.lua").string() + ":1: (error object is a table value)"));
}

TEST(LuaSpecManagerDeath, MainScriptMustBeAFileAndIsCheckedAfterCoreMain) {
    ScriptRoot root;
    // Scripts write to standard output only; here it goes where the death test looks.
    root.write("core/main.lua", "print('core main ran')");
    // A folder with a script's name exists but is not a file, and main.lua is not written at all;
    // both must be refused alike.
    boost::filesystem::create_directories(root.res() / "dir.lua");
    for (const char* mainScript : {"main.lua", "dir.lua"}) {
        SCOPED_TRACE(mainScript);
        // The pattern needs the printed line before the FATAL one, which proves that core.main ran
        // before the main script was checked. load is called directly so that no main script gets
        // written.
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                dup2(STDERR_FILENO, STDOUT_FILENO);
                root.manager()->load(mainScript);
            },
            ::testing::ExitedWithCode(1),
            ::testing::ContainsRegex("core main ran\n.*FATAL - [^\n]*\\): Main script doesn't exist\n"));
    }
}

TEST(LuaSpecManagerDeath, LoadOnceAndNoAdd) {
    ScriptRoot root;
    root.script("main.lua", "");
    // boot has already called load, so the second call is the fatal one, even for the same script.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            auto specs = root.boot("");
            specs->load("main.lua");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine("Can't call load more than once in lua spec resource manager"));
    // Specs come only from running scripts, so add is refused, here on a manager that has loaded
    // nothing.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            root.manager()->add("main.lua");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine("ResourceManager<LuaSpec> does not implement add()."));
}

}  // namespace
