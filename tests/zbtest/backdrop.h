#pragma once
// A square of many red and green levels over one blue, for blending to read from: red rises
// `redStep` a column, green `greenStep` a row.
#include <SFML/Graphics/Image.hpp>

namespace zbtest {

inline sf::Image gradientBackdrop(unsigned size, unsigned redStep, unsigned greenStep) {
    sf::Image image;
    image.create(size, size);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            image.setPixel(
                x, y,
                sf::Color(static_cast<sf::Uint8>(redStep * x), static_cast<sf::Uint8>(greenStep * y), 77));
    return image;
}

}  // namespace zbtest
