#pragma once
// A world drawn as an ASCII picture, for physics tests. The picture's rows run top to bottom; its
// bottom-left character is the block (originX, originY). Everything outside the picture is air.
//   .  air            #  dirt               o  type 0 with subtype 1 (not air, collides as nothing)
//   /  ramp rising to the right (slope 1)   \  ramp rising to the left (slope 3)
//   r  ceiling slope, solid upper right (5) l  ceiling slope, solid upper left (7)
//   s  stair (type 2, subtype 0)            z  stair rising to the left (type 2, subtype 2)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zb/world/world.h"

namespace zbtest {

// Far from 0 in both axes, so moving left or down never wraps the coordinates.
constexpr unsigned ORIGIN_X = 0x80000010;
constexpr unsigned ORIGIN_Y = 0x48000010;

inline zb::Block blockFor(char c) {
    switch (c) {
        case '.':
            return zb::BL_AIR;
        case '#':
            return zb::BL_DIRT;
        case 'o':
            return zb::Block{0, 1};
        case '/':
            return zb::BL_DIRT_SLOPE;
        case '\\':
            return zb::Block{1, 3};
        case 'r':
            return zb::Block{1, 5};
        case 'l':
            return zb::Block{1, 7};
        case 's':
            return zb::BL_DIRT_STAIR;
        case 'z':
            return zb::Block{2, 2};
        default:
            ADD_FAILURE() << "no block for picture character '" << c << "'";
            return zb::BL_AIR;
    }
}

class AsciiWorld : public zb::World {
public:
    explicit AsciiWorld(std::vector<std::string> picture, unsigned originX = ORIGIN_X,
                        unsigned originY = ORIGIN_Y)
        : mPicture(std::move(picture)), mOriginX(originX), mOriginY(originY) {}

protected:
    void generate(zb::Chunk& chunk) override {
        unsigned rows = static_cast<unsigned>(mPicture.size());
        for (unsigned r = 0; r < rows; ++r) {
            unsigned y = mOriginY + (rows - 1 - r);
            for (unsigned c = 0; c < mPicture[r].size(); ++c) {
                unsigned x = mOriginX + c;
                if (x >> 8 == chunk.cx && y >> 8 == chunk.cy)
                    chunk.at(x & 255, y & 255) = blockFor(mPicture[r][c]);
            }
        }
    }

private:
    std::vector<std::string> mPicture;
    unsigned mOriginX, mOriginY;
};

}  // namespace zbtest
