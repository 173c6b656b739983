// Where a failing definition was made: one ERROR line with the script file and line of the call,
// right before the definition's FATAL line, which stays as it was.
#include <gtest/gtest.h>

#include "definitions.h"
#include "zbtest/logcapture.h"
#include "zbtest/testlog.h"

namespace {

using zbtest::ScriptRoot;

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
                zbtest::loadDefinitions(root, row.mainScript);
            },
            ::testing::ExitedWithCode(1), zbtest::errorThenFatal(error, row.fatal));
    }
}

}  // namespace
