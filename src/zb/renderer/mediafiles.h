#pragma once
// Pictures and fonts of the data folder, read only when they are regular files (readRegularFile),
// so a named pipe in their place is a file that does not load instead of a game that waits.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <string>

namespace zb {

// False when the file cannot be read or is not a picture the graphics library decodes.
bool loadImageFile(const std::string& file, sf::Image& image);

// The graphics library reads a font's bytes as it draws, so they are kept in `bytes`, which must
// outlive the font. False when the file cannot be read or is not a font.
bool loadFontFile(const std::string& file, sf::Font& font, std::string& bytes);

}  // namespace zb
