#pragma once
// The texts drawn over the world in window pixels: the story screen until it is dismissed, then
// the help text with the moonbug counter, and the closing message once the tree is lit.
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include "zb/renderer/whitetexel.h"

namespace xmas {

constexpr unsigned HUD_CHARACTER_SIZE = 16;
extern const char* const STORY_TEXT;
extern const char* const MAKER_ADDRESS;

std::string helpText(int moonbugsCaught);
std::string closingMessage();

// The texts as drawn in a target of the given size, in its pixels.
sf::Text storyText(const sf::Font& font, sf::Vector2f targetSize);
sf::Text helpText(const sf::Font& font, int moonbugsCaught);
sf::Text closingText(const sf::Font& font, sf::Vector2f targetSize);

// Centred green story text over a translucent black box of the text's size, its colour read
// through the white texel.
void drawStoryScreen(sf::RenderTarget& target, const sf::Font& font, zb::WhiteTexel& boxTexel);
// White help text and counter at the top left.
void drawHelp(sf::RenderTarget& target, const sf::Font& font, int moonbugsCaught);

// The same, its text object kept from frame to frame and laid out again only when the count or
// the font changes.
class HelpText {
public:
    void draw(sf::RenderTarget& target, const sf::Font& font, int moonbugsCaught);

private:
    sf::Text mText;
    const sf::Font* mFont = nullptr;
    int mCaught = -1;
};

// Green closing message, centred, its bottom 4 pixels above the lower edge.
void drawClosingMessage(sf::RenderTarget& target, const sf::Font& font);

}  // namespace xmas
