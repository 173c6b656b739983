// icongen: draws the desktop icon from a picture on one of the game's sprite sheets.
//
//   icongen SHEET X Y W H SIZE OUTPUT.png
//
// The W x H picture at (X, Y) is centred on a transparent SIZE x SIZE square, and magenta, which
// the game masks out of its sheets, becomes transparent. Pixel art stays crisp where it can: a
// picture that fits is enlarged by the largest whole factor; one larger than the square (a
// 24 pixel picture on a 16 pixel icon) is shrunk by averaging, the only way to keep all of it.
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

struct Region {
    int x, y, w, h;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "icongen: " << message << std::endl;
    std::exit(1);
}

int number(const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 0 || value > 4096) fail(std::string("not a size: ") + text);
    return static_cast<int>(value);
}

sf::Color picturePixel(const sf::Image& sheet, const Region& r, int x, int y) {
    sf::Color c = sheet.getPixel(r.x + x, r.y + y);
    return c == sf::Color::Magenta ? sf::Color::Transparent : c;
}

// Nearest neighbour: every picture pixel becomes a factor x factor square.
void enlarge(const sf::Image& sheet, const Region& r, int factor, sf::Image& icon) {
    int left = (static_cast<int>(icon.getSize().x) - r.w * factor) / 2;
    int top = (static_cast<int>(icon.getSize().y) - r.h * factor) / 2;
    for (int y = 0; y < r.h * factor; ++y)
        for (int x = 0; x < r.w * factor; ++x)
            icon.setPixel(left + x, top + y, picturePixel(sheet, r, x / factor, y / factor));
}

// One icon pixel from an 8 x 8 grid of samples over its footprint on the picture; colours are
// weighted by alpha so that transparent neighbours do not darken an edge.
sf::Color averaged(const sf::Image& sheet, const Region& r, double scale, int ix, int iy) {
    const int GRID = 8;
    double red = 0, green = 0, blue = 0, alpha = 0;
    for (int sy = 0; sy < GRID; ++sy)
        for (int sx = 0; sx < GRID; ++sx) {
            int x = std::min(r.w - 1, static_cast<int>((ix + (sx + 0.5) / GRID) / scale));
            int y = std::min(r.h - 1, static_cast<int>((iy + (sy + 0.5) / GRID) / scale));
            sf::Color c = picturePixel(sheet, r, x, y);
            red += c.r * c.a;
            green += c.g * c.a;
            blue += c.b * c.a;
            alpha += c.a;
        }
    if (alpha == 0) return sf::Color::Transparent;
    auto channel = [](double v) { return static_cast<sf::Uint8>(std::lround(std::min(255.0, v))); };
    return sf::Color(channel(red / alpha), channel(green / alpha), channel(blue / alpha),
                     channel(alpha / (GRID * GRID)));
}

void shrink(const sf::Image& sheet, const Region& r, sf::Image& icon) {
    int size = static_cast<int>(icon.getSize().x);
    double scale = static_cast<double>(size) / std::max(r.w, r.h);
    int width = static_cast<int>(std::lround(r.w * scale));
    int height = static_cast<int>(std::lround(r.h * scale));
    int left = (size - width) / 2;
    int top = (size - height) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) icon.setPixel(left + x, top + y, averaged(sheet, r, scale, x, y));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) fail("usage: icongen SHEET X Y W H SIZE OUTPUT.png");
    sf::Image sheet;
    if (!sheet.loadFromFile(argv[1])) fail(std::string("cannot read ") + argv[1]);
    Region r{number(argv[2]), number(argv[3]), number(argv[4]), number(argv[5])};
    int size = number(argv[6]);
    if (r.w == 0 || r.h == 0 || size == 0) fail("the picture and the icon need a size");
    if (r.x + r.w > static_cast<int>(sheet.getSize().x) || r.y + r.h > static_cast<int>(sheet.getSize().y))
        fail(std::string("the picture lies outside ") + argv[1]);

    sf::Image icon;
    icon.create(size, size, sf::Color::Transparent);
    int factor = size / std::max(r.w, r.h);
    if (factor >= 1)
        enlarge(sheet, r, factor, icon);
    else
        shrink(sheet, r, icon);
    if (!icon.saveToFile(argv[7])) fail(std::string("cannot write ") + argv[7]);
    return 0;
}
