#pragma once
#include "zb/system/entity.h"
#include "zb/system/packedarraysystem.h"

namespace zb {

// Holds every live entity; it has no work of its own in any pass.
class EntitySystem final : public PackedArraySystem<Entity> {
public:
    void update(Pass, double) override {}
    std::string displayName() const override { return "entity system"; }
};

}  // namespace zb
