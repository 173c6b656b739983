#include "zb/system/instantiate.h"

#include "zb/logging/log.h"
#include "zb/system/systemregistry.h"

namespace zb {

namespace {

Entity* findTemplate(unsigned templateId) {
    return SystemRegistry::sRegistry->templates.get(templateId).value_or(nullptr);
}

// The packed array hands out a record with whatever its slot last held, so the attributes are
// assigned rather than merged and the system list starts empty.
void copyAttributes(Entity& entity, const Entity& first, const Entity& second) {
    entity.attributes = first.attributes;
    for (const auto& attribute : second.attributes) entity.attributes.insert(attribute);
}

void joinSystems(Entity& entity, const Entity& tmpl) {
    for (const Entity::SystemEntry& entry : tmpl.systems) {
        ISystemBase* system = entry.first;
        unsigned component = system->add();
        system->attach(component, entity.id);
        entity.systems.emplace_back(system, component);
    }
}

}  // namespace

unsigned instantiateTemplates(EntitySystem& entities, unsigned template1, unsigned template2) {
    const Entity* tmpl1 = findTemplate(template1);
    const Entity* tmpl2 = findTemplate(template2);
    CHECK(tmpl1 and tmpl2);
    unsigned id = entities.add();
    Entity& entity = *entities.lookup(id);
    copyAttributes(entity, *tmpl1, *tmpl2);
    entity.systems.clear();
    entity.systems.reserve(tmpl1->systems.size() + tmpl2->systems.size());
    joinSystems(entity, *tmpl1);
    joinSystems(entity, *tmpl2);
    return id;
}

}  // namespace zb
