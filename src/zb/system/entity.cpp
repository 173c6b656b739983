/*
 * Delivers messages to an entity's systems and finds its component in one.
 */
#include "zb/system/entity.h"

#include "zb/system/ids.h"

namespace zb {

// A handler must not add to or remove from this entity's systems, as that would invalidate the
// loop.
void Entity::send(Message* message) {
    for (const SystemEntry& entry : systems) entry.first->onMessage(message, entry.second);
}

unsigned componentOf(const Entity& entity, const ISystemBase* system) {
    for (const Entity::SystemEntry& entry : entity.systems)
        if (entry.first == system) return entry.second;
    return InvalidID;
}

}  // namespace zb
