/*
 * Prints path segments and intersection results as one-line text, with the segment's type spelled
 * out as a word.
 */
#include "zb/physics/segment.h"

namespace zb {

namespace {

const char* typeName(std::int32_t type) {
    switch (type) {
        case Segment::OUT:
            return "out";
        case Segment::INOUT:
            return "inout";
        case Segment::PARTIAL:
            return "partial";
        // IN and any unlisted value print alike.
        default:
            return "in";
    }
}

}  // namespace

// The precision set here stays on the stream: later debugging output keeps the short form.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
    out << "Segment{x=" << s.x << ",y=" << s.y << ",";
    // In the default float format this means two significant digits, not two decimals: 0.0123
    // prints as 0.012.
    out.precision(2);
    out << "sdx=" << s.sdx << ",sdy=" << s.sdy << ","
        << "edx=" << s.edx << ",edy=" << s.edy << ","
        << "type=" << typeName(s.type) << ",se=" << static_cast<int>(s.se) << ",ee=" << static_cast<int>(s.ee)
        << "}";
    return out;
}

// Sets no precision itself, so the digits shown depend on whether a segment went to this stream
// before.
std::ostream& operator<<(std::ostream& out, const IntersectionResult& r) {
    return out << "IntersectionResult{sc=" << r.sc << ",ec=" << r.ec << ",edx=" << r.edx << ",edy=" << r.edy
               << "}";
}

}  // namespace zb
