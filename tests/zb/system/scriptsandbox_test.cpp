/*
 * Boots short Lua scripts from a test root and checks what they can and cannot reach. A test
 * writes the files it needs through ScriptRoot, and boot then runs its argument as res/main.lua.
 * Where a script is expected to fail, boot runs in the child process of EXPECT_EXIT, and the
 * parent matches the exit code and the FATAL line the child wrote to standard error. The other
 * tests boot in this process and read the script's global variables from the Lua state that the
 * returned specs own. Expected texts spell the root as $root, which withRoot turns into the real
 * path.
 */
#include "zb/system/scriptsandbox.h"

#include <gtest/gtest.h>
#include <unistd.h>

extern "C" {
#include <lua.h>
}

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "zbtest/logcapture.h"
#include "zbtest/scriptroot.h"
#include "zbtest/testlog.h"

namespace {

using zbtest::ScriptRoot;

// Calls of every door out of the game, with arguments that would do no harm were it open.
const char* const REMOVED_CALLS[] = {
    "os.execute('true')",
    "os.exit(0)",
    "os.getenv('HOME')",
    "os.remove('$root/keep')",
    "os.rename('$root/keep', '$root/moved')",
    "os.setlocale('C')",
    "os.tmpname()",
    "io.open('$root/written', 'w')",
    "io.lines('$root/keep')",
    "io.read()",
    "io.input('$root/keep')",
    "io.output('$root/written')",
    "io.close()",
    "io.popen('true')",
    "io.tmpfile()",
    "io.type(1)",
    "package.loadlib('libc.so.6', 'abort')",
    "debug.debug()",
    "debug.gethook()",
    "debug.getlocal(1, 1)",
    "debug.getmetatable('')",
    "debug.getregistry()",
    "debug.getupvalue(print, 1)",
    "debug.getuservalue(io)",
    "debug.sethook()",
    "debug.setlocal(1, 1, nil)",
    "debug.setmetatable(nil, {})",
    "debug.setupvalue(print, 1, nil)",
    "debug.setuservalue(io, nil)",
    "debug.upvalueid(print, 1)",
    "debug.upvaluejoin(print, 1, print, 1)",
    "class('Lamp')",
    "property(1)",
    "super()",
};

TEST(ScriptSandboxDeath, EveryRemovedFunctionIsAFatalLineNamingTheScript) {
    for (const char* call : REMOVED_CALLS) {
        SCOPED_TRACE(call);
        // Keeps what stands before the first parenthesis: "os.execute('true')" gives "os.execute",
        // the name the message must carry.
        std::string name(call, std::string(call).find('('));
        ScriptRoot root;
        root.write("keep", "kept");
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                root.boot(root.withRoot(std::string("\n") + call));
            },
            ::testing::ExitedWithCode(1),
            zbtest::fatalLine(
                root.withRoot("$root/res/main.lua:2: " + name + " is not available to the game's scripts")));
        // These checks run in the parent after the child has ended, and see what it did because
        // both use the same directory. The four bytes are the word "kept"; a working os.remove,
        // os.rename or io.output would show up here.
        EXPECT_EQ(boost::filesystem::file_size(root / "keep"), 4u);
        EXPECT_FALSE(boost::filesystem::exists(root / "moved"));
        EXPECT_FALSE(boost::filesystem::exists(root / "written"));
    }
}

TEST(ScriptSandboxDeath, FilesStandardInputAndNativeCodeAreOutOfReach) {
    // In most rows the core script is empty and the main script fails. The last row turns this
    // round, to show that core scripts are under the same rules and that the message then names
    // core/main.lua. The row with package.cpath raises the two values as its error text, so "nil
    // nil" means that neither the native search path nor a third searcher exists.
    const struct {
        const char* core;  // core/main.lua
        const char* main;  // res/main.lua
        const char* fatal;
    } rows[] = {
        {"", "io.stdout:write('x')", "$root/res/main.lua:1: attempt to index field 'stdout' (a nil value)"},
        {"", "io.stderr:write('x')", "$root/res/main.lua:1: attempt to index field 'stderr' (a nil value)"},
        {"", "io.stdin:read()", "$root/res/main.lua:1: attempt to index field 'stdin' (a nil value)"},
        {"", "dofile()", "$root/res/main.lua:1: bad argument #1 to 'dofile' (string expected, got no value)"},
        {"", "loadfile()",
         "$root/res/main.lua:1: bad argument #1 to 'loadfile' (string expected, got no value)"},
        {"", "error(tostring(package.cpath) .. ' ' .. tostring(package.searchers[3]))",
         "$root/res/main.lua:1: nil nil"},
        {"", "math.random(0)", "$root/res/main.lua:1: bad argument #1 to 'random' (interval is empty)"},
        {"", "math.random(3, 2)", "$root/res/main.lua:1: bad argument #2 to 'random' (interval is empty)"},
        {"", "math.random(1, 2, 3)", "$root/res/main.lua:1: wrong number of arguments"},
        {"os.execute('true')", "",
         "$root/core/main.lua:1: os.execute is not available to the game's scripts"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.main);
        ScriptRoot root;
        root.write("core/main.lua", row.core);
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                root.boot(row.main);
            },
            ::testing::ExitedWithCode(1), zbtest::fatalLine(root.withRoot(row.fatal)));
    }
}

// A native module beside the scripts is never opened: require looks for Lua text only.
TEST(ScriptSandboxDeath, RequireLoadsNoNativeModule) {
    // When require finds nothing, Lua's message lists the places its searchers tried. The file
    // evil.so does exist here, so its name missing from that list shows that no searcher looked
    // for it, which a plain "not found" would leave open.
    ScriptRoot root;
    root.write("evil.so", "not a shared object, but the C searcher would try to open it");
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            root.boot("require('evil')");
        },
        ::testing::ExitedWithCode(1),
        ::testing::AllOf(
            ::testing::ContainsRegex("FATAL - [^\n]*\\): [^\n]*/res/main.lua:1: module 'evil' not found:\n"),
            ::testing::Not(::testing::HasSubstr("evil.so"))));
}

// What scripts keep works as Lua's own does; print and io.write go to standard output.
TEST(ScriptSandbox, KeptLibrariesWork) {
    ScriptRoot root;
    zbtest::LogCapture log;
    std::ostringstream out;
    // Script output reaches std::cout in this process, so its buffer is swapped for the string
    // stream. It must be put back before out is destroyed, or std::cout would go on writing into a
    // dead buffer.
    std::streambuf* previous = std::cout.rdbuf(out.rdbuf());
    auto specs = root.boot(R"(
        kept = type(os.clock()) == "number" and os.time{year = 2026, month = 12, day = 24, hour = 12} > 0
               and os.date("!%Y", 0) == "1970" and os.difftime(5, 2) == 3
               and debug.traceback("here"):find("stack traceback", 1, true) ~= nil
               and debug.getinfo(1, "l").currentline == 5
               and bit32.band(6, 3) == 2 and math.floor(2.5) == 2 and string.rep("ab", 2) == "abab"
               and table.concat({1, 2}, ",") == "1,2" and coroutine.wrap(function() return 4 end)() == 4
        print("one", 2, nil, setmetatable({}, {__tostring = function() return "three" end}))
        io.write("four", 5, "\n"))");
    std::cout.rdbuf(previous);
    lua_State* L = specs->getLuaState();
    // A global that was never set reads as nil, which lua_toboolean takes as false, so a script
    // that stopped before the assignment fails the test too.
    lua_getglobal(L, "kept");
    EXPECT_TRUE(lua_toboolean(L, -1));
    // print puts tabs between its arguments, ends the line and honours __tostring; io.write adds
    // nothing between or after its arguments.
    EXPECT_EQ(out.str(), "one\t2\tnil\tthree\nfour5\n");
}

// The world and the moonbugs' flights come from the C library's one unseeded sequence; scripts
// that draw random numbers or seed them leave it where it was.
TEST(ScriptSandbox, RandomNumbersAreTheScriptsOwn) {
    // Takes the first number that seed 7 gives, then seeds again to put the sequence back at its
    // start. If booting and running the script leave the sequence alone, the next std::rand()
    // gives that same number.
    std::srand(7);
    const int engineNext = std::rand();
    std::srand(7);
    ScriptRoot root;
    zbtest::LogCapture log;
    // Seeding twice with 11 must repeat the same 50 draws. The test for 3, 4 and 5 each being seen
    // catches a range that leaves out one of its ends, and "% 1 == 0" catches fractions. The last
    // loop covers the forms with no argument, from 0 up to but not including 1, and with one, from
    // 1 to 6.
    auto specs = root.boot(R"(
        local function draws() local t = {} for i = 1, 50 do t[i] = math.random(3, 5) end return t end
        math.randomseed(11) local first = draws()
        math.randomseed(11) local again = draws()
        random_ok = true
        local seen = {}
        for i = 1, 50 do
          random_ok = random_ok and first[i] == again[i] and first[i] % 1 == 0 and first[i] >= 3 and first[i] <= 5
          seen[first[i]] = true
        end
        random_ok = random_ok and seen[3] and seen[4] and seen[5]
        for i = 1, 100 do
          local r, n = math.random(), math.random(6)
          random_ok = random_ok and r >= 0 and r < 1 and n >= 1 and n <= 6 and n % 1 == 0
        end)");
    lua_State* L = specs->getLuaState();
    lua_getglobal(L, "random_ok");
    EXPECT_TRUE(lua_toboolean(L, -1));
    EXPECT_EQ(std::rand(), engineNext);
}

// Script output and log lines share standard output; a log line never continues a script's line.
TEST(ScriptSandboxDeath, ALogLineAfterScriptOutputStartsALineOfItsOwn) {
    // A partial line gets a newline before the log line and a finished one gets no second newline.
    // The last row writes in three pieces, which must stay together on one line.
    const struct {
        const char* script;
        const char* output;  // what stands before the FATAL line
    } rows[] = {
        {"io.write('a partial line from a script')", "a partial line from a script\n"},
        {"io.write('a whole line\\n')", "a whole line\n"},
        {"print('printed')", "printed\n"},
        {"io.write('in ', 2, ' pieces')", "in 2 pieces\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        ScriptRoot root;
        // A death test matches only the child's standard error, so standard output is pointed
        // there and the logger writes to std::cout, as the script does. The pattern leaves no room
        // between the output and "FATAL", so a blank line too many fails as surely as a missing
        // break.
        EXPECT_EXIT(
            {
                zb::log = new cpplog::OstreamLogger(std::cout);
                dup2(STDERR_FILENO, STDOUT_FILENO);
                root.boot(row.script + std::string(" error('boom')"));
            },
            ::testing::ExitedWithCode(1),
            ::testing::ContainsRegex(zbtest::literalRegex(row.output) + "FATAL - [^\n]*\\): " +
                                     zbtest::literalRegex(root.withRoot("$root/res/main.lua:1: boom")) +
                                     "\n"));
    }
}

}  // namespace
