/*
 * Measures how much of a picture's outline stands out from one background colour. Each colour is
 * reduced to a luminance, two luminances give a contrast ratio, and countReadingEdges applies that
 * ratio around every outline pixel. Counts from several pictures can be added together before
 * taking the share.
 */
#include "edgereading.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

double linear(sf::Uint8 channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double luminance(sf::Color c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

double contrast(sf::Color a, sf::Color b) {
    double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps black from dividing by zero; white on black gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isOpaque(sf::Color c) { return c.a >= 128; }

double EdgeCount::share() const { return edges == 0 ? 1.0 : static_cast<double>(reading) / edges; }

EdgeCount& EdgeCount::operator+=(const EdgeCount& other) {
    edges += other.edges;
    reading += other.reading;
    return *this;
}

EdgeCount countReadingEdges(const sf::Image& picture, sf::Color background) {
    const int w = static_cast<int>(picture.getSize().x), h = static_cast<int>(picture.getSize().y);
    auto opaque = [&](int x, int y) {
        // Outside counts as transparent, so opaque pixels on the picture's border are edges.
        return x >= 0 && y >= 0 && x < w && y < h &&
               isOpaque(picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    };
    EdgeCount count;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!opaque(x, y)) continue;
            if (opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1)) continue;
            ++count.edges;
            double best = 1.0;
            // The best of the pixel and its opaque neighbours, diagonals included, decides, so a
            // dark outline still reads when a lighter pixel touches it.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (opaque(x + dx, y + dy))
                        best = std::max(best, contrast(picture.getPixel(static_cast<unsigned>(x + dx),
                                                                        static_cast<unsigned>(y + dy)),
                                                       background));
            if (best >= READING_CONTRAST) ++count.reading;
        }
    return count;
}

}  // namespace art
