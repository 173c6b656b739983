#pragma once
#include <cstdint>
#include <ostream>

namespace zb {

// Edges of a cell as bits; 0 is no edge (the path starts or ends inside, or a diagonal face).
constexpr std::uint8_t EDGE_NORTH = 1;  // top, local y = 1
constexpr std::uint8_t EDGE_EAST = 2;   // right, local x = 1
constexpr std::uint8_t EDGE_SOUTH = 4;  // bottom, local y = 0
constexpr std::uint8_t EDGE_WEST = 8;   // left, local x = 0

// The piece of a traced path inside one cell. Cells are numbered relative to the path's start
// cell; points are local to the cell, in [0, 1].
struct Segment {
    enum Type { IN = 0, OUT = 1, INOUT = 2, PARTIAL = 3 };

    std::int32_t x = 0;
    std::int32_t y = 0;
    double sdx = 0.0;  // where the path begins in this cell
    double sdy = 0.0;
    double edx = 0.0;  // where it ends in this cell
    double edy = 0.0;
    double dxdy = 0.0;  // x per unit y, signed by the x direction; +infinity for a horizontal path
    double dydx = 0.0;  // y per unit x, signed by the y direction; +infinity for a vertical path
    double rayX = 0.0;  // extent of the whole path
    double rayY = 0.0;
    std::int32_t type = PARTIAL;
    std::uint8_t se = 0;  // entry edge, for IN and INOUT
    std::uint8_t ee = 0;  // exit edge, for OUT and INOUT
};

// The outcome of testing one segment against one block.
struct IntersectionResult {
    bool sc = false;   // the segment starts inside solid matter
    bool ec = false;   // it starts free and ends inside a triangle's solid half
    double edx = 0.0;  // with ec: the offset that moves the end back onto the face, rayX * t
    double edy = 0.0;
    double t = 0.0;  // with ec: that offset as a (negative) multiple of the path
};

// Debugging output on one line.
std::ostream& operator<<(std::ostream& out, const Segment& s);
std::ostream& operator<<(std::ostream& out, const IntersectionResult& r);

}  // namespace zb
