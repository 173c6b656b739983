// The real executable in a copy of build/game with one thing broken: it either ends with exactly
// the expected FATAL line and status 1, or, where the loss is tolerated, starts normally and
// closes on a window manager's close request with status 0.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "loadercase.h"
#include "zbtest/copytree.h"
#include "zbtest/gameprocess.h"
#include "zbtest/luachunk.h"
#include "zbtest/privatedisplay.h"
#include "zbtest/temproot.h"
#include "zbtest/x11window.h"

namespace {

namespace fs = boost::filesystem;

// What is done to the copy: remove `file`, or put a folder in its place, or write `to` over it,
// or add `to` at its end, or replace `from` by `to` in it, or put its precompiled chunk in its place,
// or write over a picture one wider than the largest texture of any graphics card, or put a named
// pipe in its place (which an ordinary open waits on until a writer comes, here never).
struct Breakage {
    enum Kind { Remove, Folder, Write, Append, Replace, Precompile, Widen, Pipe } kind;
    const char* file;
    std::string from;
    std::string to;
};

struct BrokenCase {
    const char* what;
    Breakage breakage;
    // The whole text of the FATAL line after "file(line): "; empty for a normal start.
    std::string fatal;
    // A piece of text that must be in the log; may be empty.
    std::string alsoLogged;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.what; }

const char* const MOONBUG = "core/xmas/entities/xmas/moonbug.lua";
const char* const ZORBIN = "core/xmas/entities/xmas/zorbin.lua";

const char* const MAIN = "core/xmas/main.lua";

// A definition made in a coroutine that is collected before the sprites are built, its freed
// memory then filled with other strings.
const char* const COROUTINE_DEFINITION = R"(
local co = coroutine.create(function()
  sprite{ name = "moonbug_flying", sprite_sheet = "entities/xmas/moonbug.png", width = 12, height = 10,
          animated = true, loop = true, duration = 0.07, frames = { {x=0}, {x=12}, {x=24}, {x=12} } }
end)
assert(coroutine.resume(co)); co = nil; collectgarbage(); collectgarbage()
spray = {} for i = 1, 20000 do spray[i] = string.rep("A", 170) .. string.format("%08d", i) end
)";

const BrokenCase CASES[] = {
    {"no main.lua", {Breakage::Remove, MAIN, "", ""}, "Main script doesn't exist", ""},
    {"a syntax error in core/main.lua",
     {Breakage::Write, "core/main.lua", "", "local core = = {}\nreturn core\n"},
     "error loading module 'core.main' from file './core/main.lua':\n\t./core/main.lua:1: unexpected symbol "
     "near '='",
     ""},
    {"a missing sprite sheet",
     {Breakage::Remove, "core/xmas/entities/xmas/moonbug.png", "", ""},
     "Check failed: success: Error loading \"./core/xmas/entities/xmas/moonbug.png\"",
     ""},
    {"a sprite sheet that is not a PNG",
     {Breakage::Replace, MOONBUG, "\"entities/xmas/moonbug.png\"", "\"entities/xmas/moonbug.gif\""},
     "",
     "): Image \"./core/xmas/entities/xmas/moonbug.gif\" in unacceptable format"},
    {"a missing skybox while shaders work",
     {Breakage::Remove, "xmas_skybox.png", "", ""},
     "Check failed: loaded: Couldn't load skybox!",
     ""},
    {"a template without legs",
     {Breakage::Replace, ZORBIN, "legs = \"zorbin_legs\", ", ""},
     "Check failed: !true: sprite_template.components.legs doesn't exist but is required!",
     "): sprite_template \"zorbin_santa_template\" was defined at ./core/xmas/entities/xmas/zorbin.lua:106\n"
     "FATAL - "},
    {"no moonbug_flying",
     {Breakage::Replace, MOONBUG, "name = \"moonbug_flying\"", "name = \"moonbug_resting\""},
     "Check failed: moonbugSprite!=NULL: ",
     ""},
    {"no zorbin_santa_template",
     {Breakage::Replace, ZORBIN, "name = \"zorbin_santa_template\"", "name = \"zorbin_plain_template\""},
     "Check failed: cs!=NULL: ",
     ""},
    {"a missing font", {Breakage::Remove, "data/BAVARG_.TTF", "", ""}, "", ""},
    {"a folder in place of the sky shader", {Breakage::Folder, "sky_shader_frag.glsl", "", ""}, "", ""},
    {"a folder in place of the background shader", {Breakage::Folder, "bg_shader_frag.glsl", "", ""}, "", ""},
    {"a definition made in a collected coroutine",
     {Breakage::Append, MAIN, "", COROUTINE_DEFINITION},
     "",
     ""},
    {"a precompiled core/main.lua",
     {Breakage::Precompile, "core/main.lua", "", ""},
     "error loading module 'core.main' from file './core/main.lua':\n"
     "\tattempt to load a binary chunk (mode is 't')",
     ""},
    {"a precompiled script",
     {Breakage::Precompile, MOONBUG, "", ""},
     "./core/xmas/entities/xmas/moonbug.lua: attempt to load a binary chunk (mode is 't')",
     ""},
    {"a script stuck inside a library function",
     {Breakage::Append, MAIN, "", "\nstring.rep('a', 100000):find('.-.-.-.-b')\n"},
     "resource scripts still running after 5 seconds",
     ""},
    {"a zero byte in a sprite's name",
     {Breakage::Replace, MOONBUG, "name = \"moonbug_flying\"", "name = \"moonbug\\0flying\""},
     "Check failed: moonbugSprite!=NULL: ",
     ""},
    // Definition tables are read raw: their metatables never run, so neither an error nor a
    // yield can jump through the engine.
    {"a definition whose __index raises, called through pcall",
     {Breakage::Append, MAIN, "",
      "local ok = pcall(sprite, setmetatable({}, {__index = function(t, k) error('caught: ' .. k) end}))\n"
      "for i = 1, 50 do sprite{ name = 'filler' .. i } end\nerror('a later, unrelated error')\n"},
     "Check failed: o[\"name\"]: A specification at \"entities/xmas/scenery.lua\" doesn't have a name",
     "): sprite was defined at ./core/xmas/main.lua:7\nFATAL - "},
    {"a strict definition table",
     {Breakage::Append, MAIN, "",
      "sprite(setmetatable({ name = 'bad' }, {__index = function(t, k) error('index boom ' .. tostring(k)) "
      "end}))\n"},
     "Check failed: o[field]: sprite expected \"sprite_sheet\" field",
     "): sprite \"bad\" was defined at ./core/xmas/main.lua:7\nFATAL - "},
    {"an error object that is not a string",
     {Breakage::Append, MAIN, "", "error({})\n"},
     "./core/xmas/main.lua:7: (error object is a table value)",
     ""},
    // Closing the state runs the finalisers still pending; the close request still ends with 0.
    {"a finaliser that never returns",
     {Breakage::Append, MAIN, "", "KEEP = setmetatable({}, { __gc = function() while true do end end })\n"},
     "",
     "): Lua finalisers still running after 5 seconds at shutdown; ending without them\n"},
    {"a finaliser that defines sprites at shutdown",
     {Breakage::Append, MAIN, "",
      "KEEP = setmetatable({}, {__gc = function() for i = 1, 20000 do sprite{ name = 'late' .. i } end end})\n"},
     "",
     ""},
    // Each door out of the game, tried by the last line of the main script.
    {"os.execute",
     {Breakage::Append, MAIN, "", "os.execute('true')\n"},
     "./core/xmas/main.lua:7: os.execute is not available to the game's scripts",
     ""},
    {"io.popen",
     {Breakage::Append, MAIN, "", "io.popen('true')\n"},
     "./core/xmas/main.lua:7: io.popen is not available to the game's scripts",
     ""},
    {"os.exit",
     {Breakage::Append, MAIN, "", "os.exit(0)\n"},
     "./core/xmas/main.lua:7: os.exit is not available to the game's scripts",
     ""},
    {"os.remove",
     {Breakage::Append, MAIN, "", "os.remove('core/xmas/main.lua')\n"},
     "./core/xmas/main.lua:7: os.remove is not available to the game's scripts",
     ""},
    {"os.rename",
     {Breakage::Append, MAIN, "", "os.rename('core/xmas/main.lua', 'moved.lua')\n"},
     "./core/xmas/main.lua:7: os.rename is not available to the game's scripts",
     ""},
    {"os.tmpname",
     {Breakage::Append, MAIN, "", "os.tmpname()\n"},
     "./core/xmas/main.lua:7: os.tmpname is not available to the game's scripts",
     ""},
    {"io.open to write",
     {Breakage::Append, MAIN, "", "io.open('written.txt', 'w')\n"},
     "./core/xmas/main.lua:7: io.open is not available to the game's scripts",
     ""},
    {"a native module through package.loadlib",
     {Breakage::Append, MAIN, "", "package.loadlib('libc.so.6', 'abort')\n"},
     "./core/xmas/main.lua:7: package.loadlib is not available to the game's scripts",
     ""},
    {"a native module through require",
     {Breakage::Append, MAIN, "",
      "error(tostring(package.cpath) .. ' ' .. tostring(package.searchers[3]))\n"},
     "./core/xmas/main.lua:7: nil nil",
     ""},
    {"debug.sethook",
     {Breakage::Append, MAIN, "", "debug.sethook()\n"},
     "./core/xmas/main.lua:7: debug.sethook is not available to the game's scripts",
     ""},
    {"debug.getregistry",
     {Breakage::Append, MAIN, "", "debug.getregistry()\n"},
     "./core/xmas/main.lua:7: debug.getregistry is not available to the game's scripts",
     ""},
    {"debug.setupvalue",
     {Breakage::Append, MAIN, "", "debug.setupvalue(sprite, 1, nil)\n"},
     "./core/xmas/main.lua:7: debug.setupvalue is not available to the game's scripts",
     ""},
    {"debug.setmetatable",
     {Breakage::Append, MAIN, "", "debug.setmetatable(sprite, {})\n"},
     "./core/xmas/main.lua:7: debug.setmetatable is not available to the game's scripts",
     ""},
    {"a partial line before an error",
     {Breakage::Append, MAIN, "", "io.write('a partial line from a script') error('boom')\n"},
     "./core/xmas/main.lua:7: boom",
     "a partial line from a script\nFATAL - "},
    // Found at start-up, the graphics library's refusal is all: the sprites on it draw nothing.
    {"a pipe in place of a sprite sheet",
     {Breakage::Pipe, "core/xmas/entities/xmas/moonbug.png", "", ""},
     "Check failed: success: Error loading \"./core/xmas/entities/xmas/moonbug.png\"",
     ""},
    {"a pipe in place of a script",
     {Breakage::Pipe, MOONBUG, "", ""},
     "cannot open ./core/xmas/entities/xmas/moonbug.lua: not a regular file",
     ""},
    {"a pipe in place of core/main.lua",
     {Breakage::Pipe, "core/main.lua", "", ""},
     "error loading module 'core.main' from file './core/main.lua':\n\tcannot open ./core/main.lua: not a "
     "regular file",
     ""},
    {"a pipe in place of main.lua", {Breakage::Pipe, MAIN, "", ""}, "Main script doesn't exist", ""},
    {"a pipe in place of the skybox",
     {Breakage::Pipe, "xmas_skybox.png", "", ""},
     "Check failed: loaded: Couldn't load skybox!",
     ""},
    {"a pipe in place of the background picture",
     {Breakage::Pipe, "core/xmas/entities/xmas/bg.png", "", ""},
     "Check failed: loaded: Couldn't load bg layer!",
     ""},
    {"a pipe in place of the font", {Breakage::Pipe, "data/BAVARG_.TTF", "", ""}, "", ""},
    {"a pipe in place of the sky shader", {Breakage::Pipe, "sky_shader_frag.glsl", "", ""}, "", ""},
    {"a sprite sheet wider than any texture",
     {Breakage::Widen, "core/xmas/entities/xmas/moonbug.png", "", ""},
     "",
     "Failed to create texture, its internal size is too high (65537x1"},
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file.string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fails the test when the breakage would not change anything, so a renamed data file cannot turn
// a case into a plain start.
void breakCopy(const fs::path& game, const Breakage& b) {
    fs::path file = game / b.file;
    ASSERT_TRUE(fs::exists(file)) << file;
    if (b.kind == Breakage::Remove || b.kind == Breakage::Folder || b.kind == Breakage::Pipe) {
        fs::remove(file);
        if (b.kind == Breakage::Folder) fs::create_directory(file);
        if (b.kind == Breakage::Pipe) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << file;
        }
        return;
    }
    if (b.kind == Breakage::Widen) {
        sf::Image wide;
        wide.create(65537, 1, sf::Color::Green);
        ASSERT_TRUE(wide.saveToFile(file.string()));
        return;
    }
    std::string text = b.kind == Breakage::Write ? b.to : readFile(file);
    if (b.kind == Breakage::Append) text += b.to;
    if (b.kind == Breakage::Precompile) {
        text = zbtest::precompiled(text);
        ASSERT_FALSE(text.empty()) << file << " does not parse";
    }
    if (b.kind == Breakage::Replace) {
        auto at = text.find(b.from);
        ASSERT_NE(at, std::string::npos) << b.from << " not in " << file;
        text.replace(at, b.from.size(), b.to);
    }
    std::ofstream(file.string(), std::ios::binary | std::ios::trunc) << text;
}

// Everything from the first FATAL line to the end, without the "FATAL - file(line): " prefix and
// the final newline; empty when there is none.
std::string fatalText(const std::string& log, int& fatalLines) {
    fatalLines = 0;
    std::size_t at = log.find("FATAL - ");
    for (std::size_t p = at; p != std::string::npos; p = log.find("\nFATAL - ", p + 1)) ++fatalLines;
    if (at == std::string::npos) return "";
    std::size_t text = log.find("): ", at) + 3;
    std::size_t end = log.size() - (log.back() == '\n' ? 1 : 0);
    return log.substr(text, end - text);
}

class BrokenFolder : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFolder, EndsWithItsFatalLineOrStartsNormally) {
    const BrokenCase& c = GetParam();
    zbtest::TempRoot root;
    fs::path game = root / "game";
    zbtest::copyTree(ZB_GAME_DIR, game);
    breakCopy(game, c.breakage);
    if (HasFatalFailure()) return;

    zbtest::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    zbtest::X11Session x;
    ASSERT_TRUE(x.ok());
    zbtest::GameProcess process(game.string());
    if (c.fatal.empty()) {
        Window window = x.findWindow("Zorbin's Xmas", 60.0);
        ASSERT_NE(window, 0u) << process.log();
        // Start-up runs before the first frame reads the request, so status 0 means it got through.
        x.requestClose(window);
        EXPECT_EQ(process.wait(60.0), 0) << process.log();
        EXPECT_EQ(process.log().find("FATAL"), std::string::npos) << process.log();
    } else {
        EXPECT_EQ(process.wait(60.0), 1) << process.log();
        int fatalLines = 0;
        EXPECT_EQ(fatalText(process.log(), fatalLines), c.fatal) << process.log();
        EXPECT_EQ(fatalLines, 1) << process.log();
    }
    if (!c.alsoLogged.empty()) {
        EXPECT_NE(process.log().find(c.alsoLogged), std::string::npos) << process.log();
    }
    EXPECT_EQ(zbtest::gluedLogLine(process.log()), "") << process.log();
}

std::string caseName(const ::testing::TestParamInfo<BrokenCase>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenFolder, ::testing::ValuesIn(CASES), caseName);

}  // namespace
