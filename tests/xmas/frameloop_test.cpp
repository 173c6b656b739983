/*
 * Checks how xmas::runUpdatePasses orders its update calls and what step it hands on. Recorder
 * systems append each update they get to one vector shared by the whole test, so the interleaving
 * between systems can be seen, not just the calls of one. Each test then compares that vector with
 * a written-out list of calls.
 */
#include "xmas/frameloop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Call {
    std::string system;
    int pass;
    double dt;
    bool operator==(const Call& o) const { return system == o.system && pass == o.pass && dt == o.dt; }
};

struct Recorder final : zb::ISystemBase {
    Recorder(std::string systemName, std::vector<Call>& log) : name(std::move(systemName)), calls(log) {}
    unsigned add() override { return 0; }
    void remove(unsigned) override {}
    bool has(unsigned) override { return false; }
    void update(zb::Pass pass, double dt) override { calls.push_back({name, pass, dt}); }
    std::string displayName() const override { return name; }
    std::string name;
    std::vector<Call>& calls;
};

TEST(FrameLoop, PassesThenSystemsInOrderWithTheScaledStep) {
    // The factors are powers of two, so scaling the step is exact and the == on dt in Call holds.
    // A factor such as 1.1 could round differently in the product and the quotient.
    for (double multiplier : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(multiplier);
        std::vector<Call> calls;
        Recorder physics("physics", calls), sprites("sprites", calls);
        xmas::runUpdatePasses({&physics, &sprites}, multiplier * xmas::FRAME_STEP);
        double dt = multiplier / 60.0;
        std::vector<Call> expected{{"physics", 0, dt}, {"sprites", 0, dt}, {"physics", 1, dt},
                                   {"sprites", 1, dt}, {"physics", 2, dt}, {"sprites", 2, dt}};
        EXPECT_EQ(calls, expected);
    }
}

}  // namespace

namespace {

TEST(FrameLoop, ASystemCanSitOutSomePasses) {
    std::vector<Call> calls;
    Recorder controller("controller", calls), physics("physics", calls);
    // The filter is asked with both pass and system. The controller is let through in pass 2
    // alone, where it still comes before physics as in the list.
    xmas::runUpdatePasses({&controller, &physics}, 0.5, [&](zb::Pass pass, const zb::ISystemBase* system) {
        return system != &controller || pass == zb::PASS_SIMULATE;
    });
    std::vector<Call> expected{
        {"physics", 0, 0.5}, {"physics", 1, 0.5}, {"controller", 2, 0.5}, {"physics", 2, 0.5}};
    EXPECT_EQ(calls, expected);
}

}  // namespace
