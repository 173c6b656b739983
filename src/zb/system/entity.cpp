#include "zb/system/entity.h"

namespace zb {

void Entity::send(Message* message) {
    for (const SystemEntry& entry : systems) entry.first->onMessage(message, entry.second);
}

}  // namespace zb
