#pragma once
// A window's pixels as a player sees them, with the few measures the end-to-end tests judge by.
#include <functional>
#include <string>
#include <vector>

namespace zbtest {

struct Rgb {
    unsigned char r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A rectangle of pixels: left and top inclusive, right and bottom exclusive.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

using PixelTest = std::function<bool(Rgb)>;

// Row-major pixels from the top left corner; empty when the capture failed.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    bool empty() const { return pixels.empty(); }
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    PixelBox whole() const { return {0, 0, width, height}; }
    // The part of `box` inside the picture.
    PixelBox clip(PixelBox box) const;
    int count(PixelBox box, const PixelTest& test) const;
    // The smallest box holding every pixel of `box` that passes; empty when none does.
    PixelBox bounds(PixelBox box, const PixelTest& test) const;
    // Writes the picture as a binary PPM file, to look at after a failure.
    bool savePpm(const std::string& path) const;
};

// A test for one exact colour.
PixelTest exactly(Rgb colour);

}  // namespace zbtest
