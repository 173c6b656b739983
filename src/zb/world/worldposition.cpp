#include "zb/world/worldposition.h"

#include <cmath>
#include <cstdint>
#include <iomanip>

namespace zb {

namespace {

// Moves the whole part of one axis's offset into its block coordinate.
void normaliseAxis(unsigned& block, float& offset) {
    if (offset >= 0.0f && offset < 1.0f) return;
    float whole;
    float fraction = std::modf(offset, &whole);
    block = static_cast<unsigned>(static_cast<std::int64_t>(block) + static_cast<std::int64_t>(whole));
    offset = fraction;
    if (fraction < 0.0f) {
        offset = fraction + 1.0f;
        --block;
        // A fraction closer to 0 than float resolution near 1 rounds to 1: the point is the
        // boundary itself.
        if (offset >= 1.0f) {
            offset = 0.0f;
            ++block;
        }
    }
}

}  // namespace

void normalisePosition(WorldPosition& p) {
    normaliseAxis(p.x, p.dx);
    normaliseAxis(p.y, p.dy);
}

std::ostream& operator<<(std::ostream& out, const WorldPosition& p) {
    std::ios::fmtflags flags = out.flags();
    std::streamsize precision = out.precision();
    char fill = out.fill();
    // The caller's flags (fixed, showbase, showpos...) must not change the format.
    out.flags(std::ios::dec);
    out << std::hex << std::setfill('0');
    out.precision(2);
    out << "(";
    out.width(4);
    out << p.x << "+" << std::dec << p.dx << "," << std::hex;
    out.width(4);
    out << p.y << "+" << std::dec << p.dy << ")";
    out.flags(flags);
    out.precision(precision);
    out.fill(fill);
    return out;
}

}  // namespace zb
