// icongen: turns a drawing of the desktop icon into the icon of one size.
//
//   icongen DRAWING.png SIZE OUTPUT.png
//
// The drawing is a square picture from artgen, drawn for SIZE or for a size that divides it.
// Magenta, the colour the art pipeline leaves where nothing is drawn, becomes transparent, and
// each drawn pixel becomes a whole square of SIZE / width pixels: an icon is never resampled,
// so every size keeps the hard pixel edges it was drawn with.
#include <SFML/Graphics/Image.hpp>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "icongen: " << message << std::endl;
    std::exit(1);
}

unsigned number(const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value <= 0 || value > 4096) fail(std::string("not a size: ") + text);
    return static_cast<unsigned>(value);
}

sf::Color iconColour(sf::Color drawn) { return drawn == sf::Color::Magenta ? sf::Color::Transparent : drawn; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) fail("usage: icongen DRAWING.png SIZE OUTPUT.png");
    sf::Image drawing;
    if (!drawing.loadFromFile(argv[1])) fail(std::string("cannot read ") + argv[1]);
    unsigned size = number(argv[2]);
    unsigned side = drawing.getSize().x;
    if (drawing.getSize().y != side) fail(std::string(argv[1]) + " is not square");
    if (size % side != 0)
        fail(std::string(argv[1]) + " is " + std::to_string(side) + " pixels wide, which does not divide " +
             std::to_string(size));

    unsigned factor = size / side;
    sf::Image icon;
    icon.create(size, size);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            icon.setPixel(x, y, iconColour(drawing.getPixel(x / factor, y / factor)));
    if (!icon.saveToFile(argv[3])) fail(std::string("cannot write ") + argv[3]);
    return 0;
}
