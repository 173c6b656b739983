// The reading measure on small pictures whose answer can be worked out by hand.
#include "edgereading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backdrops.h"

namespace {

// The same colour as the backdrop named "tile" in the sprite readings; here it is both a pixel
// colour and the background measured against.
const sf::Color TILE(179, 76, 78);
const sf::Color SUIT(214, 38, 50);
const sf::Color INK(0, 0, 0);
const sf::Color NONE(0, 0, 0, 0);

// A picture from rows of characters: '.' transparent, 't' tile colour, 'k' black, 's' suit red,
// 'x' black but transparent.
sf::Image picture(const std::vector<std::string>& rows) {
    sf::Image image;
    // The first row sets the width, so there must be at least one row and none may be longer than
    // it: setPixel does not check its bounds.
    image.create(static_cast<unsigned>(rows[0].size()), static_cast<unsigned>(rows.size()), NONE);
    for (unsigned y = 0; y < rows.size(); ++y)
        for (unsigned x = 0; x < rows[y].size(); ++x) {
            char c = rows[y][x];
            // Both '.' and 'x' fall through to NONE, black with alpha 0, so only the alpha keeps
            // such a pixel from lending black's contrast.
            image.setPixel(x, y, c == 't' ? TILE : c == 'k' ? INK : c == 's' ? SUIT : NONE);
        }
    return image;
}

TEST(Contrast, FollowsTheWcagFigures) {
    // (1 + 0.05) / (0 + 0.05) = 21, the widest ratio there is.
    EXPECT_NEAR(art::contrast(sf::Color::Black, sf::Color::White), 21.0, 1e-9);
    EXPECT_NEAR(art::contrast(TILE, TILE), 1.0, 1e-9);
    EXPECT_NEAR(art::contrast(SUIT, TILE), art::contrast(TILE, SUIT), 1e-12);
    // The suit red against the tile colour is all but the same.
    EXPECT_NEAR(art::contrast(SUIT, TILE), 1.03, 0.01);
    // Mid grey (119, 119, 119) is the lightest grey that reads 4.5:1 on white.
    EXPECT_NEAR(art::contrast(sf::Color(119, 119, 119), sf::Color::White), 4.48, 0.01);
    EXPECT_NEAR(art::luminance(sf::Color(255, 0, 0)), 0.2126, 1e-4);
}

TEST(ReadingEdges, CountsEdgePixelsAndTheOnesThatRead) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int edges, reading;
    } cases[] = {
        {"a black block: its middle is no edge", {"kkk", "kkk", "kkk"}, 8, 8},
        {"the background's own colour vanishes", {"t"}, 1, 0},
        {"a near neighbour lends its contrast", {"ttk"}, 3, 2},
        {"so does a diagonal one", {"t.", ".k"}, 2, 2},
        {"a ring round a dark middle reads wholly", {"ttt", "tkt", "ttt"}, 8, 8},
        {"a transparent pixel lends nothing", {"tx"}, 1, 0},
        {"the suit red on the tile", {"ss", "ss"}, 4, 0},
        {"nothing drawn has no edges", {"..", ".."}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In "ttk" all three pixels are edges; 'k' reads by itself and the middle 't' through it,
        // but the left 't' touches only its own colour, giving 2 of 3.
        art::EdgeCount count = art::countReadingEdges(picture(c.rows), TILE);
        EXPECT_EQ(count.edges, c.edges);
        EXPECT_EQ(count.reading, c.reading);
    }
}

TEST(ReadingEdges, SharesAddUpOverFrames) {
    art::EdgeCount total;
    total += art::countReadingEdges(picture({"ttk"}), TILE);
    total += art::countReadingEdges(picture({"t"}), TILE);
    EXPECT_EQ(total.edges, 4);
    EXPECT_EQ(total.reading, 2);
    // Counts are summed before dividing: (2 + 0) / (3 + 1) = 0.5, where averaging the two shares
    // would give 1/3.
    EXPECT_DOUBLE_EQ(total.share(), 0.5);
    EXPECT_DOUBLE_EQ(art::EdgeCount{}.share(), 1.0) << "nothing that could vanish";
}

TEST(MostCommonColours, RanksOpaqueColoursByCount) {
    // Three black, two tile and one suit pixel; the six transparent ones would rank first if they
    // counted.
    sf::Image image = picture({"kkkx", "ttxx", "s..."});
    std::vector<sf::Color> colours = art::mostCommonColours(image, 2);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], INK);
    EXPECT_EQ(colours[1], TILE);
    EXPECT_EQ(art::mostCommonColours(image, 5).size(), 3u) << "only the colours there are";
}

}  // namespace
