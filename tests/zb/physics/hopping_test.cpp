// Actors hopping at random in closed rooms, from half speed to twenty times the normal speed:
// after each frame no actor's collision box may reach into a block or out of its room. In a room
// exactly as high as the box's rows a head stop leaves the feet on the floor, and the next fall,
// clamped to one block a frame at high speed, starts from there: a float step too low there ends
// inside the floor, and a top a float step too high is inside the ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "physicsfixture.h"

namespace {

using zbtest::ORIGIN_X;
using zbtest::ORIGIN_Y;

// Closed rooms: every cell outside the picture is air, so leaving the room means overlapping a
// cell that is not one of the picture's air cells.
std::vector<std::string> closedBox(int freeRows) {
    std::vector<std::string> picture{"################"};
    for (int r = 0; r < freeRows; ++r) picture.push_back("#..............#");
    picture.push_back("################");
    return picture;
}

// Three rows high, with bays one row higher in the ceiling: heads meet flat ceilings, the bays'
// edges and their corners.
const std::vector<std::string> LOW_CORRIDOR = {
    "################################################", "#####..####...#########..######....#####..######",
    "#..............................................#", "#..............................................#",
    "#..............................................#", "################################################",
};

struct Room {
    const char* name;
    std::vector<std::string> picture;
};

// Hops as the player jumps (up to its jump speed 40) and as moonbugs take off and flit near the
// player (about twice their flight speed of 10 sideways). Both have the actor template's box.
struct Hopper {
    const char* name;
    float maxVx, maxVy;
};

const Hopper HOPPERS[] = {{"player", 12.0f, 40.0f}, {"moonbug", 30.0f, 30.0f}};

class HoppingTest : public zbtest::PhysicsTest {
protected:
    struct Actor {
        unsigned id;
        const Hopper* hopper;
    };

    zb::Entity& at(const Actor& a) { return *entities.lookup(a.id); }

    // Takes off whenever it stands, as the rules launch moonbugs: on_ground false and gv 0.
    // Returns 1 for a takeoff.
    int hop(const Actor& a, std::mt19937& rng) {
        zb::Entity& e = at(a);
        if (!e.attrib<bool>(att().on_ground)) return 0;
        std::uniform_real_distribution<float> vx(-a.hopper->maxVx, a.hopper->maxVx),
            vy(0.0f, a.hopper->maxVy);
        e.attrib<float>(att().vx) = vx(rng);
        e.attrib<float>(att().vy) = vy(rng);
        e.attrib<bool>(att().on_ground) = false;
        e.attrib<float>(att().gv) = 0.0f;
        return 1;
    }

    double feetY(const Actor& a) {
        zb::Entity& e = at(a);
        return double(e.attrib<unsigned>(att().y) - ORIGIN_Y) + e.attrib<float>(att().dy);
    }
    double top(const Actor& a) { return feetY(a) + at(a).attrib<float>(att().cheight); }

    // Empty when the collision box overlaps only air cells of the picture (touching a block's
    // face is not overlapping it); otherwise where it went wrong.
    std::string overlap(const Actor& a, const std::vector<std::string>& picture) {
        zb::Entity& e = at(a);
        double feetX = double(e.attrib<unsigned>(att().x) - ORIGIN_X) + e.attrib<float>(att().dx);
        double halfWidth = 0.5 * e.attrib<float>(att().cwidth);
        double left = feetX - halfWidth, right = feetX + halfWidth;
        double bottom = feetY(a), up = top(a);
        int rows = static_cast<int>(picture.size());
        for (int y = static_cast<int>(std::floor(bottom)); y < up; ++y) {
            for (int x = static_cast<int>(std::floor(left)); x < right; ++x) {
                bool inside = y >= 0 && y < rows && x >= 0 && x < static_cast<int>(picture[0].size());
                if (inside &&
                    picture[static_cast<std::size_t>(rows - 1 - y)][static_cast<std::size_t>(x)] == '.')
                    continue;
                std::ostringstream out;
                out.precision(9);
                out << a.hopper->name << " box [" << left << ", " << right << "] x [" << bottom << ", " << up
                    << "] (feet cell " << e.attrib<unsigned>(att().y) - ORIGIN_Y << " dy "
                    << e.attrib<float>(att().dy) << ") reaches cell (" << x << ", " << y << ")";
                return out.str();
            }
        }
        return "";
    }
};

TEST_F(HoppingTest, NoMoveEndsInsideABlockAtAnySpeed) {
    const Room rooms[] = {{"box with 3 free rows", closedBox(3)},
                          {"box with 4 free rows", closedBox(4)},
                          {"box with 6 free rows", closedBox(6)},
                          {"low corridor", LOW_CORRIDOR}};
    const double multipliers[] = {0.5, 1.0, 3.0, 10.0, 20.0};
    constexpr int FRAMES = 20000;
    unsigned seed = 0;
    for (const Room& room : rooms) {
        for (double multiplier : multipliers) {
            ++seed;
            SCOPED_TRACE(std::string(room.name) + " at x" + std::to_string(multiplier) + ", seed " +
                         std::to_string(seed));
            build(room.picture);
            std::vector<Actor> actors;
            for (const Hopper& h : HOPPERS)
                actors.push_back({spawnActor(3 + 5 * unsigned(actors.size()), 1, 0.5f, 0.0f, true), &h});
            std::mt19937 rng(seed);
            int takeoffs = 0;
            beforeMove = [&] {
                for (const Actor& a : actors) takeoffs += hop(a, rng);
            };
            std::string fault;
            int f = 0;
            for (; f < FRAMES && fault.empty(); ++f) {
                frame(multiplier * zbtest::DT);
                for (const Actor& a : actors)
                    if (fault.empty()) fault = overlap(a, room.picture);
            }
            EXPECT_EQ(fault, "") << "after frame " << f;
            // They kept landing and taking off again.
            EXPECT_GT(takeoffs, f / 100);
        }
    }
}

}  // namespace
