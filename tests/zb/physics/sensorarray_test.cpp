// A record's sensor arrays behave as the vectors they stand in for: filled by assign, copied deep
// (the packed array copies its last record into a removed one's place and keeps the copy), moved
// and emptied without leaks, for each element type the record keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "zb/physics/physicsdata.h"

namespace {

bool operator==(zb::Vector2f a, zb::Vector2f b) { return a.x == b.x && a.y == b.y; }

template <typename T>
void expectAll(const zb::SensorArray<T>& array, std::size_t count, T value) {
    ASSERT_EQ(array.size(), count);
    EXPECT_EQ(array.empty(), count == 0);
    for (std::size_t i = 0; i < count; ++i) EXPECT_TRUE(array[i] == value) << "element " << i;
}

template <typename T>
void checkArray(T first, T second) {
    zb::SensorArray<T> empty;
    expectAll(empty, 0, first);
    EXPECT_EQ(empty.data(), nullptr);

    zb::SensorArray<T> a;
    a.assign(6, first);
    expectAll(a, 6, first);
    ASSERT_NE(a.data(), nullptr);
    EXPECT_EQ(a.data(), &a[0]);

    zb::SensorArray<T> copied(a);
    expectAll(copied, 6, first);
    copied[2] = second;
    expectAll(a, 6, first);
    EXPECT_TRUE(copied[2] == second);

    zb::SensorArray<T> assigned;
    assigned.assign(2, second);
    assigned = a;
    expectAll(assigned, 6, first);
    assigned[5] = second;
    expectAll(a, 6, first);
    EXPECT_EQ(assigned.size(), 6u);
    EXPECT_TRUE(assigned[5] == second);
    EXPECT_TRUE(assigned[4] == first);
    const zb::SensorArray<T>& self = assigned;
    assigned = self;
    EXPECT_TRUE(assigned[5] == second);

    a.assign(3, second);
    expectAll(a, 3, second);
    EXPECT_EQ(copied.size(), 6u);

    zb::SensorArray<T> moved(std::move(a));
    expectAll(moved, 3, second);
    expectAll(a, 0, first);
    copied = std::move(moved);
    expectAll(copied, 3, second);
    copied = {};
    expectAll(copied, 0, first);
    EXPECT_EQ(copied.data(), nullptr);
    copied = empty;
    expectAll(copied, 0, first);
}

TEST(SensorArray, BehavesAsAVectorForEachKindOfSensorState) {
    checkArray<std::uint8_t>(1, 0);
    checkArray<float>(2.0f, 0.25f);
    checkArray<zb::Vector2f>({1.0f, -2.0f}, {0.0f, 3.5f});
}

// The record as the packed array copies it: the copy's sensors are its own.
TEST(SensorArray, ACopiedRecordOwnsItsSensors) {
    zb::PhysicsData original;
    original.sensorHit.assign(8, 0);
    original.sensorCorrection.assign(8, zb::Vector2f{0.5f, 0.5f});
    zb::PhysicsData copy;
    copy = original;
    expectAll(copy.sensorCorrection, 8, zb::Vector2f{0.5f, 0.5f});
    copy.sensorHit[3] = 1;
    copy.sensorCorrection[3] = {-1.0f, 0.0f};
    expectAll(original.sensorHit, 8, std::uint8_t{0});
    expectAll(original.sensorCorrection, 8, zb::Vector2f{0.5f, 0.5f});
    EXPECT_EQ(copy.sensorHit[3], 1);
}

}  // namespace
