#pragma once
// How well a picture's silhouette reads against a plain background colour, by WCAG's contrast
// figure for graphics: an edge pixel (opaque, with a transparent or missing 4-neighbour) reads when
// it, or an opaque pixel up to one pixel away from it in any of the eight directions, has a
// contrast of at least 3:1 against the background.
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

namespace art {

const double READING_CONTRAST = 3.0;

// WCAG relative luminance of an sRGB colour: 0 for black, 1 for white.
double luminance(sf::Color c);

// WCAG contrast ratio of two colours, from 1 (alike) to 21 (black on white); alpha is ignored.
double contrast(sf::Color a, sf::Color b);

// A pixel counts as opaque from half coverage up; the game's art is either fully opaque or masked.
bool isOpaque(sf::Color c);

struct EdgeCount {
    int edges = 0;
    int reading = 0;

    // reading / edges; 1 for a picture without edges, which has nothing that could vanish.
    double share() const;
    EdgeCount& operator+=(const EdgeCount& other);
};

// The edge pixels of the whole picture against the background colour.
EdgeCount countReadingEdges(const sf::Image& picture, sf::Color background);

}  // namespace art
