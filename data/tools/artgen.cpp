// artgen: turns the game's text picture sources into PNG files at build time.
//
//   artgen SOURCE OUTPUT.png
//
// A source is a list of directives, one per line; lines starting with '#' and blank lines between
// directives are ignored. The first directive says what kind of picture it makes:
//
//   sheet W H        a sprite sheet, filled with magenta (the colour the game masks out); each
//                    "picture X Y" is followed by rows of palette characters, top row first,
//                    placed with their top-left corner at (X, Y), up to the next blank line; a
//                    space leaves the pixel as it was. "copy X Y W H TX TY [flipx] [flipy]"
//                    copies a drawn rectangle (mirrored on request, for left/right and up/down
//                    twins); "recolour X Y W H C D" turns colour C into colour D inside a rectangle.
//   skybox W H       a colour table: column = time of day, row 0 = zenith, last row = horizon;
//                    "key HOUR ZR ZG ZB HR HG HB" gives the zenith and horizon colours at an hour,
//                    columns between keys blend linearly.
//   landscape W H    a transparent silhouette layer that tiles horizontally; "ridge" and "pines"
//                    lines paint back to front (their formats are described at their parsers).
//
// Every kind takes "colour C R G B [A]" (one character C per colour) and "palette FILE" (colour
// lines read from FILE, relative to the source's folder).
#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double PI = 3.14159265358979323846;

struct Line {
    std::string text;
    int number;
};

struct Source {
    std::string path;
    std::vector<Line> lines;
    std::size_t next = 0;
};

std::map<char, sf::Color> palette;

[[noreturn]] void fail(const Source& src, int line, const std::string& message) {
    std::cerr << "artgen: " << src.path << ":" << line << ": " << message << std::endl;
    std::exit(1);
}

Source readSource(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "artgen: cannot read " << path << std::endl;
        std::exit(1);
    }
    Source src{path, {}};
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        src.lines.push_back({text, n});
    }
    return src;
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The next line that is neither blank nor a comment; false at the end.
bool nextDirective(Source& src, Line& out) {
    while (src.next < src.lines.size()) {
        const Line& line = src.lines[src.next++];
        if (isBlank(line.text) || line.text[0] == '#') continue;
        out = line;
        return true;
    }
    return false;
}

std::vector<double> numbers(const Source& src, const Line& line, std::istringstream& in,
                            std::size_t atLeast) {
    std::vector<double> values;
    double v;
    while (in >> v) values.push_back(v);
    if (!in.eof() || values.size() < atLeast)
        fail(src, line.number, "expected at least " + std::to_string(atLeast) + " numbers");
    return values;
}

sf::Color colourOf(const Source& src, int line, char c) {
    auto it = palette.find(c);
    if (it == palette.end()) fail(src, line, std::string("no colour for '") + c + "'");
    return it->second;
}

// Three channels from v[first], and a fourth (alpha) when the line holds one.
sf::Color colourFromNumbers(const std::vector<double>& v, std::size_t first, bool withAlpha) {
    auto channel = [](double x) {
        return static_cast<sf::Uint8>(std::lround(std::fmin(255.0, std::fmax(0.0, x))));
    };
    sf::Uint8 alpha = withAlpha && v.size() > first + 3 ? channel(v[first + 3]) : 255;
    return sf::Color(channel(v[first]), channel(v[first + 1]), channel(v[first + 2]), alpha);
}

void readPaletteFile(const std::string& path);

// Handles the directives every kind shares; false when the word is not one of them.
bool commonDirective(const Source& src, const Line& line, const std::string& word, std::istringstream& in) {
    if (word == "colour") {
        std::string name;
        in >> name;
        if (name.size() != 1 || name[0] == '#')
            fail(src, line.number, "a colour is named by one character other than '#'");
        palette[name[0]] = colourFromNumbers(numbers(src, line, in, 3), 0, true);
        return true;
    }
    if (word == "palette") {
        std::string file;
        in >> file;
        readPaletteFile(folderOf(src.path) + "/" + file);
        return true;
    }
    return false;
}

void readPaletteFile(const std::string& path) {
    Source src = readSource(path);
    Line line;
    while (nextDirective(src, line)) {
        std::istringstream in(line.text);
        std::string word;
        in >> word;
        if (!commonDirective(src, line, word, in))
            fail(src, line.number, "a palette holds colour lines only");
    }
}

// --- sheet -------------------------------------------------------------------------------------

void placeRows(Source& src, sf::Image& image, int x0, int y0) {
    int y = y0;
    while (src.next < src.lines.size() && !isBlank(src.lines[src.next].text)) {
        const Line& row = src.lines[src.next++];
        for (std::size_t i = 0; i < row.text.size(); ++i) {
            if (row.text[i] == ' ') continue;
            int x = x0 + static_cast<int>(i);
            if (x >= static_cast<int>(image.getSize().x) || y >= static_cast<int>(image.getSize().y))
                fail(src, row.number, "row runs outside the sheet");
            image.setPixel(x, y, colourOf(src, row.number, row.text[i]));
        }
        ++y;
    }
}

bool insideImage(const sf::Image& image, int x, int y, int w, int h) {
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= static_cast<int>(image.getSize().x) &&
           y + h <= static_cast<int>(image.getSize().y);
}

void copyRect(const Source& src, const Line& line, std::istringstream& in, sf::Image& image) {
    std::vector<int> v;
    int n;
    for (int i = 0; i < 6 && in >> n; ++i) v.push_back(n);
    if (v.size() != 6) fail(src, line.number, "copy X Y W H TX TY [flipx] [flipy]");
    bool flipX = false, flipY = false;
    std::string word;
    while (in >> word) {
        if (word == "flipx")
            flipX = true;
        else if (word == "flipy")
            flipY = true;
        else
            fail(src, line.number, "unknown copy option '" + word + "'");
    }
    const int x = v[0], y = v[1], w = v[2], h = v[3];
    if (!insideImage(image, x, y, w, h) || !insideImage(image, v[4], v[5], w, h))
        fail(src, line.number, "copy runs outside the sheet");
    sf::Image from = image;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            image.setPixel(v[4] + i, v[5] + j,
                           from.getPixel(x + (flipX ? w - 1 - i : i), y + (flipY ? h - 1 - j : j)));
}

void recolourRect(const Source& src, const Line& line, std::istringstream& in, sf::Image& image) {
    int x, y, w, h;
    std::string from, to;
    if (!(in >> x >> y >> w >> h >> from >> to)) fail(src, line.number, "recolour X Y W H C D");
    if (!insideImage(image, x, y, w, h)) fail(src, line.number, "recolour runs outside the sheet");
    sf::Color a = colourOf(src, line.number, from[0]);
    sf::Color b = colourOf(src, line.number, to[0]);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (image.getPixel(i, j) == a) image.setPixel(i, j, b);
}

void makeSheet(Source& src, sf::Image& image) {
    image.create(image.getSize().x, image.getSize().y, sf::Color::Magenta);
    Line line;
    while (nextDirective(src, line)) {
        std::istringstream in(line.text);
        std::string word;
        in >> word;
        if (commonDirective(src, line, word, in)) continue;
        if (word == "copy") {
            copyRect(src, line, in, image);
        } else if (word == "recolour") {
            recolourRect(src, line, in, image);
        } else if (word == "picture") {
            auto at = numbers(src, line, in, 2);
            placeRows(src, image, static_cast<int>(at[0]), static_cast<int>(at[1]));
        } else {
            fail(src, line.number, "unknown directive '" + word + "'");
        }
    }
}

// --- skybox ------------------------------------------------------------------------------------

struct SkyKey {
    double hour;
    sf::Color zenith, horizon;
};

sf::Color blend(sf::Color a, sf::Color b, double t) {
    auto mix = [t](sf::Uint8 p, sf::Uint8 q) { return static_cast<sf::Uint8>(std::lround(p + (q - p) * t)); };
    return sf::Color(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a));
}

// The key pair around the hour blended into one key.
SkyKey keyAt(const std::vector<SkyKey>& keys, double hour) {
    std::size_t i = 1;
    while (i + 1 < keys.size() && keys[i].hour < hour) ++i;
    const SkyKey& a = keys[i - 1];
    const SkyKey& b = keys[i];
    double t = (hour - a.hour) / (b.hour - a.hour);
    return {hour, blend(a.zenith, b.zenith, t), blend(a.horizon, b.horizon, t)};
}

void makeSkybox(Source& src, sf::Image& image) {
    std::vector<SkyKey> keys;
    Line line;
    while (nextDirective(src, line)) {
        std::istringstream in(line.text);
        std::string word;
        in >> word;
        if (word != "key") fail(src, line.number, "a skybox holds key lines only");
        auto v = numbers(src, line, in, 7);
        if (!keys.empty() && v[0] <= keys.back().hour)
            fail(src, line.number, "keys must be in order of hour");
        keys.push_back({v[0], colourFromNumbers(v, 1, false), colourFromNumbers(v, 4, false)});
    }
    if (keys.size() < 2 || keys.front().hour > 0.0 || keys.back().hour < 24.0)
        fail(src, 0, "the keys must cover the hours 0 to 24");
    const unsigned w = image.getSize().x, h = image.getSize().y;
    image.create(w, h);
    for (unsigned x = 0; x < w; ++x) {
        SkyKey k = keyAt(keys, (x + 0.5) * 24.0 / w);
        for (unsigned y = 0; y < h; ++y) {
            double t = h > 1 ? static_cast<double>(y) / (h - 1) : 0.0;
            image.setPixel(x, y, blend(k.zenith, k.horizon, t * t));
        }
    }
}

// --- landscape ---------------------------------------------------------------------------------

// Sets a pixel given by column and height above the picture's bottom edge; columns wrap around so
// that whatever is painted tiles seamlessly.
void plot(sf::Image& image, int x, int height, sf::Color c) {
    const int w = static_cast<int>(image.getSize().x), h = static_cast<int>(image.getSize().y);
    int y = h - 1 - height;
    if (y < 0 || y >= h) return;
    image.setPixel(((x % w) + w) % w, y, c);
}

// ridge BODY SNOW SNOWLINE CAP BASE [CYCLES AMPLITUDE PHASE]...
// Fills every column from the bottom up to BASE + sum of AMPLITUDE sin(2 pi (CYCLES x / W + PHASE));
// whole cycles make the ridge meet itself across the edges. The top CAP pixels and everything
// above SNOWLINE are snow.
void paintRidge(const Source& src, const Line& line, std::istringstream& in, sf::Image& image) {
    std::string body, snow;
    in >> body >> snow;
    auto v = numbers(src, line, in, 3);
    if ((v.size() - 3) % 3 != 0) fail(src, line.number, "ridge terms come in threes: cycles amplitude phase");
    sf::Color bodyColour = colourOf(src, line.number, body[0]);
    sf::Color snowColour = colourOf(src, line.number, snow[0]);
    const int w = static_cast<int>(image.getSize().x);
    for (int x = 0; x < w; ++x) {
        double top = v[2];
        for (std::size_t t = 3; t + 2 < v.size(); t += 3)
            top += v[t + 1] * std::sin(2.0 * PI * (v[t] * x / w + v[t + 2]));
        int height = static_cast<int>(std::lround(top));
        for (int y = 0; y <= height; ++y) {
            bool snowy = y > height - v[1] || y > v[0];
            plot(image, x, y, snowy ? snowColour : bodyColour);
        }
    }
}

// A pine standing on GROUND (height above the bottom edge) at column x: three widening tiers of
// needles, each with snow along its upper edge, on a short trunk.
void paintPine(sf::Image& image, int x, int ground, int height, sf::Color needles, sf::Color snow) {
    const int trunk = 2;
    const int canopy = height - trunk;
    for (int k = 0; k < canopy; ++k) {  // k: rows down from the tip
        int tier = k * 3 / canopy;
        int inTier = k - tier * canopy / 3;
        int half = (inTier + tier * 2 + 1) / 2;
        bool snowy = inTier == 0 || (inTier == 1 && half > 1);
        for (int dx = -half; dx <= half; ++dx) {
            bool edge = std::abs(dx) >= half - 1;
            plot(image, x + dx, ground + height - 1 - k, snowy && edge ? snow : needles);
        }
    }
    for (int k = 0; k < trunk; ++k) plot(image, x, ground + k, needles);
}

// pines NEEDLES SNOW GROUND X HEIGHT [X HEIGHT]...
void paintPines(const Source& src, const Line& line, std::istringstream& in, sf::Image& image) {
    std::string needles, snow;
    in >> needles >> snow;
    auto v = numbers(src, line, in, 3);
    if ((v.size() - 1) % 2 != 0) fail(src, line.number, "pines are listed as column height pairs");
    sf::Color n = colourOf(src, line.number, needles[0]);
    sf::Color s = colourOf(src, line.number, snow[0]);
    for (std::size_t i = 1; i + 1 < v.size(); i += 2)
        paintPine(image, static_cast<int>(v[i]), static_cast<int>(v[0]), static_cast<int>(v[i + 1]), n, s);
}

void makeLandscape(Source& src, sf::Image& image) {
    image.create(image.getSize().x, image.getSize().y, sf::Color::Transparent);
    Line line;
    while (nextDirective(src, line)) {
        std::istringstream in(line.text);
        std::string word;
        in >> word;
        if (commonDirective(src, line, word, in)) continue;
        if (word == "ridge")
            paintRidge(src, line, in, image);
        else if (word == "pines")
            paintPines(src, line, in, image);
        else
            fail(src, line.number, "unknown directive '" + word + "'");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: artgen SOURCE OUTPUT.png" << std::endl;
        return 1;
    }
    Source src = readSource(argv[1]);
    Line first;
    if (!nextDirective(src, first)) fail(src, 0, "empty source");
    std::istringstream in(first.text);
    std::string kind;
    int w = 0, h = 0;
    in >> kind >> w >> h;
    if (w <= 0 || h <= 0) fail(src, first.number, "expected KIND WIDTH HEIGHT");
    sf::Image image;
    image.create(w, h);
    if (kind == "sheet")
        makeSheet(src, image);
    else if (kind == "skybox")
        makeSkybox(src, image);
    else if (kind == "landscape")
        makeLandscape(src, image);
    else
        fail(src, first.number, "unknown kind '" + kind + "'");
    if (!image.saveToFile(argv[2])) {
        std::cerr << "artgen: cannot write " << argv[2] << std::endl;
        return 1;
    }
    return 0;
}
