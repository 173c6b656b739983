/*
 * Builds the core entity templates and registers them. Each builder starts from a blank template,
 * adds preset attributes under the ids in AttReg, then joins one system found through its id in
 * SysReg. Registration runs the builders in table order and stores each template's id in EntReg.
 */
#include "zb/system/coretemplates.h"

#include <initializer_list>
#include <utility>

#include "zb/logging/log.h"
#include "zb/system/attreg.h"
#include "zb/system/entreg.h"
#include "zb/system/sysreg.h"
#include "zb/system/systemregistry.h"

namespace zb {

namespace {

using Preset = std::pair<const unsigned, AttributeValue>;

// An attribute the template already has keeps its value.
void preset(Entity& tmpl, std::initializer_list<Preset> values) {
    // A map insert does nothing when the key is present. AttReg fields are all 0 until the core
    // attributes are registered, so a template built too early would keep only its first preset.
    for (const Preset& value : values) tmpl.attributes.insert(value);
}

// A template naming an unregistered system would fail on every entity made from it, so it fails here.
void joinSystem(Entity& tmpl, unsigned systemId, const char* systemName) {
    boost::optional<ISystemBase*> system = SystemRegistry::sRegistry->systems.get(systemId);
    // Two cases end here: an id the registry does not know, and an id registered with a null
    // system.
    CHECK(system && *system) << "no system \"" << systemName << "\" is registered under id " << systemId;
    tmpl.systems.emplace_back(*system, 0u);
}

}  // namespace

// The caller receives a raw pointer and has to keep or hand on the template.
Entity* createBlankTemplate() { return new Entity(); }

Entity* createActorTemplate() {
    const AttReg& a = *AttReg::sAttReg;
    Entity* tmpl = createBlankTemplate();
    // These values replace the registered defaults for actors, for instance health 100 instead of
    // 1. Each literal has the same type as the default in the attribute table, because typed reads
    // throw on any other alternative.
    preset(*tmpl, {{a.x, 0u},
                   {a.y, 0u},
                   {a.dx, 0.0f},
                   {a.dy, 0.0f},
                   {a.vx, 1.0f},
                   {a.vy, 1.0f},
                   {a.gv, 0.0f},
                   {a.on_ground, false},
                   {a.health, 100.0f},
                   {a.width, 1},
                   {a.height, 3},
                   {a.cwidth, 0.9f},
                   {a.cheight, 2.9f},
                   {a.colour_hue, 0.0f}});
    joinSystem(*tmpl, SysReg::sSysReg->physics, "physics");
    return tmpl;
}

Entity* createItemTemplate() {
    const AttReg& a = *AttReg::sAttReg;
    Entity* tmpl = createBlankTemplate();
    // Items preset no dx, dy, gv, health or collision box; an entity made from this template has
    // them only if the other template given to instantiateTemplates does, or the caller sets them.
    preset(*tmpl, {{a.x, 0u},
                   {a.y, 0u},
                   {a.vx, 1.0f},
                   {a.vy, 1.0f},
                   {a.on_ground, false},
                   {a.width, 1},
                   {a.height, 1},
                   {a.colour_hue, 0.0f}});
    joinSystem(*tmpl, SysReg::sSysReg->physics, "physics");
    return tmpl;
}

Entity* createDebugScreenSpriteTemplate() {
    const AttReg& a = *AttReg::sAttReg;
    Entity* tmpl = createBlankTemplate();
    // The sprite id starts at 0 here, not at the registered default InvalidID; the u suffix keeps
    // it unsigned, while the screen position is int.
    preset(*tmpl, {{a.screen_x, 0}, {a.screen_y, 0}, {a.sprite_id, 0u}});
    joinSystem(*tmpl, SysReg::sSysReg->sprite, "sprite");
    return tmpl;
}

Entity* createDebugCompositeScreenSpriteTemplate() {
    const AttReg& a = *AttReg::sAttReg;
    Entity* tmpl = createBlankTemplate();
    preset(*tmpl, {{a.screen_x, 0}, {a.screen_y, 0}, {a.composite_sprite_id, 0u}});
    joinSystem(*tmpl, SysReg::sSysReg->composite_sprite, "composite_sprite");
    return tmpl;
}

void registerCoreEntitiesV1() {
    struct CoreTemplate {
        const char* name;
        Entity* (*build)();
        std::uint16_t EntReg::*field;
    };
    // Registration order fixes the ids: actor 0, item 1, debug_screen_sprite 2,
    // debug_composite_screen_sprite 3.
    const CoreTemplate coreTemplates[] = {
        {"actor", createActorTemplate, &EntReg::actor},
        {"item", createItemTemplate, &EntReg::item},
        {"debug_screen_sprite", createDebugScreenSpriteTemplate, &EntReg::debug_screen_sprite},
        {"debug_composite_screen_sprite", createDebugCompositeScreenSpriteTemplate,
         &EntReg::debug_composite_screen_sprite},
    };
    for (const CoreTemplate& t : coreTemplates) {
        // The builder runs only now, so the attributes and systems it looks up must be registered
        // by this point. The registry is given the template's pointer, not a copy made here.
        unsigned id = SystemRegistry::sRegistry->templates.addCore(t.name, t.build());
        EntReg::sEntReg->*t.field = static_cast<std::uint16_t>(id);
    }
}

}  // namespace zb
