/*
 * Checks how attributes, systems and entity templates get their ids and are found again. Each kind
 * has its own SplitRegistry with two halves: core entries count up from 0, user entries from
 * 32768, and get takes an id from either half. The fixture tests begin with the core entries
 * already registered and their ids recorded in sAttReg, sSysReg and sEntReg; the plain tests build
 * what they need. Ids follow from the order of registration, so the literal numbers here pin that
 * order.
 */
#include "zb/system/systemregistry.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include "zb/system/entreg.h"
#include "zb/system/sysreg.h"
#include "zbtest/corestartup.h"
#include "zbtest/testlog.h"

namespace {

using zb::AttributeValue;
using zb::SystemRegistry;
using zbtest::CoreStartUp;

// Selects the registry a row is looked up in. Ids are unique only within one kind: 0 is the
// attribute x, the system renderer and the template actor.
enum class Kind { Attribute, System, Template };

// Holds the id twice on purpose: recorded is what start-up stored, id is the literal it must
// equal.
struct IdRow {
    Kind kind;
    const char* name;
    unsigned recorded;  // the id kept in sAttReg, sSysReg or sEntReg
    unsigned id;
};

// Checks one row from both directions, name to id and id to entry, for a registry of whatever
// value type.
template <typename V>
void expectCoreEntry(const zb::SplitRegistry<V>& registry, const IdRow& row) {
    EXPECT_EQ(row.recorded, row.id);
    EXPECT_EQ(registry.core.find(row.name), row.id);
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the caller still goes
    // on to its next row.
    ASSERT_LT(row.id, registry.core.entries().size());
    EXPECT_EQ(registry.core.entries()[row.id].name, row.name);
    EXPECT_EQ(registry.core.entries()[row.id].id, row.id);
}

// An entry added or moved in the middle of the start-up order shifts the ids after it, and this
// table with them.
TEST_F(CoreStartUp, IdsFollowRegistrationOrder) {
    const zb::AttReg& a = att();
    const zb::SysReg& s = *zb::SysReg::sSysReg;
    const zb::EntReg& e = *zb::EntReg::sEntReg;
    const IdRow rows[] = {
        {Kind::Attribute, "x", a.x, 0},
        {Kind::Attribute, "y", a.y, 1},
        {Kind::Attribute, "dx", a.dx, 2},
        {Kind::Attribute, "dy", a.dy, 3},
        {Kind::Attribute, "vx", a.vx, 4},
        {Kind::Attribute, "vy", a.vy, 5},
        {Kind::Attribute, "gv", a.gv, 6},
        {Kind::Attribute, "on_ground", a.on_ground, 7},
        {Kind::Attribute, "health", a.health, 8},
        {Kind::Attribute, "width", a.width, 9},
        {Kind::Attribute, "height", a.height, 10},
        {Kind::Attribute, "cwidth", a.cwidth, 11},
        {Kind::Attribute, "cheight", a.cheight, 12},
        {Kind::Attribute, "screen_x", a.screen_x, 13},
        {Kind::Attribute, "screen_y", a.screen_y, 14},
        {Kind::Attribute, "colour_hue", a.colour_hue, 15},
        {Kind::Attribute, "sprite_id", a.sprite_id, 16},
        {Kind::Attribute, "composite_sprite_id", a.composite_sprite_id, 17},
        {Kind::Attribute, "debug_string", a.debug_string, 18},
        {Kind::System, "renderer", s.renderer, 0},
        {Kind::System, "physics", s.physics, 1},
        {Kind::System, "sprite", s.sprite, 2},
        {Kind::System, "composite_sprite", s.composite_sprite, 3},
        {Kind::Template, "actor", e.actor, 0},
        {Kind::Template, "item", e.item, 1},
        {Kind::Template, "debug_screen_sprite", e.debug_screen_sprite, 2},
        {Kind::Template, "debug_composite_screen_sprite", e.debug_composite_screen_sprite, 3},
    };
    const SystemRegistry& registry = *SystemRegistry::sRegistry;
    for (const IdRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.kind == Kind::Attribute) expectCoreEntry(registry.attributes, row);
        if (row.kind == Kind::System) expectCoreEntry(registry.systems, row);
        if (row.kind == Kind::Template) expectCoreEntry(registry.templates, row);
    }
    // The rows alone would not notice an extra entry at the end; the sizes do. They match the
    // rows: attributes 0 to 18, systems 0 to 3, templates 0 to 3.
    EXPECT_EQ(registry.attributes.core.size(), 19u);
    EXPECT_EQ(registry.systems.core.size(), 4u);
    EXPECT_EQ(registry.templates.core.size(), 4u);
    // An id that is not found becomes a null pointer, so the comparisons below fail cleanly and no
    // empty optional is read.
    auto systemAt = [&](unsigned id) { return registry.systems.get(id).value_or(nullptr); };
    EXPECT_EQ(systemAt(s.renderer), &renderer);
    EXPECT_EQ(systemAt(s.physics), &physics);
    EXPECT_EQ(systemAt(s.sprite), &sprite);
    EXPECT_EQ(systemAt(s.composite_sprite), &compositeSprite);
}

TEST_F(CoreStartUp, CoreAttributesKeepTheirDefaults) {
    // The type of each literal is part of the expectation: x holds an unsigned 0u, dx a float,
    // screen_x an int and on_ground a bool, though they all stand for zero.
    const struct {
        const char* name;
        AttributeValue value;
    } defaults[] = {
        {"x", 0u},
        {"y", 0u},
        {"dx", 0.0f},
        {"dy", 0.0f},
        {"vx", 0.0f},
        {"vy", 0.0f},
        {"gv", 0.0f},
        {"on_ground", false},
        {"health", 1.0f},
        {"width", 1},
        {"height", 1},
        {"cwidth", 1.0f},
        {"cheight", 1.0f},
        {"screen_x", 0},
        {"screen_y", 0},
        {"colour_hue", 0.0f},
        {"sprite_id", zb::InvalidID},
        {"composite_sprite_id", zb::InvalidID},
        {"debug_string", std::string()},
    };
    const auto& attributes = SystemRegistry::sRegistry->attributes;
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.name);
        // The index that find returns in the core half can be passed to get as it is, because core
        // ids start at 0.
        boost::optional<AttributeValue> stored = attributes.get(attributes.core.find(d.name));
        ASSERT_TRUE(stored);
        // which() tells the type held, so a default of the wrong type is reported apart from one
        // with the wrong value.
        EXPECT_EQ(stored->which(), d.value.which());
        EXPECT_TRUE(*stored == d.value);
    }
}

TEST_F(CoreStartUp, UserAttributesNumberFrom32768AndLeaveCoreAlone) {
    auto& attributes = SystemRegistry::sRegistry->attributes;
    EXPECT_EQ(zb::register_attribute<std::string>("tag", "elf"), 32768u);
    EXPECT_EQ(zb::register_attribute<bool>("caught", true), 32769u);
    EXPECT_EQ(zb::register_attribute_with_doc<float>("glow", 0.5f, "how bright"), 32770u);
    EXPECT_EQ(zb::register_attribute_with_doc<int>("score", -3, ""), 32771u);
    // This name is taken in the core half already. The user entry still gets the next user id, and
    // the checks at the end show that core vx keeps id 4 and its default 0.0f.
    EXPECT_EQ(zb::register_attribute<unsigned>("vx", 7u), 32772u);

    const struct {
        unsigned id;
        AttributeValue value;
    } stored[] = {{32768, std::string("elf")}, {32769, true}, {32770, 0.5f}, {32771, -3}, {32772, 7u}};
    for (const auto& s : stored) {
        SCOPED_TRACE(s.id);
        ASSERT_TRUE(attributes.get(s.id));
        EXPECT_EQ(attributes.get(s.id)->which(), s.value.which());
        EXPECT_TRUE(*attributes.get(s.id) == s.value);
    }
    // Entries are indexed within their half: id 32770 less 32768 is 2.
    EXPECT_EQ(attributes.user.entries()[2].name, "glow");
    EXPECT_EQ(attributes.core.find("vx"), 4u);
    EXPECT_EQ(att().vx, 4u);
    EXPECT_TRUE(*attributes.get(4) == AttributeValue(0.0f));
    EXPECT_EQ(attributes.core.size(), 19u);
}

TEST_F(CoreStartUp, DuplicateNameGetsNewIdAndOldIdStays) {
    auto& attributes = SystemRegistry::sRegistry->attributes;
    // The second "x" even has another type, a string. It takes the next free id after 18, and from
    // then on the name leads to the new entry while id 0 keeps its old name and value.
    EXPECT_EQ(attributes.addCore("x", std::string("again")), 19u);
    EXPECT_EQ(attributes.core.find("x"), 19u);
    EXPECT_TRUE(*attributes.get(0) == AttributeValue(0u));
    EXPECT_EQ(attributes.core.entries()[0].name, "x");

    unsigned first = zb::register_attribute<int>("lives", 3);
    unsigned second = zb::register_attribute<int>("lives", 5);
    EXPECT_EQ(second, first + 1);
    // On the user half find returns the index within the half and not the id. If the two entries
    // get 32768 and 32769, it returns 1.
    EXPECT_EQ(attributes.user.find("lives"), second - 32768);
    EXPECT_TRUE(*attributes.get(first) == AttributeValue(3));
    EXPECT_TRUE(*attributes.get(second) == AttributeValue(5));
}

TEST_F(CoreStartUp, GetOutsideEitherHalfYieldsNone) {
    const SystemRegistry& registry = *SystemRegistry::sRegistry;
    // The ids lie on both sides of each edge: 18 is the last core attribute, 19 the first unused
    // core id, 32767 the last id the core half could hold, and 32768 the first user id, still
    // empty here.
    const struct {
        unsigned id;
        bool found;
    } beforeUser[] = {{0, true},      {18, true},     {19, false},
                      {32767, false}, {32768, false}, {zb::InvalidID, false}};
    for (const auto& row : beforeUser) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(bool(registry.attributes.get(row.id)), row.found);
    }
    EXPECT_FALSE(registry.systems.get(4));
    EXPECT_FALSE(registry.templates.get(4));
    EXPECT_FALSE(registry.templates.get(32768));

    // One user entry makes 32768 valid and nothing else: its neighbour stays empty, and so does
    // 19, the next id of the core half.
    zb::register_attribute<float>("sparkle", 1.0f);
    EXPECT_TRUE(registry.attributes.get(32768));
    EXPECT_FALSE(registry.attributes.get(32769));
    EXPECT_FALSE(registry.attributes.get(19));
}

// The loop fills indices 0 to 32767, using one name throughout since duplicates are allowed. The
// next entry would get 32768, the first user id, so get could no longer tell the halves apart; the
// process has to end instead.
TEST(SplitRegistry, FullCoreHalfIsFatalRatherThanOverlappingUserIds) {
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zb::SplitRegistry<int> registry;
            for (unsigned i = 0; i < 32768; ++i) registry.addCore("filler", 0);
            registry.addCore("one too many", 1);
        },
        ::testing::ExitedWithCode(1),
        "Check failed: index < FIRST_USER_ID: no room for core entry \"one too many\"");
}

// This call registers physics before renderer, the reverse of the order the fixture's ids show.
// The same system can thus have different ids, so code must read them from sSysReg and not assume
// a number.
TEST(SystemRegistry, CoreSystemsV1RegisterPhysicsThenRenderer) {
    zb::createRegistries();
    zbtest::FakeSystem physics("physics system"), renderer("render system");
    zb::CoreSystem core{&physics, &renderer};
    zb::registerCoreSystemsV1(&core);
    const auto& systems = SystemRegistry::sRegistry->systems;
    EXPECT_EQ(zb::SysReg::sSysReg->physics, 0u);
    EXPECT_EQ(zb::SysReg::sSysReg->renderer, 1u);
    EXPECT_EQ(systems.get(0).value_or(nullptr), &physics);
    EXPECT_EQ(systems.get(1).value_or(nullptr), &renderer);
    EXPECT_EQ(systems.core.find("renderer"), 1u);
}

// The call must end the process with its message; returning would let a caller go on as if the
// registry had been loaded.
TEST(SystemRegistry, LoadingIntoLuaIsFatal) {
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zb::createRegistries();
            lua_State* state = luaL_newstate();
            SystemRegistry::sRegistry->loadCoreRegistryIntoLuaState(state);
        },
        ::testing::ExitedWithCode(1),
        "FATAL - systemregistry.cpp\\([0-9]+\\): loadCoreRegistryIntoLuaState not yet implemented");
}

}  // namespace
