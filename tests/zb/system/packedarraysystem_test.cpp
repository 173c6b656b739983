/*
 * Drives a packed array of records through small concrete systems and checks its ids, its record
 * positions and the lifetime of its records. An id holds a slot number in its low 16 bits and a
 * generation above them. The slot's entry in indices gives the record's current position in
 * objects, so an id stays valid when its record moves. The tests read numObjects, objects and
 * indices directly to see that live records stay contiguous from position 0.
 */
#include "zb/system/packedarraysystem.h"

#include <gtest/gtest.h>

#include "zbtest/testlog.h"

namespace {

struct Record {
    unsigned id = 0;
    unsigned entity = 0;
    int payload = 0;
};

class Records final : public zb::PackedArraySystem<Record> {
public:
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "record system"; }
};

TEST(PackedArray, FirstIdsCountSlotsFromGenerationOne) {
    Records s;
    EXPECT_EQ(s.add(), 0x10000u);
    EXPECT_EQ(s.add(), 0x10001u);
    EXPECT_EQ(s.numObjects, 2u);
}

// Records a, b and c start at positions 0, 1 and 2. Removing a puts c's record at position 0, and
// c's id still finds it. A pointer from an earlier lookup may therefore name another record after
// a remove.
TEST(PackedArray, RemoveMovesTheLastRecordIntoTheHole) {
    Records s;
    unsigned a = s.add(), b = s.add(), c = s.add();
    s.lookup(a)->payload = 1;
    s.lookup(b)->payload = 2;
    s.lookup(c)->payload = 3;
    s.remove(a);
    EXPECT_FALSE(s.has(a));
    EXPECT_TRUE(s.has(b));
    EXPECT_TRUE(s.has(c));
    EXPECT_EQ(s.lookup(c), &s.objects[0]);
    EXPECT_EQ(s.lookup(c)->payload, 3);
    EXPECT_EQ(s.lookup(b)->payload, 2);
    EXPECT_EQ(s.numObjects, 2u);
    // 0xFFFF in a slot's index marks it as having no record.
    EXPECT_EQ(s.indices[a & 0xFFFF].index, 0xFFFF);
}

TEST(PackedArray, RemovingTheLastRecordMovesNothing) {
    Records s;
    unsigned a = s.add(), b = s.add();
    s.lookup(a)->payload = 7;
    s.remove(b);
    EXPECT_EQ(s.lookup(a), &s.objects[0]);
    EXPECT_EQ(s.lookup(a)->payload, 7);
    EXPECT_EQ(s.numObjects, 1u);
    EXPECT_FALSE(s.has(b));
}

TEST(PackedArray, FreedSlotsComeBackLastWithAnAdvancedGeneration) {
    Records s;
    unsigned first = s.add();
    s.remove(first);
    // The freed slot 0 waits behind every never-used slot.
    EXPECT_EQ(s.add(), 0x10001u);
    // Slot 1 stays live while each pass takes and frees one of slots 2 to 65535, which leaves slot
    // 0 at the front of the queue.
    for (unsigned slot = 2; slot < zb::PackedArraySystem<Record>::MAX_OBJECTS; ++slot) s.remove(s.add());
    unsigned reused = s.add();
    EXPECT_EQ(reused, 0x20000u);
    EXPECT_TRUE(s.has(reused));
    EXPECT_FALSE(s.has(first));
}

TEST(PackedArray, HasRejectsIdsNeverIssued) {
    Records s;
    EXPECT_FALSE(s.has(0x10000));
    EXPECT_FALSE(s.has(5));
    unsigned a = s.add();
    // The slot is live here, but generation 2 does not match its generation 1.
    EXPECT_FALSE(s.has(a + 0x10000));
}

// Each EXPECT_EXIT statement runs in a child process, so s stays usable here after a fatal check.
// The log must go to stderr because that is the stream matched against the pattern.
TEST(PackedArrayDeath, DeadIdsAndAFullArrayAreFatal) {
    Records s;
    unsigned a = s.add();
    s.remove(a);
    EXPECT_EXIT((zbtest::logToStderr(), s.remove(a)), ::testing::ExitedWithCode(1),
                "Check failed: isLive\\(id\\): record system: remove of dead id 0x10000\n");
    EXPECT_EXIT((zbtest::logToStderr(), s.lookup(0x10005)), ::testing::ExitedWithCode(1),
                "record system: lookup of dead id 0x10005\n");
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            for (;;) s.add();
        },
        ::testing::ExitedWithCode(1),
        "Check failed: .*: record system is full: no room for another record\n");
}

// Counts its constructions and destructions, so a test sees which records were ever built.
struct CountedRecord {
    static int built, destroyed;
    CountedRecord() { ++built; }
    // Copies leave built alone, so it counts default constructions only.
    CountedRecord(const CountedRecord&) = default;
    CountedRecord& operator=(const CountedRecord&) = default;
    ~CountedRecord() { ++destroyed; }
    unsigned id = 0;
    unsigned entity = 0;
};
int CountedRecord::built = 0;
int CountedRecord::destroyed = 0;

class CountedRecords final : public zb::PackedArraySystem<CountedRecord> {
public:
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "counted system"; }
};

// The capacity is there from the start, but a record is built only when add first reaches its
// position: a remove and the next add reuse built records, and the system destroys exactly what
// it built.
TEST(PackedArray, RecordsAreBuiltOnlyWhenFirstReached) {
    CountedRecord::built = CountedRecord::destroyed = 0;
    {
        CountedRecords s;
        EXPECT_EQ(CountedRecord::built, 0);
        unsigned a = s.add();
        s.add();
        s.add();
        EXPECT_EQ(CountedRecord::built, 3);
        // The record at position 2 moves to 0, and position 2 stays built for the next add.
        s.remove(a);
        unsigned d = s.add();
        EXPECT_EQ(CountedRecord::built, 3) << "position 2 was built before";
        EXPECT_EQ(s.lookup(d), &s.objects[2]);
        s.add();
        EXPECT_EQ(CountedRecord::built, 4);
        EXPECT_EQ(CountedRecord::destroyed, 0);
    }
    EXPECT_EQ(CountedRecord::destroyed, 4);
}

TEST(PackedArray, TheLastPositionIsNeverHandedOut) {
    Records s;
    unsigned last = 0;
    // Adds 65535 records, filling positions 0 to 65534. Position 65535 would equal the 0xFFFF mark
    // for an empty slot.
    for (unsigned i = 0; i + 1 < zb::PackedArraySystem<Record>::MAX_OBJECTS; ++i) last = s.add();
    EXPECT_EQ(s.numObjects, 65535u);
    EXPECT_TRUE(s.has(last));
    EXPECT_EQ(s.lookup(last), &s.objects[65534]);
}

}  // namespace
