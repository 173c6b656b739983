#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zb/physics/physicsattributes.h"
#include "zb/system/entity.h"
#include "zb/system/ids.h"
#include "zb/world/worldposition.h"

namespace zb {

// A velocity in blocks per second or an offset in blocks.
struct Vector2f {
    float x = 0.0f;
    float y = 0.0f;
};

// The physics system's record for one entity. The size fields are copied from the entity once,
// at the first pass 0 after attach, and never re-read. The sensor arrays are indexed by
// row * 2 + side (row 0 the feet to height the top, side LEFT 0 or RIGHT 1) and own their storage,
// so a record that is copied, moved or dropped by the packed array leaks nothing.
struct PhysicsData {
    unsigned id = 0;
    unsigned entity = InvalidID;
    bool initialised = false;
    int width = 0;        // drawn width, whole blocks
    int height = 0;       // whole block rows the collision box reaches
    float cwidth = 0.0f;  // collision box, blocks
    float cheight = 0.0f;
    float halfWidth = 0.0f;
    float halfCWidth = 0.0f;
    Entity* entityRecord = nullptr;  // looked up again at every pass 0
    PhysicsAttributes attributes;    // refilled at pass 0 whenever the entity's record moved
    WorldPosition position;          // working position during the frame
    WorldPosition startPosition;     // the position at this frame's pass 0
    float stepX = 0.0f;              // this frame's displacement, blocks
    float stepY = 0.0f;
    std::vector<std::uint8_t> sensorHit;
    std::vector<float> sensorFraction;  // squared share of the path travelled before the hit
    std::vector<Vector2f> sensorCorrection;
    std::vector<Vector2f> sensorVelocity;
    std::vector<std::uint8_t> footLanded;  // per side: that foot landed on a flat top
};

// Where one collision keeps its sensors' state: a record's own arrays (sensorsOf), or scratch
// space of the same layout that the system shares among its records. count is 2 * (height + 1).
struct SensorArrays {
    std::uint8_t* hit;
    float* fraction;
    Vector2f* correction;
    Vector2f* velocity;
    std::uint8_t* footLanded;
    std::size_t count;
};

inline SensorArrays sensorsOf(PhysicsData& d) {
    return {d.sensorHit.data(),      d.sensorFraction.data(), d.sensorCorrection.data(),
            d.sensorVelocity.data(), d.footLanded.data(),     d.sensorHit.size()};
}

}  // namespace zb
