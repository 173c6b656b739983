#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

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

// One kind of sensor state a record owns, as an array of a fixed length: a single pointer, with
// the length kept in front of the elements, so that the packed array of records stays dense (the
// default collision keeps its sensors in scratch space and never reads these; set-up, cleanup,
// the plain collision and doAirCollision do). Copies are deep, as a vector's.
template <typename T>
class SensorArray {
    static_assert(std::is_trivially_copyable<T>::value && alignof(T) <= alignof(std::size_t),
                  "the elements follow the length and are copied as bytes");

public:
    SensorArray() = default;
    SensorArray(const SensorArray& other) : SensorArray(other.size()) {
        if (other.mBlock) std::memcpy(elements(), other.elements(), other.size() * sizeof(T));
    }
    SensorArray(SensorArray&& other) noexcept : mBlock(other.mBlock) { other.mBlock = nullptr; }
    SensorArray& operator=(const SensorArray& other) {
        if (this != &other) SensorArray(other).swap(*this);
        return *this;
    }
    SensorArray& operator=(SensorArray&& other) noexcept {
        SensorArray(std::move(other)).swap(*this);
        return *this;
    }
    ~SensorArray() { ::operator delete(mBlock); }

    std::size_t size() const { return mBlock ? *mBlock : 0; }
    bool empty() const { return size() == 0; }
    T* data() { return mBlock ? elements() : nullptr; }
    const T* data() const { return mBlock ? elements() : nullptr; }
    T& operator[](std::size_t i) { return elements()[i]; }
    const T& operator[](std::size_t i) const { return elements()[i]; }

    // `count` copies of `value`, as std::vector::assign.
    void assign(std::size_t count, const T& value) {
        SensorArray fresh(count);
        std::fill_n(fresh.elements(), count, value);
        fresh.swap(*this);
    }

private:
    explicit SensorArray(std::size_t count)
        : mBlock(static_cast<std::size_t*>(::operator new(sizeof(std::size_t) + count * sizeof(T)))) {
        *mBlock = count;
    }
    void swap(SensorArray& other) noexcept { std::swap(mBlock, other.mBlock); }
    T* elements() const { return reinterpret_cast<T*>(mBlock + 1); }

    std::size_t* mBlock = nullptr;  // the length, then the elements; null while empty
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
    SensorArray<std::uint8_t> sensorHit;
    SensorArray<float> sensorFraction;  // squared share of the path travelled before the hit
    SensorArray<Vector2f> sensorCorrection;
    SensorArray<Vector2f> sensorVelocity;
    SensorArray<std::uint8_t> footLanded;  // per side: that foot landed on a flat top
};

// The length of the record's sensor arrays, from its sizes.
inline std::size_t sensorCount(const PhysicsData& d) {
    return static_cast<std::size_t>(d.width + 1) * static_cast<std::size_t>(d.height + 1);
}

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
