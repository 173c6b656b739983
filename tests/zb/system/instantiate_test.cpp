/*
 * Checks the entity templates made at start-up and the creation of entities from two of them. A
 * test picks two template ids, calls instantiateTemplates and compares the new entity's attributes
 * and components with what the pair prescribes. The attributes are the union of both templates,
 * the first one winning where they clash, and the systems are joined in template order. Each
 * entity gets components of its own, and the templates must stay as they were.
 */
#include "zb/system/instantiate.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "zb/system/entreg.h"
#include "zbtest/corestartup.h"
#include "zbtest/testlog.h"

namespace {

using zb::AttributeValue;
using zb::Entity;
using zbtest::CoreStartUp;
using AttributeMap = std::map<unsigned, AttributeValue>;

// Reads the global at each call, so it can be used only once start-up has filled it.
const zb::EntReg& templateIds() { return *zb::EntReg::sEntReg; }

// Turns an id without a template into null.
Entity* templateAt(unsigned id) { return zb::SystemRegistry::sRegistry->templates.get(id).value_or(nullptr); }

// Same alternative and value for every attribute; a bare map comparison would hide a wrong type.
void expectAttributes(const AttributeMap& actual, const AttributeMap& expected) {
    // With equal sizes, finding each expected key also proves that there is no extra one.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [id, value] : expected) {
        SCOPED_TRACE(id);
        // at() throws on a missing key, so the check has to end here first.
        ASSERT_EQ(actual.count(id), 1u);
        // The stored type matters because attrib<T> throws on another one: x is preset as 0u and
        // screen_x as 0, equal numbers of different types.
        EXPECT_EQ(actual.at(id).which(), value.which());
        EXPECT_TRUE(actual.at(id) == value);
    }
}

class Templates : public CoreStartUp {
protected:
    // Spelled out here instead of being read from the template, so that a change to the template
    // shows. The type of each literal counts: x is unsigned, width is int and vx is float.
    AttributeMap actorPresets() const {
        const zb::AttReg& a = att();
        return {{a.x, 0u},     {a.y, 0u},        {a.dx, 0.0f},         {a.dy, 0.0f},        {a.vx, 1.0f},
                {a.vy, 1.0f},  {a.gv, 0.0f},     {a.on_ground, false}, {a.health, 100.0f},  {a.width, 1},
                {a.height, 3}, {a.cwidth, 0.9f}, {a.cheight, 2.9f},    {a.colour_hue, 0.0f}};
    }

    // The two templates have no attribute in common, so nothing is decided by their order except
    // that of the systems.
    unsigned actorWithCompositeSprite() {
        return zb::instantiateTemplates(entities, templateIds().actor,
                                        templateIds().debug_composite_screen_sprite);
    }

    // The entity's components, checking each is live and attached to it.
    std::vector<unsigned> expectSystems(unsigned entityId, const std::vector<zbtest::FakeSystem*>& systems) {
        const Entity& e = entity(entityId);
        std::vector<unsigned> components;
        // A wrong count is reported without ending the check. The loop stays within both lists, so
        // the pairs that do exist are still compared.
        EXPECT_EQ(e.systems.size(), systems.size());
        for (std::size_t i = 0; i < e.systems.size() && i < systems.size(); ++i) {
            SCOPED_TRACE(systems[i]->displayName());
            EXPECT_EQ(e.systems[i].first, systems[i]);
            unsigned component = e.systems[i].second;
            EXPECT_TRUE(systems[i]->has(component));
            // A dead component has been reported by the line above and must not be looked up.
            if (systems[i]->has(component)) {
                EXPECT_EQ(systems[i]->lookup(component)->entity, entityId);
            }
            components.push_back(component);
        }
        return components;
    }
};

TEST_F(Templates, CoreTemplatesHoldExactlyTheirPresetsAndSystems) {
    const zb::AttReg& a = att();
    const struct {
        const char* name;
        unsigned id;
        AttributeMap attributes;
        zb::ISystemBase* system;
    } cases[] = {
        {"actor", templateIds().actor, actorPresets(), &physics},
        {"item",
         templateIds().item,
         {{a.x, 0u},
          {a.y, 0u},
          {a.vx, 1.0f},
          {a.vy, 1.0f},
          {a.on_ground, false},
          {a.width, 1},
          {a.height, 1},
          {a.colour_hue, 0.0f}},
         &physics},
        {"debug_screen_sprite",
         templateIds().debug_screen_sprite,
         {{a.screen_x, 0}, {a.screen_y, 0}, {a.sprite_id, 0u}},
         &sprite},
        {"debug_composite_screen_sprite",
         templateIds().debug_composite_screen_sprite,
         {{a.screen_x, 0}, {a.screen_y, 0}, {a.composite_sprite_id, 0u}},
         &compositeSprite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity* tmpl = templateAt(c.id);
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(tmpl->id, 0u);
        expectAttributes(tmpl->attributes, c.attributes);
        ASSERT_EQ(tmpl->systems.size(), 1u);
        // A template names its systems with component 0; the live component is made when an entity
        // is created from it.
        EXPECT_EQ(tmpl->systems[0], Entity::SystemEntry(c.system, 0u));
    }
    const Entity* blank = zb::createBlankTemplate();
    EXPECT_EQ(blank->id, 0u);
    EXPECT_TRUE(blank->attributes.empty());
    EXPECT_TRUE(blank->systems.empty());
}

TEST_F(Templates, TypedAccessOnAnActor) {
    Entity& e = entity(actorWithCompositeSprite());
    EXPECT_EQ(e.attrib<float>(att().vx), 1.0f);
    e.attrib<float>(att().vx) = -2.5f;
    EXPECT_TRUE(e.attributes.at(att().vx) == AttributeValue(-2.5f));
    EXPECT_THROW(e.attrib<float>(att().x), boost::bad_get);
    EXPECT_EQ(e.attrib<unsigned>(att().x), 0u);

    // The attribute must be absent at first, or the insertion by attrib would not show. Access
    // then adds it as false, which suits bool, whereas asking for unsigned below throws.
    ASSERT_EQ(e.attributes.count(att().debug_string), 0u);
    EXPECT_FALSE(e.attrib<bool>(att().debug_string));
    EXPECT_TRUE(e.attributes.at(att().debug_string) == AttributeValue(false));
    ASSERT_EQ(e.attributes.count(att().sprite_id), 0u);
    EXPECT_THROW(e.attrib<unsigned>(att().sprite_id), boost::bad_get);
}

TEST_F(Templates, ActorWithCompositeSpriteHasTheUnionAndJoinsPhysicsThenCompositeSprite) {
    unsigned id = actorWithCompositeSprite();
    const zb::AttReg& a = att();
    AttributeMap expected = actorPresets();
    // insert skips keys that are already there, so the size below confirms that the two sets are
    // disjoint: 14 + 3 = 17.
    expected.insert({{a.screen_x, 0}, {a.screen_y, 0}, {a.composite_sprite_id, 0u}});
    ASSERT_EQ(expected.size(), 17u);
    expectAttributes(entity(id).attributes, expected);
    expectSystems(id, {&physics, &compositeSprite});
    // The composite sprite comes from the second template and is therefore entry 1. A system that
    // the entity has not joined gives InvalidID.
    EXPECT_EQ(zb::componentOf(entity(id), &compositeSprite), entity(id).systems[1].second);
    EXPECT_EQ(zb::componentOf(entity(id), &sprite), zb::InvalidID);
}

TEST_F(Templates, TheEarlierTemplateWins) {
    const zb::AttReg& a = att();
    Entity* giant = zb::createBlankTemplate();
    // height and vx clash with the actor's 3 and 1.0, while debug_string is new to it, so one
    // template tests both the clash and the union.
    giant->attributes = {{a.height, 7}, {a.vx, 9.0f}, {a.debug_string, std::string("giant")}};
    giant->systems = {{&sprite, 0u}};
    unsigned giantId = zb::SystemRegistry::sRegistry->templates.addUser("giant", giant);

    unsigned actorFirst = zb::instantiateTemplates(entities, templateIds().actor, giantId);
    EXPECT_EQ(entity(actorFirst).attrib<int>(a.height), 3);
    EXPECT_EQ(entity(actorFirst).attrib<float>(a.vx), 1.0f);
    EXPECT_EQ(entity(actorFirst).attrib<std::string>(a.debug_string), "giant");
    // The 14 actor presets and debug_string; height and vx are in both templates and count once.
    EXPECT_EQ(entity(actorFirst).attributes.size(), 15u);
    expectSystems(actorFirst, {&physics, &sprite});

    // Swapping the arguments swaps the winner and the order of the systems. cheight, which only
    // the actor has, is still filled in.
    unsigned giantFirst = zb::instantiateTemplates(entities, giantId, templateIds().actor);
    EXPECT_EQ(entity(giantFirst).attrib<int>(a.height), 7);
    EXPECT_EQ(entity(giantFirst).attrib<float>(a.vx), 9.0f);
    EXPECT_EQ(entity(giantFirst).attrib<float>(a.cheight), 2.9f);
    expectSystems(giantFirst, {&sprite, &physics});
}

TEST_F(Templates, TwoEntitiesFromTheSameTemplatesAreIndependent) {
    unsigned first =
        zb::instantiateTemplates(entities, templateIds().actor, templateIds().debug_screen_sprite);
    unsigned second =
        zb::instantiateTemplates(entities, templateIds().actor, templateIds().debug_screen_sprite);
    EXPECT_NE(first, second);
    std::vector<unsigned> firstComponents = expectSystems(first, {&physics, &sprite});
    std::vector<unsigned> secondComponents = expectSystems(second, {&physics, &sprite});
    // expectSystems may give fewer components than expected, so the sizes are asserted before
    // indexing.
    ASSERT_EQ(firstComponents.size(), 2u);
    ASSERT_EQ(secondComponents.size(), 2u);
    EXPECT_NE(firstComponents[0], secondComponents[0]);
    EXPECT_NE(firstComponents[1], secondComponents[1]);

    EXPECT_EQ(entity(first).attrib<unsigned>(att().sprite_id), 0u);
    // One entity is changed, then the other and the template are checked; attributes shared with
    // either would show.
    entity(first).attrib<unsigned>(att().sprite_id) = 42u;
    entity(first).attrib<float>(att().dx) = 0.75f;
    EXPECT_EQ(entity(second).attrib<unsigned>(att().sprite_id), 0u);
    EXPECT_EQ(entity(second).attrib<float>(att().dx), 0.0f);
    expectAttributes(templateAt(templateIds().actor)->attributes, actorPresets());
    // The component made for an entity must not be written back into the template.
    EXPECT_EQ(templateAt(templateIds().debug_screen_sprite)->systems[0].second, 0u);
}

// The entity system hands back a slot with whatever it last held; nothing of that may leak in.
TEST_F(Templates, AReusedEntityRecordStartsFromTheTemplatesOnly) {
    unsigned removed = actorWithCompositeSprite();
    actorWithCompositeSprite();
    unsigned last = actorWithCompositeSprite();
    // This entity is the last one, so removing the first moves its record and leaves the string
    // behind in the slot that the next entity gets.
    entity(last).attributes[att().debug_string] = std::string("stale");
    // The components are removed while the entity's record, which lists them, is still there.
    for (const Entity::SystemEntry& entry : entity(removed).systems) entry.first->remove(entry.second);
    entities.remove(removed);

    unsigned fresh =
        zb::instantiateTemplates(entities, templateIds().actor, templateIds().debug_screen_sprite);
    AttributeMap expected = actorPresets();
    expected.insert({{att().screen_x, 0}, {att().screen_y, 0}, {att().sprite_id, 0u}});
    // An exact comparison, so a left-over debug_string or composite_sprite_id would fail by size
    // alone.
    expectAttributes(entity(fresh).attributes, expected);
    expectSystems(fresh, {&physics, &sprite});
}

TEST_F(Templates, AMissingTemplateIsFatal) {
    const struct {
        unsigned first;
        // The missing template is the second, the first or both, so the check has to cover each
        // argument.
        unsigned second;
    } cases[] = {{0, 4}, {32768, 0}, {zb::InvalidID, zb::InvalidID}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                zb::instantiateTemplates(entities, c.first, c.second);
            },
            ::testing::ExitedWithCode(1),
            "FATAL - instantiate.cpp\\([0-9]+\\): Check failed: tmpl1 and tmpl2: \n");
    }
}

}  // namespace
