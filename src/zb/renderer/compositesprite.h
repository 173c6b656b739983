#pragma once
// A humanoid figure made of seven parts, each with its own sprite map. The parts form a fixed tree
// rooted at the legs: every other part hangs on pivot `parentPivot` of its parent's current picture.
//
//   legs(0) --p0--> tors(3) --p0--> rarm(6) --p0--> itmr(5)
//                           --p1--> larm(1) --p0--> itml(2)
//                           --p2--> head(4)
#include <array>
#include <cstdint>
#include <vector>

#include "zb/renderer/spritemap.h"

namespace zb {

enum HumanoidPart : int {
    HP_LEGS = 0,
    HP_LARM = 1,
    HP_ITML = 2,
    HP_TORS = 3,
    HP_HEAD = 4,
    HP_ITMR = 5,
    HP_RARM = 6,
    HP_COUNT = 7
};

// Drawing orders, farthest part first: facing left the right arm is behind, facing right the left.
inline constexpr std::array<int, HP_COUNT> left_order{6, 5, 0, 3, 4, 2, 1};
inline constexpr std::array<int, HP_COUNT> right_order{1, 2, 0, 3, 4, 5, 6};

struct CompositeSprite {
    static constexpr std::uint32_t HumanoidType = 1;
    static constexpr int MAX_CHILDREN = 4;

    struct ChildSprite {
        SpriteMap modes;               // copy of the part's map; empty when absent
        bool present = true;           // false: an optional part that is absent
        std::int8_t parentPivot = -1;  // pivot on the parent's picture this part hangs on
        std::int16_t numChildren = 0;
        std::array<std::int16_t, MAX_CHILDREN> children{};  // part numbers; beyond numChildren unread
        std::int16_t index = 0;                             // own part number
    };

    std::uint32_t type = HumanoidType;
    std::vector<ChildSprite> children;  // indexed by part number
};

}  // namespace zb
