/*
 * Checks the on-screen texts in two ways: the plain strings are compared word for word, and the
 * drawing functions run against off-screen targets whose pixels are read back. A drawing check
 * clears the target to a known colour, draws, calls display and copies the texture to an image. It
 * then measures the area that changed, looks for certain colours or compares whole pictures byte
 * by byte. The drawing tests share a fixture that loads the font first.
 */
#include "xmas/hud.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines a player reads: three of help and the counter, which follows the catches past the ten
// needed.
TEST(Hud, HelpTextCountsCatchesAgainstTheTenNeeded) {
    const struct {
        int caught;
        const char* counter;
    } cases[] = {{0, "moonbugs: 0 caught (10 needed)"},
                 {3, "moonbugs: 3 caught (10 needed)"},
                 {12, "moonbugs: 12 caught (10 needed)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caught);
        std::istringstream text(xmas::helpText(c.caught));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        EXPECT_EQ(lines, (std::vector<std::string>{"help: wasd/arrows: move",
                                                   "left-click: use net, right-click: add/remove blocks",
                                                   "t: teleport, z/Z: zoom", c.counter}));
        // Splitting with getline gives the same four lines with or without a final newline, so the
        // ending is checked on its own.
        EXPECT_EQ(xmas::helpText(c.caught).back(), '\n');
    }
}

TEST(Hud, ClosingMessageEndsWithTheMakersAddressInBrackets) {
    std::string message = xmas::closingMessage();
    EXPECT_EQ(message.find("Yay, xmas is saved! You showed those moonbug jerks!\n"
                           "Stay tuned, zorbin will have more adventures in 2012! ["),
              0u);
    EXPECT_EQ(message.back(), ']');
    EXPECT_NE(message.find(xmas::MAKER_ADDRESS), std::string::npos);
}

}  // namespace

namespace {

// The smallest rectangle holding every pixel that differs from the background.
sf::IntRect drawnArea(const sf::Image& image, sf::Color background) {
    // The starting values lie beyond every pixel, so the first differing one replaces all four.
    // With no such pixel they stay, and the result has left INT_MAX and a negative width, which
    // fails the position checks below.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (image.getPixel(x, y) != background) {
                left = std::min(left, int(x));
                right = std::max(right, int(x));
                top = std::min(top, int(y));
                bottom = std::max(bottom, int(y));
            }
    // Both extremes are drawn pixels, hence the added one: columns 10 to 12 give a width of 3.
    return {left, top, right - left + 1, bottom - top + 1};
}

class HudDrawing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.loadFromFile("data/BAVARG_.TTF")); }
    sf::Font font;
    zb::WhiteTexel texel;
};

TEST_F(HudDrawing, StoryAndClosingTextsFollowTheTargetSize) {
    // Two sizes, because a position fixed for 800 x 600 would pass the first round and miss the
    // centre of the second by 100 columns.
    for (sf::Vector2u size : {sf::Vector2u(800, 600), sf::Vector2u(1000, 700)}) {
        SCOPED_TRACE(size.x);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(size.x, size.y));

        target.clear(sf::Color::Blue);
        xmas::drawStoryScreen(target, font, texel);
        target.display();
        sf::IntRect story = drawnArea(target.getTexture().copyToImage(), sf::Color::Blue);
        // The box is the text's own bounds, so the letters sit on it, none outside.
        EXPECT_NEAR(story.left + story.width / 2.0, size.x / 2.0, 1.5);
        EXPECT_NEAR(story.top + story.height / 2.0, size.y / 2.0, 1.5);

        target.clear(sf::Color::Blue);
        xmas::drawClosingMessage(target, font);
        target.display();
        sf::IntRect closing = drawnArea(target.getTexture().copyToImage(), sf::Color::Blue);
        EXPECT_NEAR(closing.left + closing.width / 2.0, size.x / 2.0, 2.0);
        // The sum is the first row below the text, so at height 600 it must be 596, give or take
        // one.
        EXPECT_NEAR(closing.top + closing.height, int(size.y) - 4, 1);
    }
}

// Every text the player can meet, in the game's own 800 x 600 window: nothing cut off at an edge.
TEST_F(HudDrawing, EveryTextFitsInTheWindow) {
    const sf::Vector2f window(800, 600);
    struct Case {
        const char* what;
        sf::Text text;
    } cases[] = {
        {"story", xmas::storyText(font, window)},
        {"help, none caught", xmas::helpText(font, 0)},
        {"help, ten caught", xmas::helpText(font, 10)},
        {"help, every moonbug caught", xmas::helpText(font, 30)},
        {"closing message", xmas::closingText(font, window)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sf::FloatRect drawn = c.text.getGlobalBounds();
        // Guards the checks below: a text without glyphs has empty bounds, which would fit any
        // window.
        EXPECT_GT(drawn.width, 100.0f) << "the font draws the text";
        EXPECT_GE(drawn.left, 0.0f);
        EXPECT_GE(drawn.top, 0.0f);
        EXPECT_LE(drawn.left + drawn.width, window.x);
        EXPECT_LE(drawn.top + drawn.height, window.y);
    }
}

TEST_F(HudDrawing, StoryBoxIsTranslucentBlackBehindGreenText) {
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(800, 600));
    target.clear(sf::Color::White);
    xmas::drawStoryScreen(target, font, texel);
    target.display();
    sf::Image image = target.getTexture().copyToImage();
    sf::IntRect box = drawnArea(image, sf::Color::White);
    bool green = false, dimmed = false;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            sf::Color c = image.getPixel(x, y);
            green = green || (c.g > 200 && c.r < 60 && c.b < 60);
            // Equal channels single out the bare box: a letter's smoothed edge mixes in green and
            // is no grey.
            dimmed = dimmed || (c.r == c.g && c.g == c.b && c.r > 40 && c.r < 70);
        }
    EXPECT_TRUE(green);
    EXPECT_TRUE(dimmed);  // white under alpha 200 black is about 55
}

// The kept text object follows the count and the font, and shows what a text made afresh shows.
// A font that failed to load draws the text otherwise, so a text kept from the font before shows.
TEST_F(HudDrawing, KeptHelpTextMatchesAFreshOneAsTheCountOrFontChanges) {
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(400, 100));
    auto picture = [&target](const std::function<void()>& draw) {
        target.clear(sf::Color::Blue);
        draw();
        target.display();
        sf::Image image = target.getTexture().copyToImage();
        // The bytes are copied out before the local image goes away. The count, 160000, rests on
        // the 400 x 100 target and four bytes a pixel, so it must change with the target's size.
        return std::vector<sf::Uint8>(image.getPixelsPtr(), image.getPixelsPtr() + 400 * 100 * 4);
    };
    const sf::Font empty;
    ASSERT_NE(picture([&] { xmas::drawHelp(target, empty, 3); }),
              picture([&] { xmas::drawHelp(target, font, 3); }))
        << "the two fonts draw the help alike";
    // Repeated pairs draw with nothing changed, the steps around the empty font change only the
    // font at a count of 3, and 3 to 4 changes only the count. The last step goes from one digit
    // to two, which lengthens the line.
    struct Step {
        const sf::Font* font;
        int caught;
    } steps[] = {{&font, 0}, {&font, 0}, {&font, 3}, {&empty, 3},
                 {&font, 3}, {&font, 4}, {&font, 4}, {&font, 12}};
    // Lives outside the loop so that each step meets whatever the step before left in it.
    xmas::HelpText kept;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.font == &empty ? "empty font, " : "") << s.caught << " caught");
        std::vector<sf::Uint8> fresh = picture([&] { xmas::drawHelp(target, *s.font, s.caught); });
        EXPECT_EQ(picture([&] { kept.draw(target, *s.font, s.caught); }), fresh);
    }
}

}  // namespace
