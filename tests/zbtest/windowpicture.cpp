/*
 * Measures and saves a captured picture. The counting and bounding measures first cut their box
 * down to the picture, because at() does not check its coordinates, and then put each pixel left
 * in it to the caller's test.
 */
#include "zbtest/windowpicture.h"

#include <algorithm>
#include <fstream>

namespace zbtest {

// In a picture 10 wide and 10 high, {-5, 0, 20, 8} becomes {0, 0, 10, 8}.
PixelBox Picture::clip(PixelBox box) const {
    return {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width),
            std::min(box.bottom, height)};
}

int Picture::count(PixelBox box, const PixelTest& test) const {
    box = clip(box);
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
}

PixelBox Picture::bounds(PixelBox box, const PixelTest& test) const {
    box = clip(box);
    // Starts inside out, so the first hit sets all four edges: a lone hit at (3, 4) gives {3, 4,
    // 4, 5}.
    PixelBox found{box.right, box.bottom, box.left, box.top};
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            if (!test(at(x, y))) continue;
            found.left = std::min(found.left, x);
            found.top = std::min(found.top, y);
            found.right = std::max(found.right, x + 1);
            found.bottom = std::max(found.bottom, y + 1);
        }
    return found.empty() ? PixelBox{} : found;
}

bool Picture::savePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (Rgb c : pixels)
        out.put(static_cast<char>(c.r)).put(static_cast<char>(c.g)).put(static_cast<char>(c.b));
    return static_cast<bool>(out);
}

PixelTest exactly(Rgb colour) {
    return [colour](Rgb pixel) { return pixel == colour; };
}

}  // namespace zbtest
