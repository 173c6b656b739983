/*
 * Turns the game's messages into placed texts and draws them on the target. The story and closing
 * texts are measured and positioned from the target's size, while the help text sits at the top
 * left corner. Positions are in pixels, so the target's view must map one unit to one pixel.
 * HelpText holds its layout between frames; the free draw functions build theirs on each call.
 */
#include "xmas/hud.h"

#include "xmas/christmasrules.h"
#include "zb/renderer/flatrectangle.h"

namespace xmas {

const char* const STORY_TEXT =
    "Zorbin's Xmas\nA xmas vellboards advent-ure.\n\nSo here's the thing ... zorbin was kicking back, \n"
    "having some egg nog and mince pies, when all \nof a sudden, his xmas lights went out.\n"
    "So up he gets, and out comes the net, to catch some of \n"
    "those moonbugs -- a primary power source on the moon.\n\n"
    "Click, press, or smash something to start...\nOh and this game has no sound, \n"
    "so please make the sound effects yourself.\n -QK\n";

// The host of the project's web address, from the build: the whole address would not fit the 800
// pixel window.
const char* const MAKER_ADDRESS = ZB_WEB_HOST;

namespace {

// The text keeps a pointer to the font, not a copy, so the font must outlive it.
sf::Text makeText(const std::string& string, const sf::Font& font, sf::Color colour) {
    sf::Text text(string, font, HUD_CHARACTER_SIZE);
    text.setFillColor(colour);
    return text;
}

// Glyphs start a little right of and below a text's position; moving the origin there makes the
// position the corner of what is drawn, so a box or an edge lines up with the letters themselves.
sf::Text makePlacedText(const std::string& string, const sf::Font& font, sf::Color colour) {
    sf::Text text = makeText(string, font, colour);
    sf::FloatRect bounds = text.getLocalBounds();
    // With bounds starting at (1, 4), the origin becomes (1, 4), and a text positioned at (100,
    // 50) has its letters' corner exactly there.
    text.setOrigin(bounds.left, bounds.top);
    return text;
}

}  // namespace

// The needed count is read from the rules' own constant, so the text follows when it changes.
std::string helpText(int moonbugsCaught) {
    return std::string("help: ") + "wasd/arrows: move\n" + "left-click: use net, " +
           "right-click: add/remove blocks\n" + "t: teleport, z/Z: zoom\n" +
           "moonbugs: " + std::to_string(moonbugsCaught) + " caught (" + std::to_string(MOONBUGS_NEEDED) +
           " needed)\n";
}

std::string closingMessage() {
    // The first piece has to be a std::string, since + cannot join two C strings.
    return std::string(
               "Yay, xmas is saved! You showed those moonbug jerks!\n"
               "Stay tuned, zorbin will have more adventures in 2012! [") +
           MAKER_ADDRESS + "]";
}

sf::Text storyText(const sf::Font& font, sf::Vector2f targetSize) {
    sf::Text text = makePlacedText(STORY_TEXT, font, sf::Color::Green);
    sf::FloatRect bounds = text.getLocalBounds();
    // Half the spare room goes on each side: a 500 pixel wide text in an 800 pixel target starts
    // at 150. A text larger than the target gets a negative position and overhangs both edges
    // equally.
    text.setPosition((targetSize.x - bounds.width) * 0.5f, (targetSize.y - bounds.height) * 0.5f);
    return text;
}

sf::Text helpText(const sf::Font& font, int moonbugsCaught) {
    sf::Text text = makeText(helpText(moonbugsCaught), font, sf::Color::White);
    text.setPosition(0, 0);
    return text;
}

sf::Text closingText(const sf::Font& font, sf::Vector2f targetSize) {
    sf::Text text = makePlacedText(closingMessage(), font, sf::Color::Green);
    sf::FloatRect bounds = text.getLocalBounds();
    // In a 600 pixel high target, a text 40 high starts at 556 and ends at 596.
    text.setPosition((targetSize.x - bounds.width) * 0.5f, targetSize.y - bounds.height - 4);
    return text;
}

void drawStoryScreen(sf::RenderTarget& target, const sf::Font& font, zb::WhiteTexel& boxTexel) {
    sf::Text text = storyText(font, sf::Vector2f(target.getSize()));
    sf::FloatRect bounds = text.getGlobalBounds();
    // The text's position serves as the box's corner only because storyText() moved the origin to
    // the corner of the letters.
    sf::RectangleShape box = zb::flatRectangle(text.getPosition(), sf::Vector2f(bounds.width, bounds.height),
                                               sf::Color(0, 0, 0, 200));
    box.setTexture(&boxTexel.texture());
    // One texel is stretched over the whole box, so the box keeps a single even colour.
    box.setTextureRect(sf::IntRect(0, 0, 1, 1));
    // The box goes first; drawn after the text, its translucent black would darken the letters.
    target.draw(box);
    target.draw(text);
}

void drawHelp(sf::RenderTarget& target, const sf::Font& font, int moonbugsCaught) {
    target.draw(helpText(font, moonbugsCaught));
}

void HelpText::draw(sf::RenderTarget& target, const sf::Font& font, int moonbugsCaught) {
    // The font starts null, so the first draw always lays the text out. Fonts are compared by
    // address, not by content.
    if (mFont != &font || mCaught != moonbugsCaught) {
        mText = helpText(font, moonbugsCaught);
        mFont = &font;
        mCaught = moonbugsCaught;
    }
    target.draw(mText);
}

void drawClosingMessage(sf::RenderTarget& target, const sf::Font& font) {
    target.draw(closingText(font, sf::Vector2f(target.getSize())));
}

}  // namespace xmas
