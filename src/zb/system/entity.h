#pragma once
#include <map>
#include <utility>
#include <vector>

#include "zb/system/attributevalue.h"
#include "zb/system/message.h"
#include "zb/system/systembase.h"

namespace zb {

// An entity: an id, its typed attributes by attribute id, and the systems it belongs to
// with its component in each, in the order it was attached. Templates are Entities too.
struct Entity {
    using SystemEntry = std::pair<ISystemBase*, unsigned>;

    unsigned id = 0;
    std::map<unsigned, AttributeValue> attributes;
    std::vector<SystemEntry> systems;

    // Typed access in place. An absent attribute is created as bool false, so reading it as
    // anything but bool throws boost::bad_get, as does any other type mismatch.
    template <typename T>
    T& attrib(unsigned attributeId) {
        return boost::get<T>(attributes[attributeId]);
    }

    // Hands the message to every system of the entity, in list order.
    void send(Message* message);
};

// The entity's component in `system` (the first, if it joined twice), or InvalidID if it is not
// in that system.
unsigned componentOf(const Entity& entity, const ISystemBase* system);

}  // namespace zb
