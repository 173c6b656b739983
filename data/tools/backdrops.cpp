/*
 * Builds the list by measuring rather than from constants: the sky is drawn off screen once per
 * hour and its top and bottom rows are read back, then the layer picture's pixels are tallied.
 * mostCommonColours does the counting for both, taking a one-row strip from skyColourAt or the
 * whole layer picture. The shader check comes before any drawing, and a failed step ends the
 * program through fail, so callers get no partial list.
 */
#include "backdrops.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <tuple>

#include "edgereading.h"
#include "xmas/sky.h"
#include "xmas/window.h"
#include "zb/renderer/rendersystem.h"
#include "zb/world/camera.h"

namespace art {

namespace {

const char* const LAYER_PICTURE = "core/xmas/entities/xmas/bg.png";
const int SAMPLED_HALF_WIDTH = 16;  // columns each side of the window's middle that are sampled

using Key = std::tuple<sf::Uint8, sf::Uint8, sf::Uint8>;

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "backdrops: " << message << std::endl;
    std::exit(1);
}

// The commonest colour of a stretch of a row around the middle: a star drawn over one pixel of it
// does not change the answer.
sf::Color skyColourAt(const sf::Image& sky, unsigned row) {
    // The strip is 33 columns wide, so the picture must be at least that wide: for a width of 100
    // the middle is 50 and columns 34 to 66 are read.
    const int middle = static_cast<int>(sky.getSize().x / 2);
    sf::Image stretch;
    stretch.create(2 * SAMPLED_HALF_WIDTH + 1, 1);
    for (int dx = -SAMPLED_HALF_WIDTH; dx <= SAMPLED_HALF_WIDTH; ++dx)
        stretch.setPixel(static_cast<unsigned>(dx + SAMPLED_HALF_WIDTH), 0,
                         sky.getPixel(static_cast<unsigned>(middle + dx), row));
    return mostCommonColours(stretch, 1).front();
}

}  // namespace

const std::vector<SkyHour>& skyHours() {
    static const std::vector<SkyHour> hours = {
        {"midnight", 0.0}, {"dawn", 6.0}, {"noon", 12.0}, {"dusk", 18.0}};
    return hours;
}

std::vector<sf::Color> mostCommonColours(const sf::Image& picture, std::size_t count) {
    std::map<Key, int> tally;
    for (unsigned y = 0; y < picture.getSize().y; ++y)
        for (unsigned x = 0; x < picture.getSize().x; ++x) {
            sf::Color c = picture.getPixel(x, y);
            // Alpha is left out of the key, so pixels differing only in alpha count as one colour,
            // returned fully opaque.
            if (isOpaque(c)) ++tally[Key(c.r, c.g, c.b)];
        }
    std::vector<std::pair<int, Key>> ranked;
    // Counts are negated so that an ascending sort puts the largest first: 9 and 5 become -9 and
    // -5. Equal counts fall back to the lower red, then green, then blue, which keeps the order
    // repeatable.
    for (const auto& entry : tally) ranked.emplace_back(-entry.second, entry.first);
    std::sort(ranked.begin(), ranked.end());
    std::vector<sf::Color> colours;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i)
        colours.emplace_back(std::get<0>(ranked[i].second), std::get<1>(ranked[i].second),
                             std::get<2>(ranked[i].second));
    return colours;
}

std::vector<Backdrop> backdrops() {
    std::vector<Backdrop> list = {{"tile", zb::RenderSystem::TILE_COLOUR}};

    xmas::Sky sky(sf::Shader::isAvailable());
    if (!sky.usesShader()) fail("the sky shader does not run here, so the sky's colours cannot be read");
    zb::Camera camera(zb::WorldPosition{0x80000000u, 0x48000000u, 0.0f, 0.0f});
    sf::RenderTexture target;
    if (!target.create(xmas::WINDOW_WIDTH, xmas::WINDOW_HEIGHT)) fail("cannot draw the sky off screen");
    for (const SkyHour& h : skyHours()) {
        // Hours become seconds here, so dusk at 18.0 is passed as 64800.
        sky.setTimeOfDay(h.hour * 3600.0);
        sky.render(&target, &camera);
        // The texture holds the finished frame only after display(), so this must come before the
        // copy.
        target.display();
        sf::Image drawn = target.getTexture().copyToImage();
        // Below the horizon the sky repeats its horizon colour down to the window's bottom row.
        list.push_back({std::string(h.name) + " top", skyColourAt(drawn, 0)});
        list.push_back({std::string(h.name) + " horizon", skyColourAt(drawn, drawn.getSize().y - 1)});
    }

    sf::Image layer;
    if (!layer.loadFromFile(LAYER_PICTURE)) fail(std::string("cannot read ") + LAYER_PICTURE);
    int rank = 1;
    for (sf::Color c : mostCommonColours(layer, 3)) list.push_back({"hills " + std::to_string(rank++), c});
    return list;
}

}  // namespace art
