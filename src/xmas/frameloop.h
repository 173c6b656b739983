#pragma once
#include <functional>
#include <vector>

#include "zb/system/pass.h"
#include "zb/system/systembase.h"

namespace xmas {

// Simulated seconds of one frame at time multiplier 1, whatever the real frame time.
constexpr double FRAME_STEP = 1.0 / 60.0;

// The update passes of every frame, in order.
extern const zb::Pass passes[3];

// Says whether a system takes part in a pass; every system does when none is given.
using TakesPart = std::function<bool(zb::Pass, const zb::ISystemBase*)>;

// Runs every pass in order, and within each pass every system in the given order, with dt seconds.
void runUpdatePasses(const std::vector<zb::ISystemBase*>& systems, double dt,
                     const TakesPart& takesPart = {});

}  // namespace xmas
