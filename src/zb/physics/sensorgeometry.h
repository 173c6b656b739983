#pragma once
#include <cstdint>

#include "zb/physics/segment.h"

namespace zb {

// How far the collision box reaches from a sensor point, so a triangle's face is tested against
// the box corner that would touch it first rather than against the point itself.
struct SensorGeometry {
    static constexpr int NORTH = 0;
    static constexpr int SOUTH = 1;
    static constexpr int EAST = 2;
    static constexpr int WEST = 3;

    std::uint8_t flags = 0;                       // EDGE_* bits: which extents count
    float extents[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // blocks, indexed by NORTH, SOUTH, EAST, WEST

    // The extent toward `edge` (an EDGE_* bit, index its slot) when its flag is set, else 0.
    float margin(std::uint8_t edge, int index) const { return (flags & edge) ? extents[index] : 0.0f; }
};

}  // namespace zb
