#pragma once
// The colours the game's sprites are seen against: the blocks' tile colour, the sky at its top and
// at the horizon at four hours of the day as the sky shader draws it, and the background layer's
// most common colours. Reads the game's data from the working directory (run in build/game) and
// draws the sky, so it needs a display with shaders.
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <string>
#include <vector>

namespace art {

struct Backdrop {
    std::string name;
    sf::Color colour;
};

struct SkyHour {
    const char* name;
    double hour;
};

// Midnight, dawn, noon and dusk.
const std::vector<SkyHour>& skyHours();

// The most common opaque colours of a picture, most common first, at most `count` of them.
std::vector<sf::Color> mostCommonColours(const sf::Image& picture, std::size_t count);

// Tile, then the sky's top and horizon at each of the sky hours, then the background layer's three
// most common colours. Ends the program with a message when the sky cannot be drawn with its
// shader, as its colours would then be black instead of the player's.
std::vector<Backdrop> backdrops();

}  // namespace art
