// Where a failing definition was made: one ERROR line with the script file and line of the call,
// right before the definition's FATAL line, which stays as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include "definitions.h"
#include "zbtest/logcapture.h"
#include "zbtest/testlog.h"

namespace {

using zbtest::ScriptRoot;

// Raises on every absent key, as a modder's "strict table" helper does. Put in front of the first
// line, so line numbers stay.
const std::string STRICT = "STRICT = {__index = function(t, k) error('no field ' .. tostring(k)) end} ";

TEST(SpriteManagerDeath, AFailingDefinitionIsPrecededByWhereItWasMade) {
    struct Row {
        const char* what;
        const char* mainScript;
        const char* aScript;  // res/a.lua
        std::string error;    // "$res" stands for the resource root
        std::string fatal;
    };
    const Row rows[] = {
        {"sprite in the main script",
         "sprite{name=\"ok\", sprite_sheet=\"s.png\", width=4, height=4, frame={}}\n"
         "\n"
         "sprite{name=\"s\", sprite_sheet=\"s.png\", width=4, height=4}",
         "", "sprite \"s\" was defined at $res/main.lua:3",
         "Check failed: o[field]: sprite expected \"frame\" field"},
        {"sprite map in a loaded script", "load_resource('a.lua')", "\nsprite_map{name=\"m\"}",
         "sprite_map \"m\" was defined at $res/a.lua:2",
         "Check failed: o[field]: sprite_map expected \"modes\" field"},
        {"template", "sprite_template{name=\"t\", type=1}", "",
         "sprite_template \"t\" was defined at $res/main.lua:1",
         "Check failed: o[field]: sprite_template expected \"components\" field"},
        {"through pcall: the line of the pcall", "local t = {name=\"p\"}\npcall(sprite_map, t)", "",
         "sprite_map \"p\" was defined at $res/main.lua:2",
         "Check failed: o[field]: sprite_map expected \"modes\" field"},
        {"inside a coroutine", "coroutine.wrap(function()\n  sprite_map{name=\"c\"}\nend)()", "",
         "sprite_map \"c\" was defined at $res/main.lua:2",
         "Check failed: o[field]: sprite_map expected \"modes\" field"},
        // Tables are read raw: a "strict" metatable that raises on absent keys is never asked, and
        // what only a metatable provides is absent.
        {"a strict sprite", "sprite(setmetatable({name=\"bad\"}, STRICT))", "",
         "sprite \"bad\" was defined at $res/main.lua:1",
         "Check failed: o[field]: sprite expected \"sprite_sheet\" field"},
        {"a sprite whose fields come from __index",
         "sprite(setmetatable({name=\"s\"}, {__index={sprite_sheet=\"s.png\", width=4, height=4, frame={}}}))",
         "", "sprite \"s\" was defined at $res/main.lua:1",
         "Check failed: o[field]: sprite expected \"sprite_sheet\" field"},
        {"a strict frame list",
         "sprite{name=\"a\", sprite_sheet=\"s.png\", width=4, height=4, animated=true,\n"
         "  duration=1, frames=setmetatable({{x=0}, 5}, STRICT)}",
         "", "sprite \"a\" was defined at $res/main.lua:1",
         "Check failed: luabind::type(frame)==LUA_TTABLE: sprite.frames should be a list of lists"},
        {"a strip whose __index yields",
         "sprite{name=\"a\", sprite_sheet=\"s.png\", width=4, height=4, animated=true,\n"
         "  duration=1, pivots=1, framestrip=setmetatable({num=1}, {__index=coroutine.yield})}",
         "", "sprite \"a\" was defined at $res/main.lua:1",
         "Check failed: framestrip[pivotNames[p][0]] and framestrip[pivotNames[p][1]]: sprite.framestrip "
         "missing pivots \"p0x\" and/or \"p0y\""},
        {"a sprite map whose modes never return from __index",
         "sprite_map{name=\"m\", modes=setmetatable({facr=\"missing\"}, {__index=function() while true do end end})}",
         "", "sprite_map \"m\" was defined at $res/main.lua:1",
         "Check failed: spriteId!=InvalidID: sprite_map registered before sprite"},
        {"a strict template", "sprite_template(setmetatable({name=\"t\", type=1}, STRICT))", "",
         "sprite_template \"t\" was defined at $res/main.lua:1",
         "Check failed: o[field]: sprite_template expected \"components\" field"},
        {"strict template components",
         "sprite_template{name=\"t\", type=1, components=setmetatable({}, STRICT)}", "",
         "sprite_template \"t\" was defined at $res/main.lua:1",
         "Check failed: !true: sprite_template.components.rarm doesn't exist but is required!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptRoot root;
        root.script("a.lua", row.aScript);
        std::string error = row.error;
        error.replace(error.find("$res"), 4, root.res().string());
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                alarm(20);
                zbtest::loadDefinitions(root, STRICT + row.mainScript);
            },
            ::testing::ExitedWithCode(1), zbtest::errorThenFatal(error, row.fatal));
    }
}

// A definition made with no script line running (the sprite function itself as a coroutine's
// body) has no origin to name: its FATAL line comes alone.
TEST(SpriteManagerDeath, ADefinitionWithoutAnOriginFailsWithItsFatalLineAlone) {
    ScriptRoot root;
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zbtest::loadDefinitions(
                root,
                "coroutine.wrap(sprite){name=\"p\", sprite_sheet=\"s.png\", width=1, height=1, pivots=5, frame={}}");
        },
        ::testing::ExitedWithCode(1),
        ::testing::AllOf(zbtest::fatalLine("Sprite has more than 4 pivots"),
                         ::testing::Not(::testing::HasSubstr("ERROR"))));
}

}  // namespace
