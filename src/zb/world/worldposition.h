#pragma once
#include <ostream>

namespace zb {

// An absolute position: unsigned block column and row (rows grow upward) and float offsets
// inside the block, normally in [0, 1). Block arithmetic wraps modulo 2^32.
struct WorldPosition {
    unsigned x = 0;
    unsigned y = 0;
    float dx = 0.0f;
    float dy = 0.0f;
};

// Moves whole parts of out-of-range offsets into the block coordinates so both lie in [0, 1).
void normalisePosition(WorldPosition& p);

// "(xxxx+dx,yyyy+dy)": hexadecimal blocks of at least four digits, offsets to two digits.
std::ostream& operator<<(std::ostream& out, const WorldPosition& p);

}  // namespace zb
