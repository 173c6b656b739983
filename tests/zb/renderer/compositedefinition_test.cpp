/*
 * Loads small Lua scripts and checks how sprite maps and humanoid sprite templates are built from
 * them. A map turns four-character mode names into sprite ids, and a template copies one map into
 * each body part of a fixed tree, so sprites must be defined before maps and maps before
 * templates. Good scripts are checked through the sprite manager's lookups. Bad ones end the
 * process, so they run as death tests that compare the exit code and the fatal line.
 */
#include <gtest/gtest.h>

#include "definitions.h"
#include "zb/renderer/definitionloader.h"
#include "zbtest/logcapture.h"
#include "zbtest/testlog.h"

namespace {

using zb::CompositeSprite;
using zb::InvalidID;
using zb::modeKey;
using zbtest::ScriptRoot;

// Two sprites and one map per body part, so templates below can name any part.
const char* const PARTS_PRELUDE = R"(
    sprite{name="a", sprite_sheet="s.png", width=4, height=4, frame={}}
    sprite{name="b", sprite_sheet="s.png", width=4, height=4, frame={}}
    for _, part in ipairs{"legs", "larm", "itml", "tors", "head", "itmr", "rarm"} do
        sprite_map{name=part, modes={facr="a", facl="b"}}
    end
)";

// The prelude comes first because names are looked up while the script runs. It takes sprite ids 0
// and 1 and map ids 0 to 6, but no template ids, so the first template in a test gets id 0.
std::string withParts(const std::string& script) { return PARTS_PRELUDE + script; }

TEST(ModeKey, FirstCharacterInTheLowestByte) {
    // The bytes of "facr" are 66 61 63 72 in hexadecimal, and the first one lands lowest. Being
    // usable in a static assertion, the literal form also has to work at compile time.
    static_assert(modeKey("facr") == 0x72636166u);
    EXPECT_EQ(modeKey(std::string("facr")), 0x72636166u);
    EXPECT_EQ(modeKey(std::string("wlkl")), modeKey("wlkl"));
    // If 0xff were widened as a signed char, its sign bits would spill over the three higher
    // bytes.
    EXPECT_EQ(modeKey("\xff\x01\x02\x80"), 0x800201FFu) << "bytes are unsigned";
}

TEST(SpriteMapDefinitions, ModesMapKeysToSpriteIds) {
    ScriptRoot root;
    zbtest::LogCapture log;
    auto d = zbtest::loadDefinitions(root, R"(
        sprite{name="stand", sprite_sheet="s.png", width=4, height=4, frame={}}
        sprite{name="walk", sprite_sheet="s.png", width=4, height=4, frame={}}
        sprite_map{name="body", modes={facr="stand", wlkr="walk", facl="walk"}}
        sprite_map{name="empty", modes={}}
        sprite_map{name="body", modes={jmpr="stand"}})");
    // Sprite ids follow the order of definition: "stand" is 0 and "walk" is 1. Two modes may share
    // a sprite.
    zb::SpriteMap first{{modeKey("facr"), 0}, {modeKey("wlkr"), 1}, {modeKey("facl"), 1}};
    // The older "body" keeps its id and contents after a second map takes over the name.
    EXPECT_EQ(*d.sprites->getSpriteMap(0), first);
    // A table with no modes is valid; only a missing or wrongly typed one is fatal.
    EXPECT_TRUE(d.sprites->getSpriteMap(d.sprites->getSpriteMapId("empty"))->empty());
    EXPECT_EQ(d.sprites->getSpriteMapId("body"), 2u) << "the newer of two maps named alike";
    EXPECT_EQ(d.sprites->getSpriteMapId("nothing"), InvalidID);
    // Three maps were loaded, so id 3 is the first one past the end and yields null.
    EXPECT_EQ(d.sprites->getSpriteMap(3), nullptr);
    EXPECT_TRUE(log.hasLine("INFO", "Loading core sprite_map: empty"));
}

// `children` holds part numbers in the order the tree stores them. The legs (0) carry the torso
// (3), which carries rarm, larm and head (6, 1, 4), and each arm carries its item: 1 has 2, and 6
// has 5.
struct ExpectedPart {
    bool present;
    int parentPivot;
    std::vector<int> children;
};

// The fixed humanoid tree, by part number: legs, larm, itml, tors, head, itmr, rarm.
const ExpectedPart HUMANOID_TREE[zb::HP_COUNT] = {
    {true, 0, {3}}, {true, 1, {2}}, {true, 0, {}},  {true, 0, {6, 1, 4}},
    {true, 2, {}},  {true, 0, {}},  {true, 0, {5}},
};

// `itml` and `itmr` say whether the two optional parts should be present. Every other part is
// required.
void expectTree(const CompositeSprite& c, bool itml, bool itmr) {
    EXPECT_EQ(c.type, CompositeSprite::HumanoidType);
    // Fatal on mismatch, because the loop below indexes the children by part number.
    ASSERT_EQ(c.children.size(), 7u);
    for (int part = 0; part < zb::HP_COUNT; ++part) {
        SCOPED_TRACE(part);
        const auto& child = c.children[part];
        bool present = part == zb::HP_ITML ? itml : part == zb::HP_ITMR ? itmr : true;
        EXPECT_EQ(child.present, present);
        // A present part must have modes. This holds for these scripts because every map in the
        // prelude has two.
        EXPECT_EQ(child.modes.empty(), !present);
        EXPECT_EQ(child.index, part);
        EXPECT_EQ(child.parentPivot, HUMANOID_TREE[part].parentPivot);
        std::vector<int> children(child.children.begin(), child.children.begin() + child.numChildren);
        // The links do not depend on presence: larm still lists itml when that item is absent.
        // Code that follows them has to check `present` on the child.
        EXPECT_EQ(children, HUMANOID_TREE[part].children);
    }
}

TEST(SpriteTemplateDefinitions, AllPartsCopyTheirMapsIntoTheFixedTree) {
    ScriptRoot root;
    zbtest::LogCapture log;
    // "tail" is not a body part, and the extra entry is ignored without an error.
    auto d = zbtest::loadDefinitions(root, withParts(R"(
        sprite_template{name="guy", type=1, components={legs="legs", larm="larm", itml="itml", tors="tors",
                                                         head="head", itmr="itmr", rarm="rarm", tail="legs"}})"));
    unsigned id = d.sprites->getCompositeSpriteId("guy");
    // Stops the test before the pointer is dereferenced on the next line.
    ASSERT_NE(d.sprites->getCompositeSprite(id), nullptr);
    const CompositeSprite& guy = *d.sprites->getCompositeSprite(id);
    expectTree(guy, true, true);
    zb::SpriteMap modes{{modeKey("facr"), 0}, {modeKey("facl"), 1}};
    EXPECT_EQ(guy.children[zb::HP_HEAD].modes, modes);
    // The template just loaded is the last one, so the next id has nothing behind it.
    EXPECT_EQ(d.sprites->getCompositeSprite(id + 1), nullptr);
    EXPECT_TRUE(log.hasLine("INFO", "Loading core sprite_template: guy"));
}

TEST(SpriteTemplateDefinitions, OptionalItemsMayBeMissingOrUnknown) {
    ScriptRoot root;
    auto d = zbtest::loadDefinitions(root, withParts(R"(
        sprite_template{name="bare", type=1, components={legs="legs", larm="larm", tors="tors", head="head",
                                                          rarm="rarm"}}
        sprite_template{name="odd", type=1, components={legs="legs", larm="larm", tors="tors", head="head",
                                                         rarm="rarm", itmr="no such map", itml="a"}}
        sprite_template{name="bare", type=1.5, components={legs="legs", larm="larm", itml="itml", tors="tors",
                                                            head="head", rarm="rarm"}})"));
    {
        SCOPED_TRACE("without items");
        expectTree(*d.sprites->getCompositeSprite(0), false, false);
    }
    {
        SCOPED_TRACE("an unknown map, and a sprite where a map belongs");
        // Sprites and maps have separate name lookups, so the sprite "a" does not count as a map.
        // For an optional part, a name that is not found leaves the part absent and is not an
        // error.
        expectTree(*d.sprites->getCompositeSprite(d.sprites->getCompositeSpriteId("odd")), false, false);
    }
    {
        SCOPED_TRACE("the newer of two templates named alike, type read as an integer");
        // Ids run 0, 1, 2 in script order, and the name now leads to the last one. Its type of 1.5
        // is cut to 1 and so passes as humanoid.
        EXPECT_EQ(d.sprites->getCompositeSpriteId("bare"), 2u);
        expectTree(*d.sprites->getCompositeSprite(2), true, false);
    }
}

// `fatal` is the text of the one fatal line the script should end with, since loading stops at the
// first failure.
struct BadDefinition {
    const char* what;
    std::string script;
    const char* fatal;
};

// A template whose required parts all name their maps, except `key`, which is given `value`
// (written as Lua) or left out when `value` is empty.
std::string templateWith(const std::string& key, const std::string& value) {
    std::string components;
    // For `rarm` with the value `"nope"` the result lists legs, larm, tors and head under their
    // own names, followed by `rarm="nope"`. An optional key such as `itml` matches none of these,
    // so all five required parts stay in.
    for (const char* part : {"legs", "larm", "tors", "head", "rarm"})
        if (part != key) components += std::string(part) + "=\"" + part + "\", ";
    // With no value the list ends in a comma, which Lua accepts in a table.
    if (!value.empty()) components += key + "=" + value;
    return R"(sprite_template{name="t", type=1, components={)" + components + "}}";
}

// Types are checked strictly: Lua would turn a number into a string or back, but a mode value of 1
// and a type of "1" are both refused. A `false` component counts as missing. Two rows have two
// faults each and so fix the order in which parts are filled: head is reported before tors, and
// rarm before legs. Changing that order changes which message appears.
const BadDefinition BAD_DEFINITIONS[] = {
    {"map without modes", R"(sprite_map{name="m"})",
     "Check failed: o[field]: sprite_map expected \"modes\" field"},
    {"map whose modes are a string", R"(sprite_map{name="m", modes="facr"})",
     "Check failed: luabind::type(modes)==LUA_TTABLE: sprite_map.modes should be a table"},
    {"mode value that is a number", R"(sprite_map{name="m", modes={facr=1}})",
     "Check failed: luabind::type(key)==LUA_TSTRING and luabind::type(value)==LUA_TSTRING: sprite_map.modes "
     "(key,value) pair isn't of type (string,string)"},
    {"mode key that is a number", R"(sprite_map{name="m", modes={"a"}})",
     "Check failed: luabind::type(key)==LUA_TSTRING and luabind::type(value)==LUA_TSTRING: sprite_map.modes "
     "(key,value) pair isn't of type (string,string)"},
    {"three-character mode", R"(sprite_map{name="m", modes={fac="a"}})",
     "Check failed: skey.length() == 4: sprite_map.modes.key should be exactly four characters"},
    {"five-character mode", R"(sprite_map{name="m", modes={facrr="a"}})",
     "Check failed: skey.length() == 4: sprite_map.modes.key should be exactly four characters"},
    {"mode naming a sprite defined later",
     R"(sprite_map{name="m", modes={facr="late"}} sprite{name="late", sprite_sheet="s.png", width=1, height=1, frame={}})",
     "Check failed: spriteId!=InvalidID: sprite_map registered before sprite"},
    {"template without type", R"(sprite_template{name="t", components={}})",
     "Check failed: o[field]: sprite_template expected \"type\" field"},
    {"template type that is the string 1", R"(sprite_template{name="t", type="1", components={}})",
     "Check failed: luabind::type(o[\"type\"])==LUA_TNUMBER: sprite_template has invalid or no type"},
    {"template of type 2", R"(sprite_template{name="t", type=2, components={}})",
     "Check failed: type==CompositeSprite::HumanoidType: sprite_template has non humanoid type"},
    {"template without components", R"(sprite_template{name="t", type=1})",
     "Check failed: o[field]: sprite_template expected \"components\" field"},
    {"components that are a string", R"(sprite_template{name="t", type=1, components="legs"})",
     "Check failed: components and luabind::type(components)==LUA_TTABLE: sprite_template.components is not "
     "a table"},
    {"unknown rarm", templateWith("rarm", R"("nope")"),
     "Check failed: id!=InvalidID or !true: sprite_template.components.rarm is not in sprite_map registry"},
    {"a sprite named where the legs' map belongs", templateWith("legs", R"("a")"),
     "Check failed: id!=InvalidID or !true: sprite_template.components.legs is not in sprite_map registry"},
    {"missing head", templateWith("head", "false"),
     "Check failed: !true: sprite_template.components.head doesn't exist but is required!"},
    {"missing tors and head: head is filled first",
     R"(sprite_template{name="t", type=1, components={legs="legs", larm="larm", rarm="rarm"}})",
     "Check failed: !true: sprite_template.components.head doesn't exist but is required!"},
    {"missing legs and unknown rarm: rarm is filled first",
     R"(sprite_template{name="t", type=1, components={larm="larm", tors="tors", head="head", rarm="x"}})",
     "Check failed: id!=InvalidID or !true: sprite_template.components.rarm is not in sprite_map registry"},
    {"map name that is a number", templateWith("tors", "3"),
     "sprite_template \"t\" field \"components.tors\" should be a string, not a number"},
    {"optional map name that is a table", templateWith("itml", "{}"),
     "sprite_template \"t\" field \"components.itml\" should be a string, not a table"},
};

TEST(CompositeDefinitionsDeath, EachBadDefinitionEndsWithItsFatalLine) {
    for (const BadDefinition& row : BAD_DEFINITIONS) {
        SCOPED_TRACE(row.what);
        // Each row gets its own script directory, so no script is left over from the row before.
        ScriptRoot root;
        // The statement runs in a child process, so sending the log to stderr there does not
        // affect later tests. The child has to exit with code 1; being ended by a signal would not
        // match.
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                zbtest::loadDefinitions(root, withParts(row.script));
            },
            ::testing::ExitedWithCode(1),
            zbtest::originThenFatal((root.res() / "main.lua").string(), row.fatal));
    }
}

// Scripts cannot reach these: the Lua host stops a nameless table first.
TEST(DefinitionsDeath, BuildersCheckTheNameThemselves) {
    // The three builders share one signature, which lets a single loop call them through a
    // pointer. `kind` is the word each of them puts into its message.
    struct Row {
        const char* kind;
        void (*build)(zb::SpriteManager&, const boost::filesystem::path&, const luabind::object&);
    };
    const Row rows[] = {{"sprite", &zb::createCoreSprite},
                        {"sprite_map", &zb::createCoreSpriteMap},
                        {"sprite_template", &zb::createCoreSpriteTemplate}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        ScriptRoot root;
        // An empty script is loaded only to get a sprite manager and a Lua state. The table is
        // made in that state, so `d` has to outlive it, and it holds a width so that the missing
        // name is its only notable gap.
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                auto d = zbtest::loadDefinitions(root, "");
                luabind::object nameless = luabind::newtable(d.specs->getLuaState());
                nameless["width"] = 1;
                row.build(*d.sprites, "", nameless);
            },
            ::testing::ExitedWithCode(1),
            zbtest::fatalLine(std::string("Check failed: o[field]: ") + row.kind +
                              " expected \"name\" field"));
    }
}

TEST(DefinitionsDeath, SpriteManagerNeedsBothManagers) {
    zb::TextureManager* textures = nullptr;
    zb::LuaSpecManager* specs = nullptr;
    // Both pointers are null, yet the message names the spec manager, so that one is checked
    // first.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zb::SpriteManager(specs, textures);
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine("Check failed: mLuaSpecManager: WTF"));
    // A real spec manager gets past the first check, which lets the null texture manager reach the
    // second.
    zb::LuaSpecManager realSpecs("./?.lua");
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zb::SpriteManager(&realSpecs, textures);
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine("Check failed: mTextureManager: WTF"));
}

}  // namespace
