/*
 * Runs the update passes with the pass as the outer loop, so every participating system finishes
 * one pass before the next begins.
 */
#include "xmas/frameloop.h"

namespace xmas {

const zb::Pass passes[3] = {zb::PASS_SNAPSHOT, zb::PASS_MIDDLE, zb::PASS_SIMULATE};

void runUpdatePasses(const std::vector<zb::ISystemBase*>& systems, double dt, const TakesPart& takesPart) {
    for (zb::Pass pass : passes)
        for (zb::ISystemBase* system : systems)
            if (!takesPart || takesPart(pass, system)) system->update(pass, dt);
}

}  // namespace xmas
