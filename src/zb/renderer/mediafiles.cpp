/*
 * Loads media from bytes already in memory, so the graphics library never opens the file itself.
 */
#include "zb/renderer/mediafiles.h"

#include "zb/system/regularfile.h"

namespace zb {

bool loadImageFile(const std::string& file, sf::Image& image) {
    FileBytes read = readRegularFile(file);
    return read.ok && image.loadFromMemory(read.bytes.data(), read.bytes.size());
}

bool loadFontFile(const std::string& file, sf::Font& font, std::string& bytes) {
    FileBytes read = readRegularFile(file);
    if (!read.ok) return false;
    // Moved before loading, so the font refers to the caller's buffer.
    bytes = std::move(read.bytes);
    return font.loadFromMemory(bytes.data(), bytes.size());
}

}  // namespace zb
