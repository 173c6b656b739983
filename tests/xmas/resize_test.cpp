// A player's resize of the real window: the story screen and the help text are still drawn in
// window pixels, centred on and placed in the new size.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Sleep.hpp>
#include <functional>
#include <string>
#include <vector>

#include "xmas/hud.h"
#include "zbtest/gamefixture.h"

namespace {

class Resized : public zbtest::GameFixture {
protected:
    // One frame as the game loop runs it, and the window's picture before it is displayed. (The
    // display is also where the window's drawing surface takes on a new size.)
    sf::Image stepAndCapture(std::vector<sf::Event> events = {}) {
        step(std::move(events));
        sf::Vector2u size = xmas::G->window->getSize();
        sf::Texture texture;
        texture.create(size.x, size.y);
        texture.update(*xmas::G->window);
        xmas::G->window->display();
        return texture.copyToImage();
    }
};

// The share of the pixels that `draw` makes exactly `colour` in an empty target of the picture's
// size that the picture shows in that colour too: 1 when the window drew the same text at the same
// place and size.
double sameText(const sf::Image& picture, const std::function<void(sf::RenderTarget&)>& draw,
                sf::Color colour) {
    sf::RenderTexture reference;
    if (!reference.create(picture.getSize().x, picture.getSize().y)) return 0.0;
    reference.clear(sf::Color::Transparent);
    draw(reference);
    reference.display();
    sf::Image expected = reference.getTexture().copyToImage();
    int inText = 0, matching = 0;
    for (unsigned y = 0; y < picture.getSize().y; ++y)
        for (unsigned x = 0; x < picture.getSize().x; ++x) {
            if (expected.getPixel(x, y) != colour) continue;
            ++inText;
            matching += picture.getPixel(x, y) == colour ? 1 : 0;
        }
    return inText ? static_cast<double>(matching) / inText : 0.0;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Resizes the window as a player does and returns the events up to the one that brought the new
// size; none when that event did not come within a generous bound.
std::vector<sf::Event> resizeWindow(sf::Vector2u size) {
    xmas::G->window->setSize(size);
    std::vector<sf::Event> events;
    sf::Clock clock;
    sf::Event event;
    while (clock.getElapsedTime() < sf::seconds(60)) {
        while (xmas::G->window->pollEvent(event)) {
            events.push_back(event);
            if (event.type == sf::Event::Resized && sf::Vector2u(event.size.width, event.size.height) == size)
                return events;
        }
        sf::sleep(sf::milliseconds(5));
    }
    return {};
}

TEST_F(Resized, WindowStillDrawsTheStoryAndHelpInItsOwnPixels) {
    const sf::Font& font = state().font;
    zb::WhiteTexel texel;
    auto story = [&font, &texel](sf::RenderTarget& t) { xmas::drawStoryScreen(t, font, texel); };
    auto help = [&font](sf::RenderTarget& t) { xmas::drawHelp(t, font, 0); };
    EXPECT_GT(sameText(stepAndCapture(), story, sf::Color::Green), 0.95) << "before the resize";

    std::vector<sf::Event> events = resizeWindow({1000, 700});
    ASSERT_FALSE(events.empty()) << "the window never said it was resized";
    ASSERT_EQ(xmas::G->window->getSize(), sf::Vector2u(1000, 700)) << "the test display is too small";
    stepAndCapture(events);
    EXPECT_GT(sameText(stepAndCapture(), story, sf::Color::Green), 0.95) << "story after the resize";
    startPlaying();
    EXPECT_GT(sameText(stepAndCapture(), help, sf::Color::White), 0.95) << "help after the resize";
}

struct SmallWindow {
    sf::Vector2u size;
    bool pointsAtABlock;
};

class TooSmall : public Resized, public ::testing::WithParamInterface<SmallWindow> {};

// A window narrower or lower than a block at zoom 1 has an empty world view: the pointer is then
// over no block, so a right click chooses nothing and paints nothing, and drawing reaches no
// block either (no chunk far away is generated). At 8 pixels the view has room for a block again.
TEST_P(TooSmall, ForABlockMeansNoMouseActions) {
    const SmallWindow& c = GetParam();
    startPlaying();
    std::vector<sf::Event> events = resizeWindow(c.size);
    ASSERT_FALSE(events.empty()) << "the window never said it was resized";
    ASSERT_EQ(xmas::G->window->getSize(), c.size);
    stepAndCapture(events);
    std::size_t chunksMade = countOf(logText.str(), "Generating chunk");
    for (sf::Vector2i at : {sf::Vector2i(0, 0), sf::Vector2i(3, 3), sf::Vector2i(400, 300)}) {
        mouse = at;
        heldButtons = {sf::Mouse::Left, sf::Mouse::Right};
        stepAndCapture({button(sf::Event::MouseButtonPressed, sf::Mouse::Right)});
        EXPECT_EQ(state().paintingBlocks, c.pointsAtABlock) << "pointer at " << at.x << "," << at.y;
        stepAndCapture();
        heldButtons.clear();
        stepAndCapture();
    }
    EXPECT_EQ(countOf(logText.str(), "Generating chunk"), chunksMade) << logText.str();
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooSmall,
                         ::testing::Values(SmallWindow{{1, 600}, false}, SmallWindow{{7, 600}, false},
                                           SmallWindow{{800, 1}, false}, SmallWindow{{800, 7}, false},
                                           SmallWindow{{1, 1}, false}, SmallWindow{{7, 7}, false},
                                           SmallWindow{{8, 8}, true}),
                         [](const ::testing::TestParamInfo<SmallWindow>& row) {
                             return std::to_string(row.param.size.x) + "x" + std::to_string(row.param.size.y);
                         });

}  // namespace
