#include "xmas/hud.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

namespace {

TEST(Hud, HelpTextCountsCatchesAgainstTheTenNeeded) {
    struct Case {
        int caught;
        const char* counterLine;
    } cases[] = {{0, "moonbugs: 0 caught (10 needed)\n"},
                 {3, "moonbugs: 3 caught (10 needed)\n"},
                 {12, "moonbugs: 12 caught (10 needed)\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caught);
        EXPECT_EQ(xmas::helpText(c.caught),
                  std::string("help: wasd/arrows: move\nleft-click: use net, right-click: add/remove blocks\n"
                              "t: teleport, z/Z: zoom\n") +
                      c.counterLine);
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
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (image.getPixel(x, y) != background) {
                left = std::min(left, int(x));
                right = std::max(right, int(x));
                top = std::min(top, int(y));
                bottom = std::max(bottom, int(y));
            }
    return {left, top, right - left + 1, bottom - top + 1};
}

class HudDrawing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.loadFromFile("data/BAVARG_.TTF")); }
    sf::Font font;
};

TEST_F(HudDrawing, StoryAndClosingTextsFollowTheTargetSize) {
    for (sf::Vector2u size : {sf::Vector2u(800, 600), sf::Vector2u(1000, 700)}) {
        SCOPED_TRACE(size.x);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(size.x, size.y));

        target.clear(sf::Color::Blue);
        xmas::drawStoryScreen(target, font);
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
    xmas::drawStoryScreen(target, font);
    target.display();
    sf::Image image = target.getTexture().copyToImage();
    sf::IntRect box = drawnArea(image, sf::Color::White);
    bool green = false, dimmed = false;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            sf::Color c = image.getPixel(x, y);
            green = green || (c.g > 200 && c.r < 60 && c.b < 60);
            dimmed = dimmed || (c.r == c.g && c.g == c.b && c.r > 40 && c.r < 70);
        }
    EXPECT_TRUE(green);
    EXPECT_TRUE(dimmed);  // white under alpha 200 black is about 55
}

// The kept text object follows the count, and shows what a text made afresh shows.
TEST_F(HudDrawing, KeptHelpTextMatchesAFreshOneAsTheCountChanges) {
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(400, 100));
    auto picture = [&target](const std::function<void()>& draw) {
        target.clear(sf::Color::Blue);
        draw();
        target.display();
        return target.getTexture().copyToImage();
    };
    xmas::HelpText kept;
    for (int caught : {0, 0, 3, 4, 4, 12}) {
        SCOPED_TRACE(caught);
        sf::Image fresh = picture([&] { xmas::drawHelp(target, font, caught); });
        sf::Image same = picture([&] { kept.draw(target, font, caught); });
        EXPECT_EQ(std::vector<sf::Uint8>(fresh.getPixelsPtr(), fresh.getPixelsPtr() + 400 * 100 * 4),
                  std::vector<sf::Uint8>(same.getPixelsPtr(), same.getPixelsPtr() + 400 * 100 * 4));
    }
}

}  // namespace
